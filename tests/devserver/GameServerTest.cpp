// The local server through the client's own stack: CommHttpClient over the libcurl adapter, against
// a GameServer on 127.0.0.1. Answers are awaited by running engine frames, waiting on curl's sockets
// between them; the frame bound turns a hang into a failure and is not part of any assertion. The
// first fixture serves the shipped documents; the second (ServerCalls) pays along a ladder of its own.

#include "devserver/GameServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/WeChatOAuth.h"
#include "devserver/Wire.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CheckAd.h"
#include "server/records/CommConfigInfo.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ResetUser.h"
#include "server/records/ServerReward.h"
#include "server/records/ServerTimeResponse.h"
#include "server/records/UpdateUser.h"
#include "server/records/UserDataRecords.h"
#include "server/records/WithDraw.h"
#include "server/transport/CommAnswer.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "server/transport/CommUrl.h"
#include "support/CurlEngine.h"
#include "support/ProcessReset.h"
#include "support/TempDir.h"

namespace {

using candrel::AesCbcUtil;
using candrel::CommHttpClient;
using candrel::CommLoginResponse;
using candrel::ServerTimeResponse;
using candrel::devserver::Fault;
using candrel::devserver::GameServer;
using candrel::devserver::GameServerSettings;
namespace CommPaths = candrel::CommPaths;

// Must agree with the 72 written out in the query strings and JSON texts further down, which do
// not use this constant.
constexpr int kAppId = 72;
// Shared by both ends: SetUp hands the pair to the client's cipher, and Settings gives the same
// key and IV to the server. Changing one side alone makes the requests unreadable.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
// Differs from kKeys in the key alone. The IV is the same, so a body sealed with it passes the IV
// header check and fails at decryption.
const candrel::CipherKeys kOtherKey{"0123456789abcdef", "1029384756473829"};
// Not midday: 1735056000 leaves 57,600 s after whole UTC days, which is 16:00 UTC and therefore
// 00:00 at UTC+8. Tests about server days build on this being the first second of a day.
constexpr std::int64_t kNoon = 1735056000;
constexpr const char* kWeChatApp = "wx0123456789abcdef";
constexpr const char* kWeChatSecret = "s3cr3t-of-the-test-app";

// The server's log entries, from its threads.
class ServerLogCapture {
 public:
  // The returned function holds a pointer to this object, so the capture has to outlive the server
  // that logs through it. The fixture ensures that by declaring log_ before server_.
  candrel::devserver::ServerLogSink Sink() {
    return [this](engine::LogLevel, std::string_view text) {
      std::lock_guard lock(mutex_);
      entries_.emplace_back(text);
    };
  }
  // Returns a copy taken under the lock, so a test can walk the entries while server threads are
  // still appending.
  std::vector<std::string> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Baseline for each server started here. `log` is kept by pointer inside the sink, not copied.
// Application 66 has a key of its own, so asking for 66 while the client identifies itself as 72
// tests a known but different application rather than an unknown one.
GameServerSettings Settings(std::string database, ServerLogCapture& log) {
  GameServerSettings settings;
  settings.database = std::move(database);
  settings.keys.iv = kKeys.iv;
  settings.keys.appKeys = {{kAppId, kKeys.key}, {66, "a5b2f4dbda689871"}};
  settings.keys.wechatApps = {{kWeChatApp, kWeChatSecret}};
  settings.log = log.Sink();
  settings.configFolder = CANDREL_SOURCE_DIR "/data/server";
  return settings;
}

// Plain JSON, not yet encrypted: the client's POST seals it on the way out, while tests that use
// Raw must seal it themselves.
std::string LoginJson(const std::string& deviceId) {
  candrel::CommLoginRequest request;
  request.app_id = kAppId;
  request.device_id = deviceId;
  request.country = "cn";
  request.adid = "";
  request.app_version = "201";
  return engine::ToJsonText(request);
}

// One callback's outcome.
template <class T>
struct Outcome {
  // Separate from `success` because a failed call also arrives; waiting on `success` would run a
  // failure into the frame bound.
  bool arrived = false;
  bool success = false;
  std::string message;
  std::optional<T> data;

  // The callback writes through `this`, so the Outcome has to stay at the same address until
  // `arrived` is set. The helpers therefore await a local Outcome first and return it afterwards.
  candrel::CommCallback<T> Callback() {
    return [this](bool ok, const std::string& text, std::optional<T> result) {
      arrived = true;
      success = ok;
      message = text;
      data = std::move(result);
    };
  }
};

// Base fixture: a real client and a real server in one process. Login, Post and Get go through the
// client's encryption and answer parsing, whereas Raw goes straight to the HTTP layer so that a
// test can send bodies and headers the client would not produce.
class DevServer : public ::testing::Test {
 protected:
  DevServer() { client_ = net_.engine().CreateNode("CommHttpClient")->AddComponent<CommHttpClient>(); }
  void SetUp() override {
    // The keys are set through a static call and are needed before the first request, because the
    // client encrypts with them. Each test then begins with an in-memory database of its own.
    ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
    StartServer(":memory:");
  }

  /// Starts a server on `database`; `edit` may change its settings first.
  template <class Edit>
  void StartServer(const std::string& database, Edit edit) {
    // Settings are rebuilt from the baseline on each start, so changes made by an earlier `edit`
    // do not carry over to the next server.
    GameServerSettings settings = Settings(database, log_);
    edit(settings);
    // The new server is constructed before the assignment destroys the old one, and the old one is
    // gone before Start is called on its successor. log_ is shared, so entries from both servers
    // pile up in one list.
    server_ = std::make_unique<GameServer>(std::move(settings));
    std::string error;
    // A failed ASSERT leaves this helper only. During SetUp, gtest then skips the test body; when
    // a test calls StartServer itself, the test carries on.
    ASSERT_TRUE(server_->Start(error)) << error;
    // Runs on each start, so a test that wants another time has to set the clock after
    // StartServer, not before.
    server_->SetTime(kNoon);
    // The address is read from the started server and given to the client again, since a second
    // server in the same test may be at another one.
    client_->SetConfig({server_->BaseUrl(), kAppId, "com.candrel.test"});
  }
  void StartServer(const std::string& database) {
    StartServer(database, [](GameServerSettings&) {});
  }

  /// A POST of `record` to `path` through the client, awaited.
  template <class T, class Record>
  Outcome<T> Post(std::string_view path, const Record& record) {
    Outcome<T> outcome;
    // The callback points at the local `outcome`, so Await has to come before the return.
    client_->POST<T>(path, engine::ToJsonText(record), outcome.Callback());
    Await(outcome);
    return outcome;
  }

  /// A GET of `path` through the client, awaited.
  template <class T>
  Outcome<T> Get(std::string_view path) {
    Outcome<T> outcome;
    client_->GET<T>(path, outcome.Callback());
    Await(outcome);
    return outcome;
  }

  // Runs frames until `done` holds or the bound is reached.
  template <class Done>
  void RunUntil(Done done) {
    // The ASSERT ends this function, not its caller. After a timeout the caller continues with
    // `arrived` still false or its answer still empty, and the test is already marked as failed.
    ASSERT_TRUE(net_.RunUntil(done)) << "no answer within " << testsupport::CurlEngine::kFrameBound
                                     << " frames";
  }

  template <class T>
  void Await(const Outcome<T>& outcome) {
    RunUntil([&] { return outcome.arrived; });
  }

  Outcome<CommLoginResponse> Login(const std::string& deviceId) {
    Outcome<CommLoginResponse> outcome;
    // Calls POST directly instead of the Post helper because LoginJson is already text; Post would
    // serialise its argument once more.
    client_->POST<CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson(deviceId), outcome.Callback());
    Await(outcome);
    return outcome;
  }

  // A request with the client's headers and `body` as it is; the answer as it came.
  engine::HttpResponse Raw(engine::HttpMethod method, std::string_view path, std::optional<std::string> body,
                           std::vector<engine::HttpHeader> headers) {
    // checkUrl turns the path into a full address just as for the client's own calls, but the body
    // is neither sealed nor checked. A caller that wants a readable request passes in the
    // encrypted text.
    engine::HttpRequest request{method, client_->checkUrl(path), std::move(headers), std::move(body),
                                std::nullopt};
    std::optional<engine::HttpResponse> answer;
    // The response comes by reference, so it is copied into the local optional, which must stay
    // alive until the wait below ends.
    net_.http().Start(std::move(request), [&](engine::HttpResponse& response) { answer = response; });
    RunUntil([&] { return answer.has_value(); });
    // Covers a timeout: RunUntil has then recorded a failure and returned here with `answer`
    // empty, so a default response is returned instead of reading an empty optional.
    return answer.value_or(engine::HttpResponse{});
  }

