// The server calls headless: the engine's fake HTTP client stands for the game server and answers
// through the real cipher and envelope.

#include "server/transport/CommHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeHttpClient.h"
#include "framework/singletons/ProcessState.h"
#include "support/LogCapture.h"

namespace {

using candrel::AesCbcUtil;
using candrel::CommHttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// Decimal rather than a floating type, so the amount keeps the digits it was sent with: 0.30 in
// the envelope prints as "0.30" in the expected callbacks, not as 0.3.
struct Wallet {
  int user_id = 0;
  engine::Decimal money;
};
ENGINE_JSON_RECORD(Wallet, user_id, money)

const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
// Differs from kKeys in the first value only; the second is the same. The switch test therefore
// tells the two servers' ciphers apart by the first value alone.
const candrel::CipherKeys kTestServerKeys{"a5f0c9e2a7b3d814", "1029384756473829"};
const candrel::CommHttpConfig kRelease{"https://release.example", 72, "com.candrel.test"};
const candrel::CommHttpConfig kTest{"https://test.example", 66, "com.candrel.test"};

// Runs a real CommHttpClient inside a headless engine whose HTTP layer is the fake. The usual
// course is to set the answer with Serve, make a call, read what went out through LastSent, then
// run frames to let the callbacks arrive.
class CommHttp : public ::testing::Test {
 protected:
  CommHttp() : engine_(Settings()) {
    client_ = engine_.CreateNode("CommHttpClient")->AddComponent<CommHttpClient>();
    client_->SetConfig(kRelease);
  }
  // Keys are process-wide and not part of the fixture, so the reset comes first and the keys after
  // it. SetKeys reports by text, and the empty text is success.
  void SetUp() override {
    candrel::ProcessState::ResetAll();
    ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
  }
  void TearDown() override { candrel::ProcessState::ResetAll(); }

  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    auto fake = std::make_unique<engine::FakeHttpClient>();
    // The raw pointer is taken before the move: afterwards `fake` is null and the settings own the
    // client. http_ only observes it and must not delete it.
    http_ = fake.get();
    s.http = std::move(fake);
    return s;
  }

  // The game server: every request is answered with `status` and the envelope text, encrypted with
  // `keys` unless `clear`.
  void Serve(int status, const std::string& envelope, bool clear = false, candrel::CipherKeys keys = kKeys) {
    // Captures by value, because the arguments of Serve are gone when a request comes in. The text
    // is enciphered with the captured keys, not with those set in AesCbcUtil at that moment.
    http_->SetHandler([=](const HttpRequest&) -> std::optional<HttpResponse> {
      return HttpResponse{status, clear ? envelope : AesCbcUtil::Encrypt(envelope, keys).text, ""};
    });
  }
  // Needs at least one request sent, since back() on an empty log is undefined. Call it again
  // after a further request to see the newest one.
  const HttpRequest& LastSent() const { return http_->sent.entries().back().request; }

  // Must stay declared before engine_: Settings() fills it while engine_ is being constructed.
  // Declared later, its nullptr initializer would run afterwards and wipe the pointer.
  engine::FakeHttpClient* http_ = nullptr;
  engine::Engine engine_;
  CommHttpClient* client_ = nullptr;
};

// Every callback, as "success|message|data" with the data written out.
struct Calls {
  std::vector<std::string> seen;
  // The callback keeps `this`, so a Calls object has to live until the frames that deliver its
  // answers have run.
  candrel::CommCallback<Wallet> Wallets() {
    return [this](bool success, const std::string& message, std::optional<Wallet> data) {
      seen.push_back((success ? "ok|" : "fail|") + message + "|" +
                     (data ? std::to_string(data->user_id) + " " + data->money.ToString() : "null"));
    };
  }
  candrel::CommCallback<std::string> Texts() {
    return [this](bool success, const std::string& message, std::optional<std::string> data) {
      seen.push_back((success ? "ok|" : "fail|") + message + "|" + data.value_or("null"));
    };
  }
};

const std::string kWallet = R"({"code":0,"message":"ok","data":{"user_id":1001,"money":0.30}})";
// A non-zero code makes a typed result fail. POST puts the code before the message, as in
// 10000027_今日次数已用完, while GET passes the message alone.
const std::string kLimit = R"({"code":10000027,"message":"今日次数已用完","data":null})";

enum class Call { GetWallet, PostWallet, PutWallet, PostText };

struct CallCase {
  const char* name;
  Call call;
  int status;
  std::string envelope;
  bool clear;  // the answer is plain JSON, not Base64
  std::string expected;
};

