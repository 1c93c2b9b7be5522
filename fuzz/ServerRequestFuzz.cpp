// libFuzzer target for the local server's request path without sockets: headers and body →
// decipher → JSON → request record → the call against a :memory: storage. The first byte picks the
// call and how the request is dressed (right or wrong application and IV headers); the rest is used
// twice, once as the body as it arrived (hostile Base64) and once encrypted with the application's
// key (arbitrary JSON behind a valid cipher). Before the input a login makes user 1 exist, so that
// the calls get past the user look-up. Besides not crashing, it checks that every answer is either an
// HTTP error with no envelope or an envelope that the server's keys can seal, and that failures carry
// a code and a message with no data.
// fuzz/CMakeLists.txt replays fuzz/corpus/ServerRequest through it as a test, or builds it with
// libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/calls/RequestHandler.h"
#include "fuzz/FuzzSupport.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/transport/AesCbcUtil.h"

namespace fuzzserver {

using namespace candrel::devserver;

constexpr int kAppId = 72;
const candrel::CipherKeys kKeys{"9a8b7c6d5e4f3a2b", "1122334455667788"};

struct World {
  ServerKeys keys;
  Storage storage;
  ServerLog log{[](engine::LogLevel, std::string_view text) { fuzzsupport::Note(text); }};
  ServerRules rules;
  ConfigDocuments configs;

  World() {
    keys.iv = kKeys.iv;
    keys.appKeys = {{kAppId, kKeys.key}};
    std::string error;
    if (!storage.Open(":memory:", error)) std::abort();
    configs.texts = {{"commonconfig", "{}"}, {"newvalue", "{}"}};
    for (const char* amount : {"0.30", "1", "5"}) {
      candrel::WithdrawConfig tier;
      tier.amount = *engine::Decimal::Parse(amount);
      tier.autoPay = 2;
      tier.allowNum = 1000000;
      tier.dayCap = 1000000;
      configs.withdraw.withdrawlist.push_back(tier);
    }
    if (!storage.LoginDevice({kAppId, "fuzz-device", "cn", "", "1"}, 1000, error)) std::abort();
    if (!storage.Bind(kAppId, 1, "fuzz-openid", "", 1000, error)) std::abort();
    if (!storage.Credit(1, 1'000'000'000, 1000, error)) std::abort();
  }
};

void Check(const ServerAnswer& answer) {
  if (answer.status != 200) {
    if (answer.status != 400 && answer.status != 404) std::abort();
    return;
  }
  if (!answer.keys) std::abort();
  const Envelope& envelope = answer.envelope;
  if (envelope.code == ServerCodes::kOk) {
    if (envelope.message != "success") std::abort();
  } else if (envelope.message.empty() || !envelope.data.IsNull()) {
    std::abort();
  }
  if (!SealEnvelope(envelope, *answer.keys)) std::abort();
}

}  // namespace fuzzserver

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialised = [] {
    fuzzsupport::QuietLogs();
    return true;
  }();
  (void)initialised;
  static fuzzserver::World world;
  if (size == 0) return 0;

  const std::uint8_t flags = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto calls = candrel::devserver::ServedCalls();
  const auto& call = calls[(flags & 0x0f) % calls.size()];

  const std::string appId = (flags & 0x10) != 0 ? "66" : std::to_string(fuzzserver::kAppId);
  const std::string iv = (flags & 0x20) != 0 ? "0000000000000000" : fuzzserver::kKeys.iv;
  const bool wrongMethod = (flags & 0x40) != 0;

  candrel::devserver::ServerState state{world.keys,    world.storage,
                                        world.log,     world.rules,
                                        world.configs, 1000 + static_cast<std::int64_t>(flags) * 3600};
  candrel::devserver::ServerRequest request;
  request.post = wrongMethod ? !call.post : call.post;
  request.path = call.path;
  request.appIdHeader = appId;
  request.ivHeader = iv;

  // The bytes as they arrived: as the body of a POST and as the encrypted query of a GET.
  request.body = body;
  request.en = body;
  fuzzserver::Check(candrel::devserver::HandleRequest(request, state));

  // The same bytes as the plaintext of a valid ciphertext.
  candrel::CipherResult cipher = candrel::AesCbcUtil::Encrypt(body, fuzzserver::kKeys);
  if (!cipher) std::abort();
  request.body = cipher.text;
  request.en = cipher.text;
  fuzzserver::Check(candrel::devserver::HandleRequest(request, state));
  return 0;
}