  // Declaration order matters, as members are destroyed in reverse: the server goes first, then
  // the engine and its HTTP layer, then the log the server writes into. client_ is a plain pointer
  // to a component on one of the engine's nodes, so it is usable only while net_ lives.
  testsupport::ProcessReset reset_;
  ServerLogCapture log_;
  testsupport::CurlEngine net_;
  CommHttpClient* client_ = nullptr;
  std::unique_ptr<GameServer> server_;
};

// Two different times, the first and the last second of one server day (86,399 s apart), show that
// the answer follows SetTime and not the machine's clock or a value cached from the first call.
TEST_F(DevServer, ServerTimeComesFromTheServersClock) {
  for (std::int64_t now : {kNoon, kNoon + 86'399}) {
    server_->SetTime(now);
    Outcome<ServerTimeResponse> time;
    client_->GET<ServerTimeResponse>(CommPaths::URL_SERVER, time.Callback());
    Await(time);
    ASSERT_TRUE(time.success) << time.message;
    EXPECT_EQ(time.message, "success");
    EXPECT_EQ(time.data->servertime, now);
  }
}

TEST_F(DevServer, ADeviceRegistersOnItsFirstLoginOnly) {
  const auto first = Login("device-a");
  // Moving the clock by a minute tells the two timestamps apart below: created_at must stay at the
  // first login's time while login_at follows the second.
  server_->SetTime(kNoon + 60);
  const auto second = Login("device-a");
  const auto other = Login("device-b");
  ASSERT_TRUE(first.success && second.success && other.success) << first.message << second.message;

  EXPECT_EQ(first.data->is_register, 1);
  EXPECT_EQ(second.data->is_register, 0);
  EXPECT_EQ(other.data->is_register, 1);
  EXPECT_GT(first.data->ID, 0);
  EXPECT_EQ(second.data->ID, first.data->ID);
  EXPECT_NE(other.data->ID, first.data->ID);

  EXPECT_EQ(second.data->created_at, kNoon);
  EXPECT_EQ(second.data->login_at, kNoon + 60);
  EXPECT_EQ(second.data->device_id, "device-a");
  EXPECT_EQ(second.data->app_id, kAppId);
  EXPECT_EQ(second.data->app_version, "201");
  EXPECT_EQ(second.data->money.ToString(), "0");
  EXPECT_EQ(second.data->total_money.ToString(), "0");
}

// Runs each fault against a POST and a GET, because the client words them differently. A POST
// failure carries a prefix, either the envelope's code, `http` or `eee`, followed by an
// underscore; a GET failure is the bare text. For code 10000027 that gives "10000027_今日次数已用完"
// against "今日次数已用完".
TEST_F(DevServer, EachFaultGivesTheClientsFailureMessage) {
  struct Case {
    const char* name;
    Fault fault;
    const char* postMessage;
    const char* getMessage;
  };
  const Case cases[] = {
      {"HTTP 500", Fault::Status(500), "http_网络错误", "网络错误"},
      {"error code", Fault::Error(10000027, "今日次数已用完"), "10000027_今日次数已用完", "今日次数已用完"},
      {"plain JSON", Fault::PlainJson(), "eee_解析错误", "解析错误"},
      {"truncated", Fault::Truncated(), "eee_解析错误", "解析错误"},
      {"dropped", Fault::Dropped(), "http_网络错误", "网络错误"},
  };
  for (const Case& c : cases) {
    // A fault stays on its path until it is replaced or cleared, so each round simply overwrites
    // the one before. Both paths are set because the login and the time call are checked
    // separately.
    server_->SetFault(CommPaths::URL_LOGIN, c.fault);
    server_->SetFault(CommPaths::URL_SERVER, c.fault);
    const auto login = Login("device-a");
    Outcome<ServerTimeResponse> time;
    client_->GET<ServerTimeResponse>(CommPaths::URL_SERVER, time.Callback());
    Await(time);
    EXPECT_FALSE(login.success) << c.name;
    EXPECT_EQ(login.message, c.postMessage) << c.name;
    EXPECT_FALSE(login.data.has_value()) << c.name;
    EXPECT_FALSE(time.success) << c.name;
    EXPECT_EQ(time.message, c.getMessage) << c.name;
  }
  // A normal login straight afterwards shows that the faults spoiled the answers alone and left
  // neither the server nor the client in a bad state.
  server_->ClearFaults();
  EXPECT_TRUE(Login("device-a").success);
}

TEST_F(DevServer, RandomFaultsSpoilAnswersAtTheirRateAndACallsOwnFaultComesFirst) {
  // Every answer spoiled: each is one of the failures a client knows, and the tally counts them all.
  server_->SetRandomFaults({1.0, 7, std::chrono::milliseconds(20)});
  constexpr int kCalls = 60;
  int failed = 0;
  for (int i = 0; i < kCalls; ++i) {
    const auto time = Get<ServerTimeResponse>(CommPaths::URL_SERVER);
    // A delay spoils nothing but the timing: that answer arrives whole.
    if (!time.success) {
      ++failed;
      EXPECT_TRUE(time.message == "网络错误" || time.message == "解析错误" || time.message == "fault")
          << time.message;
    }
  }
  const auto tally = server_->RandomFaultTally();
  // Adds up the counts over the fault kinds. Sixty calls at rate 1.0 must give a total of sixty,
  // so a call that was missed or counted twice shows here.
  uint64_t served = 0;
  for (uint64_t n : tally) served += n;
  EXPECT_EQ(served, static_cast<uint64_t>(kCalls));
  // Delayed answers succeed, so the failures are what remains: with 10 delays in the tally,
  // `failed` would have to be 50.
  EXPECT_EQ(failed, kCalls - static_cast<int>(tally[static_cast<size_t>(Fault::Kind::Delayed)]));
  // Holds for this seed and this number of calls. The calls run one after another, so the draws
  // come in a fixed order; changing the seed, the count or the drawing order may leave a kind out.
  for (uint64_t n : tally) EXPECT_GT(n, 0u) << "every kind turns up in sixty draws";

  // A fault set on the call wins over the dice.
  server_->SetFault(CommPaths::URL_SERVER, Fault::Status(503));
  EXPECT_EQ(Get<ServerTimeResponse>(CommPaths::URL_SERVER).message, "网络错误");
  // The unchanged tally shows that the dice are not even counted when the path has a fault of its
  // own, so fixed faults do not disturb the random statistics.
  EXPECT_EQ(server_->RandomFaultTally(), tally);
  server_->ClearFaults();

  // Rate 0 spoils nothing; the same seed draws the same faults again.
  server_->SetRandomFaults({0.0, 7, std::chrono::milliseconds(20)});
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Get<ServerTimeResponse>(CommPaths::URL_SERVER).success);
  // Two separate dice with the same settings must agree draw by draw, both on whether there is a
  // fault and on its kind. This needs no server.
  candrel::devserver::FaultDice a({0.5, 11, std::chrono::milliseconds(5)}),
      b({0.5, 11, std::chrono::milliseconds(5)});
  for (int i = 0; i < 200; ++i) {
    const auto x = a.Draw(), y = b.Draw();
    ASSERT_EQ(x.has_value(), y.has_value());
    if (x) {
      EXPECT_EQ(x->kind, y->kind);
    }
  }
  uint64_t half = 0;
  for (uint64_t n : a.Tally()) half += n;
  // 200 draws at rate 0.5 should give about 100 faults. The wide band of 61 to 139 checks that the
  // rate is applied without depending on the exact sequence.
  EXPECT_GT(half, 60u);
  EXPECT_LT(half, 140u);
}

// Sends the login first and the time request second, and expects the answers in the other order.
// The calls are made directly because Login and Get would each wait for their own answer before
// the next could start.
TEST_F(DevServer, ADelayedAnswerComesAfterALaterOneAndIsWhole) {
  server_->SetFault(CommPaths::URL_LOGIN, Fault::Delayed(std::chrono::milliseconds(400)));
  Outcome<CommLoginResponse> login;
  client_->POST<CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson("device-a"), login.Callback());
  Outcome<ServerTimeResponse> time;
  client_->GET<ServerTimeResponse>(CommPaths::URL_SERVER, time.Callback());
  Await(time);
  EXPECT_FALSE(login.arrived);  // the frames went on while the server held the login back
  Await(login);
  ASSERT_TRUE(login.success) << login.message;
  EXPECT_EQ(login.data->is_register, 1);
}