// Status outweighs content: a 500 fails though its envelope holds a good wallet. Failure texts
// depend on the verb, POST adding a prefix (http_, eee_ or the server code) that GET leaves out. A
// std::string result gets the whole deciphered envelope and no code check, so the limit answer
// counts as a success there.
TEST_F(CommHttp, TheAnswerEdgeCasesReachTheCallerAsOneCallbackEach) {
  const std::vector<CallCase> cases = {
      {"POST success", Call::PostWallet, 200, kWallet, false, "ok|success|1001 0.30"},
      {"GET success", Call::GetWallet, 200, kWallet, false, "ok|success|1001 0.30"},
      {"PUT success", Call::PutWallet, 200, kWallet, false, "ok|success|1001 0.30"},
      {"POST 500 with a valid envelope", Call::PostWallet, 500, kWallet, false, "fail|http_网络错误|null"},
      {"GET 500 with a valid envelope", Call::GetWallet, 500, kWallet, false, "fail|网络错误|null"},
      {"POST server code", Call::PostWallet, 200, kLimit, false, "fail|10000027_今日次数已用完|null"},
      {"GET server code", Call::GetWallet, 200, kLimit, false, "fail|今日次数已用完|null"},
      {"text result with a server code", Call::PostText, 200, kLimit, false, "ok|success|" + kLimit},
      {"POST plain JSON", Call::PostWallet, 200, kWallet, true, "fail|eee_解析错误|null"},
      {"GET plain JSON", Call::GetWallet, 200, kWallet, true, "fail|解析错误|null"},
  };
  for (const CallCase& c : cases) {
    Serve(c.status, c.envelope, c.clear);
    Calls calls;
    switch (c.call) {
      case Call::GetWallet:
        client_->GET<Wallet>("en/user/info", calls.Wallets());
        break;
      case Call::PostWallet:
        client_->POST<Wallet>("en/user/info", R"({"user_id":1001})", calls.Wallets());
        break;
      case Call::PutWallet:
        client_->PUT<Wallet>("en/user/info", R"({"user_id":1001})", calls.Wallets());
        break;
      case Call::PostText:
        client_->POST<std::string>("en/user/info", R"({"user_id":1001})", calls.Texts());
        break;
    }
    EXPECT_TRUE(calls.seen.empty()) << c.name;  // answers come from the frame, never from the call
    engine_.RunFor(0.5);
    EXPECT_EQ(calls.seen, std::vector<std::string>{c.expected}) << c.name;
  }
}

TEST_F(CommHttp, ARequestCarriesTheFiveHeadersInOrderAndTheEncryptedRecord) {
  Serve(200, kWallet);
  Calls calls;
  client_->POST<Wallet>("/en/user/login", R"({"user_id":1001,"name":"小明"})", calls.Wallets());
  const HttpRequest& sent = LastSent();
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.url, "https://release.example/en/user/login");
  const std::vector<engine::HttpHeader> headers = {{"lang", "cn"},
                                                   {"iv", kKeys.iv},
                                                   {"Content-Type", "application/json;charset=utf-8"},
                                                   {"Pkg-Name", "com.candrel.test"},
                                                   {"app_id", "72"}};
  EXPECT_EQ(sent.headers, headers);
  EXPECT_EQ(client_->getHeaders(), headers);
  ASSERT_TRUE(sent.body.has_value());
  // Deciphering gives the exact JSON text back, so the record is not reformatted on the way and
  // its non-ASCII characters are not escaped.
  EXPECT_EQ(AesCbcUtil::Decipher(*sent.body, kKeys).text, R"({"user_id":1001,"name":"小明"})");

  // Without a JSON text there is no body, and every header still goes.
  client_->POST<Wallet>("en/user/login", std::nullopt, calls.Wallets());
  EXPECT_FALSE(LastSent().body.has_value());
  EXPECT_EQ(LastSent().headers, headers);
  // A GET has none either; an absolute URL is used as it is.
  client_->GET<Wallet>("https://other.example/en/get/servertime", calls.Wallets());
  EXPECT_EQ(LastSent().method, HttpMethod::Get);
  EXPECT_EQ(LastSent().url, "https://other.example/en/get/servertime");
  EXPECT_FALSE(LastSent().body.has_value());
  // Unencrypted, the record goes as it is.
  client_->POST<Wallet>("en/x", R"({"a":1})", calls.Wallets(), false, false);
  EXPECT_EQ(LastSent().body, R"({"a":1})");

  engine_.RunFor(0.5);
  EXPECT_EQ(calls.seen.size(), 4u);
}

