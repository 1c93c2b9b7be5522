#pragma once
// What a game server answer means, as pure functions of what arrived: one outcome per answer, with
// the messages callers read. POST and PUT failure messages start with a category before the first
// "_": "http" (no answer, or a status other than 200), "eee" (an answer that cannot be read) or the
// server's decimal code; GET failures carry plain texts.
//
// In order: a missing answer or a status other than 200 fails without reading the body; an
// encrypted body is deciphered; a result type that holds text takes the whole text as it is (the
// envelope's code is not looked at); an unwrapped answer is read as the result type; otherwise the
// body is read as BaseModel<T> and fails with the server's code and message unless the code is 0.
// Anything unreadable on the way is the parse failure.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "server/transport/AesCbcUtil.h"

namespace candrel {

namespace CommMessages {
inline constexpr std::string_view kSuccess = "success";
inline constexpr std::string_view kGetNetworkError = "网络错误";
inline constexpr std::string_view kPostNetworkError = "http_网络错误";
inline constexpr std::string_view kGetParseError = "解析错误";
inline constexpr std::string_view kPostParseError = "eee_解析错误";
}  // namespace CommMessages

struct CommAnswerInput {
  std::optional<int> status;  // none: the request failed before any answer came
  std::string_view body;
  bool isEncryption = true;  // the body is a Base64 ciphertext
  bool needWrap = true;      // the body is a BaseModel envelope
  bool textResult = false;   // the result type holds text: the body is the result as it is
  bool isGet = false;        // GET's messages rather than POST's and PUT's
};

struct CommAnswer {
  bool success = false;
  std::string message;
  std::string text;        // success of a text result: the (deciphered) body
  engine::JsonValue data;  // success of any other result: the envelope's data, or the whole body
  std::string problem;     // on failure, why, for the log (never the body itself)
};

/// Reads a result value and says whether it has the result's shape; `error` tells why not.
using CommDataReader = std::function<bool(const engine::JsonValue& value, std::string& error)>;

/// The one outcome of an answer. `readData`, when given, is run on the value that becomes `data` (on
/// the envelope's data whatever its code, since the envelope is read whole first); its refusal is a
/// parse failure. `keys` decipher the body when it is encrypted.
CommAnswer HandleAnswer(const CommAnswerInput& input, const CipherKeys& keys,
                        const CommDataReader& readData = {});

/// Result types that take the answer's text as it is: text itself, and the general JSON value (which
/// then holds the text as a string).
template <class T>
inline constexpr bool kCommTextResult =
    std::is_same_v<T, std::string> || std::is_same_v<T, engine::JsonValue>;

/// A typed outcome: `data` is set exactly on success.
template <class T>
struct CommResult {
  bool success = false;
  std::string message;
  std::optional<T> data;
  std::string problem;  // as in CommAnswer
};

/// HandleAnswer for the result type T (its own text-result flag overrides the input's).
template <class T>
CommResult<T> ReadCommAnswer(CommAnswerInput input, const CipherKeys& keys) {
  input.textResult = kCommTextResult<T>;
  std::optional<T> read;
  CommDataReader reader;
  if constexpr (!kCommTextResult<T>) {
    reader = [&read](const engine::JsonValue& value, std::string& error) {
      T record{};
      if (!engine::FromJson(value, record, error)) return false;
      read = std::move(record);
      return true;
    };
  }
  CommAnswer answer = HandleAnswer(input, keys, reader);
  CommResult<T> result;
  result.success = answer.success;
  result.message = std::move(answer.message);
  result.problem = std::move(answer.problem);
  if (answer.success) {
    if constexpr (std::is_same_v<T, std::string>) {
      result.data = std::move(answer.text);
    } else if constexpr (std::is_same_v<T, engine::JsonValue>) {
      result.data = engine::JsonValue::MakeString(std::move(answer.text));
    } else {
      result.data = std::move(read);
    }
  }
  return result;
}

}  // namespace candrel