// A held answer must not block Stop: with a delay of one hour, a Stop that waited for it would
// hang the test.
TEST_F(DevServer, StoppingCutsAHeldAnswerShort) {
  server_->SetFault(CommPaths::URL_LOGIN, Fault::Delayed(std::chrono::hours(1)));
  Outcome<CommLoginResponse> login;
  client_->POST<CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson("device-a"), login.Callback());
  Outcome<ServerTimeResponse> time;
  client_->GET<ServerTimeResponse>(CommPaths::URL_SERVER, time.Callback());
  // Waiting for the second call runs the frames that also send the login, so by now the login has
  // probably reached the server, though nothing guarantees it.
  Await(time);
  server_->Stop();  // returns without waiting out the hour
  EXPECT_FALSE(server_->IsRunning());
  // Has no check on success since either result is allowed. The wait is still needed: the callback
  // writes into the local `login`, which has to exist until the callback has run.
  Await(login);  // the held answer, or a failure if the login had not reached the server yet
}

// Sends bodies that fail at successive stages: IV header, Base64, decryption, JSON, record, device
// id. In each case the reply is HTTP 200 with an error inside the envelope, and the log names the
// stage.
TEST_F(DevServer, UnreadableRequestsGetAnErrorEnvelopeAndAreLogged) {
  auto sealed = [](const std::string& text, const candrel::CipherKeys& keys) {
    return AesCbcUtil::Encrypt(text, keys).text;
  };
  struct Case {
    const char* name;
    std::string body;
    std::string iv;
    const char* logged;  // a fragment of the log entry
  };
  // Each row passes the stages before the one it tests. The wrong-key row shares the right IV and
  // so gets as far as the padding check, and the last row has a valid body so that the header
  // alone is at fault.
  const Case cases[] = {
      {"not Base64", "{not base64}", kKeys.iv, "not Base64"},
      {"another key", sealed(LoginJson("device-a"), kOtherKey), kKeys.iv, "padding"},
      {"not JSON", sealed("device-a", kKeys), kKeys.iv, "not a request record"},
      {"not a login record", sealed(R"({"device_id":["a"]})", kKeys), kKeys.iv, "not a request record"},
      {"no device id", sealed(R"({"app_id":72})", kKeys), kKeys.iv, "no device id"},
      {"another IV", sealed(LoginJson("device-a"), kKeys), "9999999999999999", "iv header"},
  };
  for (const Case& c : cases) {
    std::vector<engine::HttpHeader> headers = client_->getHeaders();
    // Addresses the IV header by position, so this relies on getHeaders keeping it second. If the
    // order changed, the test would alter a different header.
    headers[1].value = c.iv;
    // The log grows through the whole loop. Without this count, an entry left by the previous case
    // could pass for this one's.
    const auto before = log_.Entries().size();
    engine::HttpResponse answer = Raw(engine::HttpMethod::Post, CommPaths::URL_LOGIN, c.body, headers);
    // Decrypts with the normal keys even when the request used others, so the server seals its
    // error under the application's own key and the client can read it.
    auto read = candrel::ReadCommAnswer<CommLoginResponse>({answer.status, answer.body}, kKeys);
    EXPECT_EQ(answer.status, 200) << c.name;
    EXPECT_FALSE(read.success) << c.name;
    // Compares just the leading digits the error codes have in common; the log fragment below
    // tells the cases apart.
    EXPECT_TRUE(read.message.starts_with("1000000")) << c.name << ": " << read.message;
    const auto entries = log_.Entries();
    ASSERT_GT(entries.size(), before) << c.name;
    EXPECT_NE(entries.back().find(c.logged), std::string::npos) << c.name << ": " << entries.back();
    // Scans the whole list, earlier entries included: whatever went wrong, neither the key nor the
    // IV may be written to the log.
    for (const std::string& entry : entries) {
      EXPECT_EQ(entry.find(kKeys.key), std::string::npos);
      EXPECT_EQ(entry.find(kKeys.iv), std::string::npos);
    }
  }
}

// Contrast with unreadable bodies, which get HTTP 200 and an envelope. Here the server has no key
// for application 9, or no application at all, and answers with a bare HTTP status.
TEST_F(DevServer, UnknownApplicationsAndPathsAreHttpErrors) {
  std::vector<engine::HttpHeader> unknownApp = client_->getHeaders();
  // The application header is taken to be the fifth and also the last one: index 4 changes it here
  // and pop_back removes it below. A header added after it would break the second use.
  unknownApp[4].value = "9";
  std::vector<engine::HttpHeader> noApp = client_->getHeaders();
  noApp.pop_back();
  EXPECT_EQ(Raw(engine::HttpMethod::Get, CommPaths::URL_SERVER, std::nullopt, unknownApp).status, 400);
  EXPECT_EQ(Raw(engine::HttpMethod::Get, CommPaths::URL_SERVER, std::nullopt, noApp).status, 400);
  EXPECT_EQ(Raw(engine::HttpMethod::Get, "en/no/such/call", std::nullopt, client_->getHeaders()).status, 404);
  // The login path exists but takes POST; a GET on it is answered as an unknown path, with 404
  // rather than 405.
  EXPECT_EQ(Raw(engine::HttpMethod::Get, CommPaths::URL_LOGIN, std::nullopt, client_->getHeaders()).status,
            404);
}

TEST_F(DevServer, UsersOutliveARestartOnTheSameFile) {
  testsupport::TempDir folder;
  const std::string file = (folder.path() / "users.sqlite").string();
  StartServer(file);
  const auto first = Login("device-a");
  server_->Stop();
  EXPECT_FALSE(server_->IsRunning());

  StartServer(file);
  // Has to follow StartServer, which sets the clock back to kNoon. The hour's difference then
  // proves that created_at was read from the file and not written anew.
  server_->SetTime(kNoon + 3600);
  const auto again = Login("device-a");
  ASSERT_TRUE(first.success && again.success) << first.message << " " << again.message;
  EXPECT_EQ(first.data->is_register, 1);
  EXPECT_EQ(again.data->is_register, 0);
  EXPECT_EQ(again.data->ID, first.data->ID);
  EXPECT_EQ(again.data->created_at, kNoon);
}

// The rules of each call.

using candrel::CacheUserGetRequest;
using candrel::CacheUserGetResponse;
using candrel::CacheUserSaveRequest;
using candrel::CheckAdInfo;
using candrel::CheckAdRequest;
using candrel::CommConfigInfo;
using candrel::CommLoginRequest;
using candrel::ResetUserRequest;
using candrel::ResetUserResponse;
using candrel::ServerRewardInfo;
using candrel::ServerRewardRequest;
using candrel::UpdateUserRequest;
using candrel::UpdateUserResponse;
using candrel::UserData;
using candrel::UserDataGetRequest;
using candrel::UserDataGetResponse;
using candrel::UserDataSaveRequest;
using candrel::WithDrawListRequest;
using candrel::WithDrawListResponse;
using candrel::WithDrawRequest;
using candrel::WithDrawResponse;
using engine::Decimal;
namespace codes = candrel::devserver::ServerCodes;

// The ladder these tests pay along.
constexpr const char* kLadder = R"({"withdrawlist": [
  {"amount": 0.30, "wd_type": 3, "autoPay": 2, "allowNum": 1, "dayCap": 1},
  {"amount": 1, "wd_type": 1, "autoPay": 2, "allowNum": 5, "dayCap": 2},
  {"amount": 5, "wd_type": 1, "autoPay": 1, "allowNum": 5, "dayCap": 1}
]})";

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86'400;
// kNoon is 00:00 on the server's clock (UTC+8).
constexpr std::int64_t kMidnight = kNoon;

// Amounts are built from text so that they stay exact decimals; the tests compare them as text
// too, where 0.30 and 0.3 are different results.
Decimal D(const char* text) {
  return Decimal::Parse(text).value();
}

// The start of a failed POST's message. The trailing underscore stops one code from matching a
// longer code that begins with the same digits.
std::string Code(int code) {
  return std::to_string(code) + "_";
}