TEST_F(CommHttp, AfterTheServerIsSwitchedTheNextRequestGoesToTheOtherServerWithItsIdAndKey) {
  Calls calls;
  Serve(200, kWallet);
  client_->GET<Wallet>("en/get/servertime", calls.Wallets());
  EXPECT_EQ(LastSent().url, "https://release.example/en/get/servertime");

  // No frame has run since the GET, so its answer is still outstanding when address, id and keys
  // change.
  client_->SetConfig(kTest);
  ASSERT_EQ(AesCbcUtil::SetKeys(kTestServerKeys), "");
  Serve(200, kWallet, false, kTestServerKeys);
  client_->POST<Wallet>("en/get/servertime", R"({"t":1})", calls.Wallets());
  EXPECT_EQ(LastSent().url, "https://test.example/en/get/servertime");
  EXPECT_EQ(LastSent().headers.back(), (engine::HttpHeader{"app_id", "66"}));
  EXPECT_EQ(AesCbcUtil::Decipher(*LastSent().body, kTestServerKeys).text, R"({"t":1})");
  engine_.RunFor(0.5);
  // Both answers arrive after the switch, and each is read with the keys its request went out with.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok|success|1001 0.30", "ok|success|1001 0.30"}));
}

TEST_F(CommHttp, AnswersComeInTheOrderTheyArriveAndNeverToADeadRequester) {
  // An empty optional leaves a request unanswered, so it waits until Respond is called with its
  // id.
  http_->SetHandler([](const HttpRequest&) { return std::optional<HttpResponse>(); });
  Calls calls;
  engine::Node* dialog = engine_.CreateNode("dialog");
  client_->POST<Wallet>("en/a", R"({})", calls.Wallets());
  client_->POST<Wallet>("en/b", R"({})", calls.Wallets());
  client_->POST<Wallet>("en/c", R"({})", calls.Wallets(), true, true, dialog);
  client_->POST<Wallet>("en/d", std::nullopt, nullptr);  // a null callback: the answer is dropped
  const std::vector<engine::HttpRequestId> waiting = http_->Waiting();
  ASSERT_EQ(waiting.size(), 4u);

  const std::string wallet = AesCbcUtil::Encrypt(kWallet, kKeys).text;
  // The ids are in sending order, so waiting[1] is en/b. It is answered first and must be heard
  // before en/a.
  http_->Respond(waiting[1], HttpResponse{200, wallet, ""});
  engine_.Tick(0.1f);
  // No status at all means the transport failed; the caller hears the same text as for a 500.
  http_->Respond(waiting[0], HttpResponse{std::nullopt, "", "connection reset"});
  http_->Respond(waiting[3], HttpResponse{200, wallet, ""});
  engine_.Destroy(dialog);
  // This frame comes before en/c is answered, so that answer finds its requester already gone.
  engine_.Tick(0.1f);
  http_->Respond(waiting[2], HttpResponse{200, wallet, ""});
  engine_.RunFor(0.5);
  // Four requests, two callbacks: en/c lost its dialog and en/d had no callback.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok|success|1001 0.30", "fail|http_网络错误|null"}));
  EXPECT_EQ(http_->PendingCount(), 0u);

  // A client that is gone calls nobody back.
  client_->POST<Wallet>("en/e", R"({})", calls.Wallets());
  engine_.Destroy(client_->node());
  engine_.Tick(0.1f);
  http_->Respond(http_->Waiting().at(0), HttpResponse{200, wallet, ""});
  engine_.RunFor(0.5);
  EXPECT_EQ(calls.seen.size(), 2u);
}

TEST_F(CommHttp, WithoutKeysNothingIsSentAndTheCallerHearsANetworkFailureNextFrame) {
  AesCbcUtil::ClearKeys();
  testsupport::LogCapture log;
  Calls calls;
  client_->POST<Wallet>("en/user/login", R"({"secret":"小明"})", calls.Wallets());
  EXPECT_EQ(http_->sent.total(), 0u);
  EXPECT_TRUE(calls.seen.empty());
  engine_.Tick(0.1f);
  engine_.RunFor(0.5);
  EXPECT_EQ(calls.seen, std::vector<std::string>{"fail|http_网络错误|null"});
  EXPECT_TRUE(log.Contains("POST https://release.example/en/user/login not sent: no cipher keys are set"));
  // The failure is logged with method and URL; the record's content must stay out of the log.
  EXPECT_FALSE(log.Contains("小明"));

  EXPECT_EQ(CommHttpClient::EncryptedQueryPath("en/get/config", "k=v"), std::nullopt);
  ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
  const auto path = CommHttpClient::EncryptedQueryPath("en/get/config", "k=v");
  ASSERT_TRUE(path.has_value());
  // 17 is the length of "en/get/config?en=", 13 for the path and 4 for "?en="; the ciphertext
  // after it is not compared.
  EXPECT_EQ(path->substr(0, 17), "en/get/config?en=");
}

}  // namespace
