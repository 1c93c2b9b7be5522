// libFuzzer target for the road of a game server answer: Base64, the cipher, the envelope and the
// record read. The first byte picks the status and the call's flags; the rest is used twice, once as
// the body as it arrived (so the Base64 and padding checks see hostile text) and once encrypted
// first (so the envelope and record readers see arbitrary plaintext behind a valid cipher). Besides
// not crashing, it checks that every answer has exactly one outcome with a message callers know,
// that strict Base64 is canonical, and that the cipher gives back what it was given.
// fuzz/CMakeLists.txt replays fuzz/corpus/Answer through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "fuzz/FuzzSupport.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/Base64.h"
#include "server/transport/CommAnswer.h"

namespace fuzzanswer {

struct Item {
  int id = 0;
  std::string name;
};
ENGINE_JSON_RECORD(Item, id, name)

struct Result {
  int user_id = 0;
  engine::Decimal money;
  std::vector<Item> items;
};
ENGINE_JSON_RECORD(Result, user_id, money, items)

// The target's own keys.
const candrel::CipherKeys kKeys{"f1e2d3c4b5a69788", "8877665544332211"};

bool IsServerCodeMessage(const std::string& message) {
  const auto underscore = message.find('_');
  if (underscore == std::string::npos || underscore == 0) return false;
  std::size_t start = message[0] == '-' ? 1 : 0;
  if (start == underscore) return false;
  for (std::size_t i = start; i < underscore; ++i)
    if (message[i] < '0' || message[i] > '9') return false;
  return true;
}

template <class T>
void Check(const candrel::CommAnswerInput& input, const std::string* plain) {
  candrel::CommResult<T> result = candrel::ReadCommAnswer<T>(input, kKeys);
  if (result.data.has_value() != result.success) std::abort();
  if (result.success != (result.message == "success")) std::abort();
  if (result.success && !result.problem.empty()) std::abort();
  if (!result.success) {
    if (result.problem.empty()) std::abort();
    namespace m = candrel::CommMessages;
    const bool known = input.isGet
                           ? (result.message == m::kGetNetworkError || result.message == m::kGetParseError)
                           : (result.message == m::kPostNetworkError ||
                              result.message == m::kPostParseError || IsServerCodeMessage(result.message));
    // A GET that the server refuses carries the server's own text, which may be anything.
    const bool serverText = input.isGet && input.status == 200;
    if (!known && !serverText) std::abort();
    if (input.status != 200 && result.message != (input.isGet ? m::kGetNetworkError : m::kPostNetworkError))
      std::abort();
  }
  if constexpr (std::is_same_v<T, std::string>) {
    // A text result behind a valid cipher is the plaintext itself.
    if (plain != nullptr && input.status == 200 && (!result.success || *result.data != *plain)) std::abort();
  }
}

void Run(const candrel::CommAnswerInput& input, bool text, const std::string* plain) {
  if (text) {
    Check<std::string>(input, plain);
  } else {
    Check<Result>(input, plain);
  }
}

}  // namespace fuzzanswer

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialised = [] {
    fuzzsupport::QuietLogs();
    return true;
  }();
  (void)initialised;
  if (size == 0) return 0;

  const std::uint8_t flags = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Strict Base64 is canonical: whatever decodes encodes back to the same text.
  if (auto decoded = candrel::base64::Decode(body)) {
    if (candrel::base64::Encode(*decoded) != body) std::abort();
  }

  candrel::CommAnswerInput input;
  input.status = (flags & 1) != 0 ? 500 : 200;
  if ((flags & 0x30) == 0x30) input.status.reset();  // no answer at all
  input.isGet = (flags & 2) != 0;
  input.needWrap = (flags & 4) == 0;
  const bool text = (flags & 8) != 0;
  input.isEncryption = (flags & 0x40) == 0;

  input.body = body;
  fuzzanswer::Run(input, text, nullptr);

  // The same bytes as the plaintext of a valid ciphertext.
  candrel::CipherResult cipher = candrel::AesCbcUtil::Encrypt(body, fuzzanswer::kKeys);
  if (!cipher) std::abort();
  candrel::CipherResult back = candrel::AesCbcUtil::Decipher(cipher.text, fuzzanswer::kKeys);
  if (!back || back.text != body) std::abort();
  input.isEncryption = true;
  input.body = cipher.text;
  fuzzanswer::Run(input, text, &body);
  return 0;
}