// Fixture for the rules of the single calls. It swaps the shipped ladder for kLadder, so the tiers
// and caps the payout tests count on cannot move when the shipped document is edited.
class ServerCalls : public DevServer {
 protected:
  // Replaces the base SetUp without calling it, so no server is started on the shipped documents
  // first; that is why the keys are set again here. Both documents must be in the folder before
  // StartServer, because a server without its ladder refuses to start.
  void SetUp() override {
    ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
    std::filesystem::copy_file(CANDREL_SOURCE_DIR "/data/server/commonconfig.json",
                               configs_.path() / "commonconfig.json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server reads it.
    std::ofstream(configs_.path() / "newvalue.json") << kLadder;
    StartServer(":memory:", [this](GameServerSettings& s) { s.configFolder = configs_.path(); });
  }

  // A registered user of `device`, its id.
  int NewUser(const std::string& device) {
    // Returns 0 after a failed login, since a function with a result cannot use ASSERT. Registered
    // ids are above 0, so 0 cannot be mistaken for a user.
    const auto login = Login(device);
    EXPECT_TRUE(login.success) << login.message;
    return login.success ? login.data->ID : 0;
  }

  Outcome<CommLoginResponse> Bind(const std::string& device, std::optional<std::string> token,
                                  std::optional<std::string> openid) {
    // Binding is a login that also carries a token and an openid; it uses the same path as a plain
    // login and differs in the record alone. The optionals let a test leave a field out as well as
    // send it empty.
    CommLoginRequest request;
    request.app_id = kAppId;
    request.platform = 1;
    request.device_id = device;
    request.token = std::move(token);
    request.openid = std::move(openid);
    request.name = "player";
    return Post<CommLoginResponse>(CommPaths::URL_LOGIN, request);
  }

  struct Grant {
    std::string token;
    std::string openid;
  };
  // What WeChat's stand-in grants the game when `account` approves it: an access token and its openid.
  Grant WeChat(const std::string& account) {
    candrel::devserver::WeChatOAuth& oauth = server_->wechat();
    engine::JsonValue code, token;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(oauth.Authorize(kWeChatApp, account, server_->Now()), code, error));
    const std::string answer = oauth.AccessToken(kWeChatApp, kWeChatSecret, code.Find("code")->Text(),
                                                 "authorization_code", server_->Now());
    EXPECT_TRUE(engine::ParseJson(answer, token, error)) << answer;
    // Without a token, an empty grant goes back to the caller; binding with it is refused as a bad
    // token, so the failure shows up there instead of as a null pointer here.
    if (token.Find("access_token") == nullptr) return {};
    return {token.Find("access_token")->Text(), token.Find("openid")->Text()};
  }
  static std::string OpenId(const std::string& account) {
    // Derived from application and account alone, so a test can work out the expected openid
    // without asking for a grant.
    return candrel::devserver::WeChatOAuth::OpenIdOf(kWeChatApp, account);
  }
  // `device`'s user bound to the WeChat `account`, through a token the stand-in grants.
  Outcome<CommLoginResponse> Bind(const std::string& device, const std::string& account) {
    Grant grant = WeChat(account);
    return Bind(device, grant.token, grant.openid);
  }

  // `money` matters for type "4", the piggy bank, where the client reports the amount. Type "2" is
  // credited with the server's configured amount even when 0 is sent.
  Outcome<ServerRewardInfo> Reward(int user, const char* type, const char* money) {
    ServerRewardRequest request;
    request.user_id = user;
    request.app_id = kAppId;
    request.type = type;
    request.money = D(money);
    return Post<ServerRewardInfo>(CommPaths::URL_SERVER_REWARD, request);
  }

  // `uniq` is optional so that a missing id and an empty one can be sent as two distinct requests.
  Outcome<CheckAdInfo> CheckAd(int user, std::optional<std::string> uniq) {
    CheckAdRequest request;
    request.user_id = user;
    request.app_id = kAppId;
    request.uniq_id = std::move(uniq);
    return Post<CheckAdInfo>(CommPaths::URL_CHECK_AD, request);
  }

  Outcome<WithDrawResponse> Withdraw(int user, const char* amount) {
    WithDrawRequest request;
    request.user_id = user;
    request.app_id = kAppId;
    // Stays 1 even for the 0.30 tier, which the ladder lists as wd_type 3. That payout is still
    // accepted, so the tier is found by its amount.
    request.wd_type = 1;
    request.withdraw_value = D(amount);
    return Post<WithDrawResponse>(CommPaths::URL_WD_CACHE, request);
  }

  std::vector<candrel::WithDrawResp> List(int user) {
    WithDrawListRequest request;
    request.user_id = user;
    request.app_id = kAppId;
    auto list = Post<WithDrawListResponse>(CommPaths::URL_WD_LIST, request);
    EXPECT_TRUE(list.success) << list.message;
    std::vector<candrel::WithDrawResp> out;
    // The list itself may be absent from the answer, and so may the data after a failure; both
    // give an empty vector. Entries keep the server's order.
    if (list.data && list.data->GetUserWithdrawResp) {
      for (const auto& entry : *list.data->GetUserWithdrawResp) out.push_back(entry.value());
    }
    return out;
  }

  void SaveData(int user, const std::string& key, const std::string& value) {
    UserDataSaveRequest request{user, kAppId, {UserData{key, value}}};
    // With a text result, `success` is true for an error envelope as well, so this does not prove
    // that the save was accepted. Tests have to read the value back to know.
    const auto saved = Post<std::string>(CommPaths::URL_USER_DATA, request);
    EXPECT_TRUE(saved.success) << saved.message;
  }
  std::vector<UserData> GetData(int user, std::vector<std::string> keys) {
    const auto got =
        Post<UserDataGetResponse>(CommPaths::URL_GET_USER_DATA, UserDataGetRequest{user, kAppId, keys});
    EXPECT_TRUE(got.success) << got.message;
    return got.data ? got.data->data : std::vector<UserData>{};
  }
  void SaveCache(int user, const std::string& table, int hour, const std::string& value) {
    // `hour` is the hour of the server's day at which the table empties. As in SaveData, a refusal
    // does not show in `success`.
    CacheUserSaveRequest request{user, kAppId, hour, table, {UserData{"user", value}}};
    const auto saved = Post<std::string>(CommPaths::URL_USER_CACHE, request);
    EXPECT_TRUE(saved.success) << saved.message;
  }
  std::vector<UserData> GetCache(int user, const std::string& table) {
    const auto got =
        Post<CacheUserGetResponse>(CommPaths::URL_GET_USER_CACHE, CacheUserGetRequest{user, kAppId, table});
    EXPECT_TRUE(got.success) << got.message;
    return got.data ? got.data->data : std::vector<UserData>{};
  }

  CommLoginResponse UserRecord(int user) {
    // An update that reports nothing leaves the stored fields alone and returns the current
    // record, which makes it usable as a read. It is not a pure one: it also stores the current
    // device verdict on the user.
    UpdateUserRequest request;
    request.user_id = user;
    request.app_id = kAppId;
    const auto updated = Post<UpdateUserResponse>(CommPaths::URL_UPDATE_USER, request);
    EXPECT_TRUE(updated.success) << updated.message;
    return updated.data ? updated.data->user_info : CommLoginResponse{};
  }

  Outcome<CommConfigInfo> Config(const std::string& query) {
    // Encrypts with the keys set in SetUp and sends the whole query as one encrypted parameter, so
    // the server sees key, version and application only after decrypting it.
    const auto cipher = AesCbcUtil::Encrypt(query);
    return Get<CommConfigInfo>(candrel::EncryptedQuery(CommPaths::URL_CONFIG, cipher.text));
  }

  testsupport::TempDir configs_;
};

