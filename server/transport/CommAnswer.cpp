/*
 * Decides an answer's outcome in one pass of early returns, keeping no state between calls. The
 * bytes move from the input's view to text, then to a JSON document and, if wrapped, to an
 * envelope, and the last holder's value is moved into the result. A failure leaves through
 * Failure, or through Unreadable when the body was at fault, so success is set only where a result
 * is complete.
 */
#include "server/transport/CommAnswer.h"

#include "server/transport/BaseModel.h"

namespace candrel {
namespace {

CommAnswer Failure(std::string_view message, std::string problem = {}) {
  CommAnswer answer;
  answer.message = std::string(message);
  answer.problem = std::move(problem);
  return answer;
}

// A reader's error without the piece of the answer it quotes: answers hold player data, and the
// problem goes to the log. Parse errors keep their position, record errors their path and kind.
std::string Unquoted(const std::string& error) {
  // The added 1 keeps the closing parenthesis: "bad value (at 5): Bob" becomes "bad value (at 5)".
  if (auto at = error.find("): "); at != std::string::npos) return error.substr(0, at + 1);
  if (auto at = error.find(", got "); at != std::string::npos) {
    // The 6 skips ", got " itself, so "name, got string Bob" becomes "name, got string". With no
    // later space kindEnd is npos and the whole error stays.
    const auto kindEnd = error.find(' ', at + 6);
    return error.substr(0, kindEnd);
  }
  return error;
}

CommAnswer Unreadable(const CommAnswerInput& input, std::string problem) {
  return Failure(input.isGet ? CommMessages::kGetParseError : CommMessages::kPostParseError,
                 std::move(problem));
}

}  // namespace

CommAnswer HandleAnswer(const CommAnswerInput& input, const CipherKeys& keys,
                        const CommDataReader& readData) {
  if (!input.status || *input.status != 200) {
    std::string problem = input.status ? "HTTP status " + std::to_string(*input.status) : "no answer";
    return Failure(input.isGet ? CommMessages::kGetNetworkError : CommMessages::kPostNetworkError,
                   std::move(problem));
  }

  std::string text;
  if (input.isEncryption) {
    CipherResult plain = AesCbcUtil::Decipher(input.body, keys);
    if (!plain) return Unreadable(input, "the answer does not decipher: " + plain.error);
    text = std::move(plain.text);
  } else {
    text = std::string(input.body);
  }

  CommAnswer answer;
  // Returns before the parser, so this text need not be JSON, and readData is not called.
  if (input.textResult) {
    answer.success = true;
    answer.message = std::string(CommMessages::kSuccess);
    answer.text = std::move(text);
    return answer;
  }

  engine::JsonValue document;
  std::string error;
  if (!engine::ParseJson(text, document, error))
    return Unreadable(input, "the answer is not JSON: " + Unquoted(error));

  if (!input.needWrap) {
    // The reader must run before the move below, which gives the document away.
    if (readData && !readData(document, error)) return Unreadable(input, "the answer: " + Unquoted(error));
    answer.success = true;
    answer.message = std::string(CommMessages::kSuccess);
    answer.data = std::move(document);
    return answer;
  }

  BaseModel<engine::JsonValue> envelope;
  if (!engine::FromJson(document, envelope, error))
    return Unreadable(input, "the envelope: " + Unquoted(error));
  // Since this comes before the code check, a non-zero code with data the reader refuses ends as a
  // parse failure, and the server's own message is lost.
  if (readData && !readData(envelope.data, error))
    return Unreadable(input, "the envelope's data: " + Unquoted(error));
  if (envelope.code != 0) {
    // Code 12 with message "full" gives "12_full" for POST and PUT, but "full" for GET.
    std::string message =
        input.isGet ? envelope.message : std::to_string(envelope.code) + "_" + envelope.message;
    return Failure(message, "the server's code " + std::to_string(envelope.code));
  }
  answer.success = true;
  answer.message = std::string(CommMessages::kSuccess);
  answer.data = std::move(envelope.data);
  return answer;
}

}  // namespace candrel