// The rows run in order on the same two users. The first six must leave device-a unbound, the
// "bind" row changes its state, and the three after it depend on that binding.
TEST_F(ServerCalls, BindingRefusesMissingTokensUnknownDevicesAndTakenOpenids) {
  NewUser("device-a");
  NewUser("device-b");
  const Grant a = WeChat("a");
  const Grant other = WeChat("other");
  const Grant z = WeChat("z");
  struct Case {
    const char* name;
    const char* device;
    std::optional<std::string> token;
    std::optional<std::string> openid;
    std::string message;  // the start of the failure message, or "" for a bind
  };
  // Each refusal has one thing wrong: the other-token row uses a genuine token with the wrong
  // openid, and the device-z row has a valid grant but no registered user. Repeating the same bind
  // succeeds, so the token is not used up by its first use.
  const Case cases[] = {
      {"no token", "device-a", std::nullopt, a.openid, Code(codes::kBadToken)},
      {"empty token", "device-a", "", a.openid, Code(codes::kBadToken)},
      {"no openid", "device-a", a.token, "", Code(codes::kBadToken)},
      {"a token WeChat never issued", "device-a", "token", a.openid, Code(codes::kBadToken)},
      {"the token of another openid", "device-a", other.token, a.openid, Code(codes::kBadToken)},
      {"never logged in", "device-z", z.token, z.openid, Code(codes::kUnknownUser)},
      {"bind", "device-a", a.token, a.openid, ""},
      {"again, the same openid", "device-a", a.token, a.openid, ""},
      {"the openid of another user", "device-b", a.token, a.openid, Code(codes::kOpenidTaken)},
      {"another openid for a bound user", "device-a", other.token, other.openid, Code(codes::kAlreadyBound)},
  };
  for (const Case& c : cases) {
    const auto bound = Bind(c.device, c.token, c.openid);
    if (c.message.empty()) {
      ASSERT_TRUE(bound.success) << c.name << ": " << bound.message;
      EXPECT_EQ(bound.data->openid, OpenId("a")) << c.name;
      EXPECT_EQ(bound.data->name, "player") << c.name;
      // 0 because NewUser already made the device's first login; binding does not count as a new
      // registration.
      EXPECT_EQ(bound.data->is_register, 0) << c.name;
    } else {
      EXPECT_FALSE(bound.success) << c.name;
      EXPECT_TRUE(bound.message.starts_with(c.message)) << c.name << ": " << bound.message;
    }
  }
  EXPECT_EQ(Login("device-a").data->openid, OpenId("a"));  // the binding lasts
  EXPECT_EQ(Login("device-b").data->openid, "");
}

// The limit is exclusive: a token granted at kNoon is refused at exactly kNoon + kTokenSeconds and
// accepted one second earlier. The late attempt comes first and the clock is then turned back,
// which also shows that a refusal neither spends the token nor binds the user.
TEST_F(ServerCalls, ATokenBindsOnlyUntilItExpires) {
  NewUser("device-a");
  const Grant a = WeChat("a");
  server_->SetTime(kNoon + candrel::devserver::WeChatOAuth::kTokenSeconds);
  const auto late = Bind("device-a", a.token, a.openid);
  EXPECT_TRUE(late.message.starts_with(Code(codes::kBadToken))) << late.message;
  server_->SetTime(kNoon + candrel::devserver::WeChatOAuth::kTokenSeconds - 1);
  EXPECT_TRUE(Bind("device-a", a.token, a.openid).success);
}

TEST_F(ServerCalls, ConfigurationDocumentsTravelAsTheirTextAndUnknownKeysAreRefused) {
  std::ostringstream ladder;
  ladder << std::ifstream(configs_.path() / "newvalue.json").rdbuf();
  const auto newvalue = Config("key=newvalue&app_ver=201&app_id=72");
  ASSERT_TRUE(newvalue.success) << newvalue.message;
  // Compares the text character for character. A server that parsed the document and wrote it out
  // again could turn 0.30 into 0.3, and the decimal check below would notice that too.
  EXPECT_EQ(newvalue.data->value, ladder.str());
  candrel::CommConfigWithDraw read;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(newvalue.data->value, read, error)) << error;
  EXPECT_EQ(read.withdrawlist.at(0).amount.ToString(), "0.30");

  const auto common = Config("key=commonconfig&app_ver=201&app_id=72");
  ASSERT_TRUE(common.success) << common.message;
  EXPECT_NE(common.data->value.find("Blast_Section"), std::string::npos);

  // Three refusals: a key with no document, an application in the query that differs from the one
  // in the headers, and no key at all.
  for (const char* query :
       {"key=nothing&app_ver=201&app_id=72", "key=newvalue&app_ver=201&app_id=66", "app_ver=201&app_id=72"}) {
    const auto refused = Config(query);
    EXPECT_FALSE(refused.success) << query;
    EXPECT_FALSE(refused.data.has_value()) << query;
  }
  const auto notCipher = Get<CommConfigInfo>(std::string(CommPaths::URL_CONFIG) + "?en=plain");
  EXPECT_FALSE(notCipher.success);
}

// The first update runs with the default verdict 0 and the second after it was set to 1. The
// second also leaves `did` and `af_status` out, which separates fields that are replaced from
// fields that are kept.
TEST_F(ServerCalls, UserUpdatesStoreWhatIsReportedAndTheDeviceVerdict) {
  const int user = NewUser("device-a");
  UpdateUserRequest request;
  request.user_id = user;
  request.app_id = kAppId;
  request.did = "did-1";
  request.android_id = "android-1";
  request.af_status = "Organic";
  auto first = Post<UpdateUserResponse>(CommPaths::URL_UPDATE_USER, request);
  ASSERT_TRUE(first.success) << first.message;
  EXPECT_EQ(first.data->effect, 1);
  EXPECT_EQ(first.data->user_info.did, "did-1");
  EXPECT_EQ(first.data->user_info.af_status, "Organic");
  EXPECT_EQ(first.data->user_info.device_type, 0);

  server_->SetDeviceVerdict(1);
  UpdateUserRequest keyEvent;
  keyEvent.user_id = user;
  keyEvent.app_id = kAppId;
  keyEvent.af_keyevent = "DONE";
  keyEvent.af_adset_id = "adset-7";
  auto second = Post<UpdateUserResponse>(CommPaths::URL_UPDATE_USER, keyEvent);
  ASSERT_TRUE(second.success) << second.message;
  EXPECT_EQ(second.data->user_info.did, "did-1");  // not reported again: kept
  EXPECT_EQ(second.data->user_info.af_status, "Organic");
  EXPECT_EQ(second.data->user_info.af_keyevent, "DONE");
  EXPECT_EQ(second.data->user_info.af_adset_id, "adset-7");
  EXPECT_EQ(second.data->user_info.device_type, 1);
  // The verdict was stored with the user by the update, so a later login returns it as well.
  EXPECT_EQ(Login("device-a").data->device_type, 1);
}

TEST_F(ServerCalls, UserDataKeepsTheLastTextOfEachKeyForItsUserOnly) {
  const int a = NewUser("device-a");
  const int b = NewUser("device-b");
  SaveData(a, "user_info", R"({"curLevel":3})");
  SaveData(a, "user_info", R"({"curLevel":4})");
  SaveData(a, "other", "[1]");
  SaveData(b, "user_info", R"({"curLevel":9})");

  const auto got = GetData(a, {"user_info", "missing", "other"});
  // Three keys asked for, two returned: an unknown key is left out without a placeholder, so
  // results must be matched by data_k and not by position in the request. The others come in the
  // order asked.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].data_k, "user_info");
  EXPECT_EQ(got[0].data_v, R"({"curLevel":4})");
  EXPECT_EQ(got[1].data_k, "other");
  EXPECT_TRUE(GetData(a, {"missing"}).empty());
  EXPECT_EQ(GetData(b, {"user_info"}).at(0).data_v, R"({"curLevel":9})");
}

// A table lives until the first time its hour strikes strictly after the save. With hour 21, a
// save at 20:00 is gone at 21:00 the same day, whereas a save at 22:00 lasts past midnight until
// 21:00 the next day. Saving exactly on the hour buys a full day.
TEST_F(ServerCalls, ACacheTableReadsEmptyOnceItsHourHasComeAfterTheSave) {
  const int user = NewUser("device-a");
  struct Case {
    const char* name;
    int hour;
    std::int64_t savedAt;
    std::int64_t readAt;
    bool kept;
  };
  const Case cases[] = {
      {"midnight table, same evening", 0, kMidnight + 10 * kHour, kMidnight + kDay - 1, true},
      {"midnight table, at midnight", 0, kMidnight + 10 * kHour, kMidnight + kDay, false},
      {"midnight table saved at midnight, a day on", 0, kMidnight, kMidnight + kDay - 1, true},
      {"21:00 table, before 21:00", 21, kMidnight + 20 * kHour, kMidnight + 21 * kHour - 1, true},
      {"21:00 table, at 21:00", 21, kMidnight + 20 * kHour, kMidnight + 21 * kHour, false},
      {"21:00 table saved after 21:00, at midnight", 21, kMidnight + 22 * kHour, kMidnight + kDay, true},
      {"21:00 table saved after 21:00, next 21:00", 21, kMidnight + 22 * kHour, kMidnight + kDay + 21 * kHour,
       false},
      {"a week later", 5, kMidnight, kMidnight + 7 * kDay, false},
  };
  // The clock jumps backwards between rows, and each save overwrites the same table. The row's
  // name is the stored value, so data left over from an earlier row would be recognised by its
  // text.
  for (const Case& c : cases) {
    server_->SetTime(c.savedAt);
    SaveCache(user, "table", c.hour, c.name);
    server_->SetTime(c.readAt);
    const auto got = GetCache(user, "table");
    if (c.kept) {
      ASSERT_EQ(got.size(), 1u) << c.name;
      EXPECT_EQ(got[0].data_k, "user") << c.name;
      EXPECT_EQ(got[0].data_v, c.name) << c.name;
    } else {
      EXPECT_TRUE(got.empty()) << c.name;
    }
  }
  // Hours run from 0 to 23, so 24 is refused. The table saved by the last row had already emptied
  // at this time, so anything read back below could only come from this save.
  CacheUserSaveRequest badHour{user, kAppId, 24, std::string("table"), {UserData{"user", "x"}}};
  EXPECT_TRUE(Post<std::string>(CommPaths::URL_USER_CACHE, badHour).success);  // a text answer: never fails
  server_->SetTime(kMidnight + 7 * kDay);
  EXPECT_TRUE(GetCache(user, "table").empty());  // the refused save stored nothing
}

TEST_F(ServerCalls, AnAdImpressionIsCreditedOnceWithTheSetAmount) {
  const int user = NewUser("device-a");
  std::string error;
  ASSERT_TRUE(server_->SetRewards({D("0.0123"), D("0.05"), D("20")}, error)) << error;

  const auto first = CheckAd(user, "imp-1");
  ASSERT_TRUE(first.success) << first.message;
  EXPECT_TRUE(first.data->isValid);
  EXPECT_EQ(first.data->money.ToString(), "0.0123");
  // The same reward in coupons, at 10,000 to one unit of money: 0.0123 × 10,000 = 123. It also
  // sets the finest amount allowed, as 0.00001 would be a tenth of a coupon.
  EXPECT_EQ(first.data->red_envelope_val, 123);
  EXPECT_EQ(first.data->user_info.money.ToString(), "0.0123");
  EXPECT_EQ(first.data->user_info.rv_count, 1);

  // A repeated, an empty and a missing id are all answered normally with isValid false. They are
  // not errors, so a client must look at isValid and not at success alone.
  for (std::optional<std::string> uniq :
       {std::optional<std::string>("imp-1"), std::optional<std::string>(""), std::optional<std::string>()}) {
    const auto again = CheckAd(user, uniq);
    ASSERT_TRUE(again.success) << again.message;
    EXPECT_FALSE(again.data->isValid);
    EXPECT_EQ(again.data->user_info.money.ToString(), "0.0123");  // nothing more credited
  }
  const int other = NewUser("device-b");
  EXPECT_FALSE(CheckAd(other, "imp-1").data->isValid);  // an impression is credited once per application

  EXPECT_FALSE(server_->SetRewards({D("0.00001"), D("0.05"), D("20")}, error));  // finer than a coupon
  EXPECT_FALSE(server_->SetRewards({D("-1"), D("0.05"), D("20")}, error));
  // A refused SetRewards leaves the earlier amounts in force instead of storing part of the new
  // ones.
  EXPECT_EQ(server_->Rewards().adReward.ToString(), "0.0123");

  server_->SetDeviceVerdict(2);
  UserRecord(user);  // the update takes the verdict
  const auto refused = CheckAd(user, "imp-2");
  // A refused device gets a real failure, unlike a repeated impression, which succeeds with
  // isValid false.
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.message, Code(codes::kDeviceRefused) + "当前设备暂时无法领取奖励");
}

// Follows one balance through the table: 0.15 for the red packet, + 0.0123 = 0.1623, then a
// reported 9 cut down to the bound of 1.5 gives 1.6623. The remaining rows credit nothing and
// leave it there.
TEST_F(ServerCalls, ServerRewardsCreditByTypeWithinTheBound) {
  const int user = NewUser("device-a");
  std::string error;
  ASSERT_TRUE(server_->SetRewards({D("0.03"), D("0.15"), D("20")}, error)) << error;
  ASSERT_TRUE(server_->SetPiggyBankBound(D("1.5"), error)) << error;
  struct Case {
    // Moves the second piggy bank collection to day 1, because the bank pays once per server day.
    int day;  // the server day of the call, from the first
    const char* type;
    const char* money;
    bool valid;
    const char* credited;
    const char* balance;
  };
  const Case cases[] = {
      {0, "2", "0", true, "0.15", "0.15"},  {0, "4", "0.0123", true, "0.0123", "0.1623"},
      {1, "4", "9", true, "1.5", "1.6623"}, {1, "4", "0", false, "0", "1.6623"},
      {1, "4", "-1", false, "0", "1.6623"}, {1, "7", "1", false, "0", "1.6623"},
      {1, "", "1", false, "0", "1.6623"},
  };
  for (const Case& c : cases) {
    server_->SetTime(kMidnight + c.day * kDay + kHour);
    const auto reward = Reward(user, c.type, c.money);
    ASSERT_TRUE(reward.success) << c.type << " " << c.money << ": " << reward.message;
    EXPECT_EQ(reward.data->isValid, c.valid) << c.type << " " << c.money;
    // The credited amount is compared for valid rows only; in the other rows that column is not
    // read.
    if (c.valid) {
      EXPECT_EQ(reward.data->money.ToString(), c.credited) << c.type << " " << c.money;
    }
    EXPECT_EQ(reward.data->user_info.money.ToString(), c.balance) << c.type << " " << c.money;
    EXPECT_EQ(reward.data->user_info.total_money.ToString(), c.balance) << c.type << " " << c.money;
  }
  // The bank has already paid on this day, yet the answer is a bad amount and not the daily cap:
  // the precision check comes first.
  const auto fine = Reward(user, "4", "0.00001");
  EXPECT_FALSE(fine.success);
  EXPECT_TRUE(fine.message.starts_with(Code(codes::kBadAmount))) << fine.message;
}

TEST_F(ServerCalls, ThePiggyBankPaysOutOncePerServerDay) {
  const int user = NewUser("device-a");
  const int other = NewUser("device-b");
  std::string error;
  ASSERT_TRUE(server_->SetRewards({D("0.03"), D("0.15"), D("20")}, error)) << error;
  ASSERT_TRUE(server_->SetPiggyBankBound(D("2"), error)) << error;
  struct Step {
    const char* name;
    std::int64_t at;
    int user;  // 0: the first user, 1: the other
    const char* type;
    const char* money;
    int code;  // 0: answered
    bool credited;
    const char* balance;  // the caller's, after the call
  };
  // Balance of the first user: 0.12, then 0.27 after the red packet, 0.32 on the next day, and
  // 2.32 when a reported 9 is cut to the bound of 2. The first two rows credit nothing and must
  // not use up the day, or the third would be refused.
  const Step steps[] = {
      {"an empty bank", kMidnight + kHour, 0, "4", "0", 0, false, "0"},
      {"finer than a coupon", kMidnight + kHour, 0, "4", "0.00001", codes::kBadAmount, false, "0"},
      {"the day's collection", kMidnight + 2 * kHour, 0, "4", "0.12", 0, true, "0.12"},
      {"a second one that day", kMidnight + 3 * kHour, 0, "4", "0.05", codes::kDailyCap, false, "0.12"},
      {"at the day's last second", kMidnight + kDay - 1, 0, "4", "0.05", codes::kDailyCap, false, "0.12"},
      {"a red packet that day", kMidnight + kDay - 1, 0, "2", "0", 0, true, "0.27"},
      {"another player that day", kMidnight + 3 * kHour, 1, "4", "0.05", 0, true, "0.05"},
      {"the next server day", kMidnight + kDay, 0, "4", "0.05", 0, true, "0.32"},
      // 00:00 in UTC is 08:00 on the server's clock: still the same server day.
      {"past midnight in UTC", kMidnight + kDay + 8 * kHour, 0, "4", "0.05", codes::kDailyCap, false, "0.32"},
      {"the day after, up to the bound", kMidnight + 2 * kDay, 0, "4", "9", 0, true, "2.32"},
  };
  for (const Step& s : steps) {
    server_->SetTime(s.at);
    const int caller = s.user == 0 ? user : other;
    const auto reward = Reward(caller, s.type, s.money);
    if (s.code == 0) {
      ASSERT_TRUE(reward.success) << s.name << ": " << reward.message;
      EXPECT_EQ(reward.data->isValid, s.credited) << s.name;
      EXPECT_EQ(reward.data->user_info.money.ToString(), s.balance) << s.name;
    } else {
      EXPECT_FALSE(reward.success) << s.name;
      EXPECT_TRUE(reward.message.starts_with(Code(s.code))) << s.name << ": " << reward.message;
    }
    // Read back separately, because a refused call returns no user record to compare; this proves
    // that the refusal changed nothing.
    EXPECT_EQ(UserRecord(caller).money.ToString(), s.balance) << s.name;
    EXPECT_EQ(UserRecord(caller).total_money.ToString(), s.balance) << s.name;
  }
}

TEST_F(ServerCalls, APayoutNeedsABindingATierTheBalanceAndItsCaps) {
  const int user = NewUser("device-a");
  std::string error;
  ASSERT_TRUE(server_->SetPiggyBankBound(D("20"), error)) << error;
  // One collection supplies the whole starting balance, which is why the bound is raised to 20
  // first; a lower one would cut 8.45 down.
  ASSERT_TRUE(Reward(user, "4", "8.45").data->isValid);

  struct Step {
    const char* name;
    std::int64_t at;
    const char* amount;
    int code;  // 0: paid or queued
    const char* balance;
  };
  const Step steps[] = {
      {"not bound", kMidnight + kHour, "0.3", codes::kNotBound, "8.45"},
  };
  // Runs apart from the other steps because it must come before the Bind call below; once the user
  // is bound this refusal cannot be provoked.
  for (const Step& s : steps) {
    server_->SetTime(s.at);
    const auto payout = Withdraw(user, s.amount);
    EXPECT_FALSE(payout.success) << s.name;
    EXPECT_TRUE(payout.message.starts_with(Code(s.code))) << s.name << ": " << payout.message;
  }
  ASSERT_TRUE(Bind("device-a", "a").success);

  // Balance: 8.45 − 0.3 = 8.15, − 1 = 7.15, − 1 = 6.15, − 1 = 5.15, − 5 = 0.15. The times isolate
  // each reason: the second 0.30 comes two days later, so the tier's total count stops it and not
  // its daily cap, and the last 5 comes on a new day so that the balance is what fails.
  const Step bound[] = {
      {"no such tier", kMidnight + kHour, "0.5", codes::kNoSuchTier, "8.45"},
      {"finer than a coupon", kMidnight + kHour, "0.300001", codes::kBadAmount, "8.45"},
      {"0.3 is the tier 0.30", kMidnight + kHour, "0.3", 0, "8.15"},
      {"the newcomer tier once in all", kMidnight + 2 * kDay, "0.30", codes::kTierUsedUp, "8.15"},
      {"1 yuan", kMidnight + 2 * kHour, "1", 0, "7.15"},
      {"1 yuan again", kMidnight + 3 * kHour, "1.00", 0, "6.15"},
      {"1 yuan a third time that day", kMidnight + kDay - 1, "1", codes::kDailyCap, "6.15"},
      {"1 yuan the next server day", kMidnight + kDay, "1", 0, "5.15"},
      {"5 yuan, reviewed", kMidnight + kDay + kHour, "5", 0, "0.15"},
      {"5 yuan without the balance", kMidnight + 2 * kDay, "5", codes::kLowBalance, "0.15"},
  };
  for (const Step& s : bound) {
    server_->SetTime(s.at);
    const auto payout = Withdraw(user, s.amount);
    if (s.code == 0) {
      ASSERT_TRUE(payout.success) << s.name << ": " << payout.message;
      EXPECT_EQ(payout.data->effect, 1) << s.name;
      EXPECT_GT(payout.data->create_id, 0) << s.name;
      EXPECT_EQ(payout.data->t, s.at) << s.name;
      EXPECT_EQ(payout.data->user_info.money.ToString(), s.balance) << s.name;
    } else {
      EXPECT_FALSE(payout.success) << s.name;
      EXPECT_TRUE(payout.message.starts_with(Code(s.code))) << s.name << ": " << payout.message;
    }
    // Checked after refusals too, which must not touch the balance. A payout waiting for review is
    // deducted at once, just like one that is paid.
    EXPECT_EQ(UserRecord(user).money.ToString(), s.balance) << s.name;
  }
  EXPECT_EQ(UserRecord(user).total_money.ToString(), "8.45");  // payouts leave the total earned

  const auto list = List(user);
  // Five steps were accepted: 0.30, three times 1, and 5. The refused ones leave no entry.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].withdraw_value.ToString(), "5");  // newest first
  EXPECT_EQ(list[0].status, 1);                       // autoPay 1: waiting for review
  EXPECT_EQ(list[0].current_value.ToString(), "0.15");
  EXPECT_EQ(list[1].withdraw_value.ToString(), "1");
  EXPECT_EQ(list[1].status, 2);
  // The client asked for 0.3; the stored amount is the ladder's 0.30.
  EXPECT_EQ(list[4].withdraw_value.ToString(), "0.30");  // the tier's own text, as the client keys it
  EXPECT_EQ(list[4].status, 2);
  EXPECT_EQ(list[4].created_at, kMidnight + kHour);
  EXPECT_EQ(list[4].uid, user);
  EXPECT_TRUE(List(NewUser("device-b")).empty());

  WithDrawRequest otherOpenid;
  otherOpenid.user_id = user;
  otherOpenid.app_id = kAppId;
  // 0.15 is no tier of the ladder, but the answer is still the openid mismatch, so that check
  // comes before the tier lookup.
  otherOpenid.withdraw_value = D("0.15");
  otherOpenid.openid = "wx-someone-else";
  const auto mismatch = Post<WithDrawResponse>(CommPaths::URL_WD_CACHE, otherOpenid);
  EXPECT_TRUE(mismatch.message.starts_with(Code(codes::kOpenidMismatch))) << mismatch.message;
}

// Starts from a balance of 1 (2 earned, 1 paid out) and a total of 2, plus a binding, saved data
// and a cache table, so that a partial reset and a whole one leave visibly different remains.
TEST_F(ServerCalls, AResetZeroesTheNamedBalancesOrTheWholeAccount) {
  const int user = NewUser("device-a");
  ASSERT_TRUE(Reward(user, "4", "2").data->isValid);
  ASSERT_TRUE(Bind("device-a", "a").success);
  ASSERT_TRUE(Withdraw(user, "1").success);
  SaveData(user, "user_info", "{}");
  SaveCache(user, "table0", 0, "{}");

  // A missing field list means the whole account, while an empty list means nothing at all; the
  // two must not be confused. `user` is captured by reference and stays fixed throughout.
  auto reset = [&](std::optional<std::vector<std::string>> fields, std::string device = "device-a") {
    return Post<ResetUserResponse>(CommPaths::URL_RESETUSER, ResetUserRequest{user, kAppId, device, fields});
  };
  // One unknown name refuses the whole list: `money` is valid here, but the balance check below
  // shows it was not zeroed.
  const auto unknown = reset(std::vector<std::string>{"money", "openid"});
  EXPECT_TRUE(unknown.message.starts_with(Code(codes::kUnknownField))) << unknown.message;
  const auto otherDevice = reset(std::nullopt, "device-b");
  EXPECT_TRUE(otherDevice.message.starts_with(Code(codes::kDeviceMismatch))) << otherDevice.message;
  EXPECT_EQ(UserRecord(user).money.ToString(), "1");  // refusals change nothing

  const auto none = reset(std::vector<std::string>{});
  ASSERT_TRUE(none.success) << none.message;
  EXPECT_EQ(none.data->effect, 0);

  const auto balances = reset(std::vector<std::string>{"money", "coin"});
  ASSERT_TRUE(balances.success) << balances.message;
  EXPECT_EQ(balances.data->effect, 1);
  CommLoginResponse record = UserRecord(user);
  EXPECT_EQ(record.money.ToString(), "0");
  EXPECT_EQ(record.total_money.ToString(), "2");  // not named: kept
  EXPECT_EQ(record.openid, OpenId("a"));
  EXPECT_EQ(GetData(user, {"user_info"}).size(), 1u);

  server_->SetTime(kMidnight + kDay);  // the bank pays out once a server day
  ASSERT_TRUE(Reward(user, "4", "3").data->isValid);
  // Before this call the user has 3 in money and 5 in total, and is still bound, so each zero or
  // empty value checked below is a real change.
  const auto whole = reset(std::nullopt);
  ASSERT_TRUE(whole.success) << whole.message;
  EXPECT_EQ(whole.data->effect, 1);
  record = UserRecord(user);
  EXPECT_EQ(record.money.ToString(), "0");
  EXPECT_EQ(record.total_money.ToString(), "0");
  EXPECT_EQ(record.openid, "");
  EXPECT_TRUE(GetData(user, {"user_info"}).empty());
  EXPECT_TRUE(GetCache(user, "table0").empty());
  EXPECT_EQ(List(user).size(), 1u);  // the payout stays on record
  // The id survives the reset, but the next login counts as a registration again, and just once:
  // the login after it returns 0.
  const auto again = Login("device-a");
  EXPECT_EQ(again.data->ID, user);
  EXPECT_EQ(again.data->is_register, 1);  // a new user's first login
  EXPECT_EQ(Login("device-a").data->is_register, 0);
}

// Every call that names a user.
const std::string_view kUserPaths[] = {
    CommPaths::URL_UPDATE_USER,   CommPaths::URL_USER_DATA,      CommPaths::URL_GET_USER_DATA,
    CommPaths::URL_USER_CACHE,    CommPaths::URL_GET_USER_CACHE, CommPaths::URL_RESETUSER,
    CommPaths::URL_WD_CACHE,      CommPaths::URL_WD_LIST,        CommPaths::URL_CHECK_AD,
    CommPaths::URL_SERVER_REWARD,
};
// A request any of them reads (each skips the keys it does not have), of a user who does not exist.
constexpr const char* kNobodysRequest =
    R"({"user_id":999,"app_id":72,"uniq_id":"i","type":"2","withdraw_value":1,"key":["k"],"table_name":"t"})";

// Sends five kinds of bad body to each of the ten user calls, 50 requests in all. No user is
// created in this test, so a well-formed request for user 999 must end as an unknown user, which
// shows that the body was read correctly up to that point.
TEST_F(ServerCalls, BadRequestsToEveryCallGetAnErrorEnvelopeAndAreLogged) {
  const auto sealed = [](const std::string& text, const candrel::CipherKeys& keys) {
    return AesCbcUtil::Encrypt(text, keys).text;
  };
  for (std::string_view path : kUserPaths) {
    struct Case {
      const char* name;
      std::string body;
      int code;
    };
    const Case cases[] = {
        {"not Base64", "%%%", codes::kBadRequest},
        {"another key", sealed(kNobodysRequest, kOtherKey), codes::kBadRequest},
        {"not JSON", sealed("{user_id:", kKeys), codes::kBadRequest},
        {"not the record", sealed(R"({"user_id":"many"})", kKeys), codes::kBadRequest},
        {"unknown user", sealed(kNobodysRequest, kKeys), codes::kUnknownUser},
    };
    for (const Case& c : cases) {
      const auto before = log_.Entries().size();
      engine::HttpResponse answer = Raw(engine::HttpMethod::Post, path, c.body, client_->getHeaders());
      // Reading as text hands over the decrypted envelope unparsed, so the code can be compared as
      // a number instead of being picked out of a failure message.
      auto read = candrel::ReadCommAnswer<std::string>({answer.status, answer.body}, kKeys);
      ASSERT_EQ(answer.status, 200) << path << ", " << c.name;
      ASSERT_TRUE(read.success) << path << ", " << c.name;  // a text result: the envelope itself
      candrel::BaseModel<engine::JsonValue> envelope;
      std::string error;
      ASSERT_TRUE(engine::FromJsonText(*read.data, envelope, error)) << error;
      EXPECT_EQ(envelope.code, c.code) << path << ", " << c.name;
      EXPECT_FALSE(envelope.message.empty()) << path << ", " << c.name;
      EXPECT_GT(log_.Entries().size(), before) << path << ", " << c.name;
    }
  }
  EXPECT_TRUE(server_->IsRunning());
}

TEST_F(ServerCalls, TheControlEndpointIsOffUnlessSwitchedOn) {
  const auto control = [&](const char* command, const char* body) {
    // Control commands are sent as plain JSON without headers: no encryption and no application
    // id, unlike the game's calls.
    return Raw(engine::HttpMethod::Post, std::string("/_control/") + command, body, {});
  };
  // Off by default: the path looks unknown, and the time call below confirms that the command had
  // no effect.
  EXPECT_EQ(control("time", R"({"now": 100})").status, 404);
  EXPECT_EQ(Get<ServerTimeResponse>(CommPaths::URL_SERVER).data->servertime, kNoon);

  StartServer(":memory:", [this](GameServerSettings& s) {
    // Needed again because StartServer begins from the baseline settings, which point at the
    // shipped documents.
    s.configFolder = configs_.path();
    s.control = true;
  });
  EXPECT_EQ(control("time", R"({"now": 1234})").status, 200);
  EXPECT_EQ(Get<ServerTimeResponse>(CommPaths::URL_SERVER).data->servertime, 1234);

  EXPECT_EQ(control("rewards", R"({"ad": 0.07, "piggy_max": 3})").status, 200);
  EXPECT_EQ(server_->Rewards().adReward.ToString(), "0.07");
  EXPECT_EQ(server_->Rewards().piggyBankMax.ToString(), "3");
  EXPECT_EQ(control("rewards", R"({"ad": 0.000001})").status, 400);
  EXPECT_EQ(control("rewards", R"({"ad": "x"})").status, 400);
  EXPECT_EQ(server_->Rewards().adReward.ToString(), "0.07");  // a refused command changes nothing

  const int user = NewUser("device-a");
  EXPECT_EQ(control("device", R"({"device_type": 1})").status, 200);
  // UserRecord sends an update, and it is this update that copies the new verdict to the user.
  EXPECT_EQ(UserRecord(user).device_type, 1);
  EXPECT_EQ(control("device", "{}").status, 400);

  EXPECT_EQ(control("fault", R"({"path": "en/get/servertime", "kind": "status", "status": 503})").status,
            200);
  EXPECT_EQ(Get<ServerTimeResponse>(CommPaths::URL_SERVER).message, "网络错误");
  EXPECT_EQ(control("fault", R"({"path": "en/get/servertime", "kind": "error", "code": 7, "message": "停"})")
                .status,
            200);
  EXPECT_EQ(Get<ServerTimeResponse>(CommPaths::URL_SERVER).message, "停");
  EXPECT_EQ(control("fault", R"({"path": "en/get/servertime", "kind": "sideways"})").status, 400);
  // An empty path with kind `none` lifts the fault set above on the time call, as the next request
  // shows.
  EXPECT_EQ(control("fault", R"({"path": "", "kind": "none"})").status, 200);
  EXPECT_TRUE(Get<ServerTimeResponse>(CommPaths::URL_SERVER).success);
  EXPECT_EQ(control("random_faults", R"({"rate": 1.5})").status, 400);
  EXPECT_EQ(control("random_faults", R"({"rate": 1, "seed": 3, "max_delay_ms": 0})").status, 200);
  // Which fault is drawn does not matter: failures carry a message and a delayed but whole answer
  // says "success", so the text is non-empty either way.
  EXPECT_FALSE(Get<ServerTimeResponse>(CommPaths::URL_SERVER).message.empty());
  EXPECT_EQ(control("random_faults", R"({"rate": 0})").status, 200);
  EXPECT_TRUE(Get<ServerTimeResponse>(CommPaths::URL_SERVER).success);
  EXPECT_EQ(control("time", "not json").status, 400);
}

TEST_F(ServerCalls, AServerWithoutItsConfigurationDoesNotStart) {
  for (const char* broken : {"", "{\"withdrawlist\": [{\"amount\": 0.00001}]}", "{\"withdrawlist\": 3}"}) {
    testsupport::TempDir folder;
    // The other document is copied intact, so newvalue.json is the one possible cause of the
    // refusal, and the error has to name it.
    std::filesystem::copy_file(configs_.path() / "commonconfig.json", folder.path() / "commonconfig.json");
    // An empty text writes no file, which is the missing-ladder case. The others are an amount
    // finer than a coupon and a ladder that is not a list.
    if (*broken != '\0') std::ofstream(folder.path() / "newvalue.json") << broken;
    GameServerSettings settings = Settings(":memory:", log_);
    settings.configFolder = folder.path();
    // A server of its own, separate from the fixture's, which keeps running. It is declared after
    // `folder`, so it is destroyed before the directory is removed.
    GameServer server(std::move(settings));
    std::string error;
    EXPECT_FALSE(server.Start(error)) << broken;
    EXPECT_NE(error.find("newvalue.json"), std::string::npos) << error;
    EXPECT_FALSE(server.IsRunning());
  }
}

}  // namespace
