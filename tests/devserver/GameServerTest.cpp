// The local server through the client's own stack: CommHttpClient over the libcurl adapter, against
// a GameServer on 127.0.0.1. Answers are awaited by running engine frames, waiting on curl's sockets
// between them; the frame bound turns a hang into a failure and is not part of any assertion.

#include "devserver/GameServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ServerTimeResponse.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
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

constexpr int kAppId = 72;
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
const candrel::CipherKeys kOtherKey{"0123456789abcdef", "1029384756473829"};
constexpr std::int64_t kNoon = 1735056000;
constexpr int kFrameBound = 3000;

// The server's log entries, from its threads.
class ServerLogCapture {
 public:
  candrel::devserver::ServerLogSink Sink() {
    return [this](engine::LogLevel, std::string_view text) {
      std::lock_guard lock(mutex_);
      entries_.emplace_back(text);
    };
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

GameServerSettings Settings(std::string database, ServerLogCapture& log) {
  GameServerSettings settings;
  settings.database = std::move(database);
  settings.keys.iv = kKeys.iv;
  settings.keys.appKeys = {{kAppId, kKeys.key}, {66, "a5f0c9e2a7b3d814"}};
  settings.log = log.Sink();
  settings.configFolder = CANDREL_SOURCE_DIR "/data/server";
  return settings;
}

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
  bool arrived = false;
  bool success = false;
  std::string message;
  std::optional<T> data;

  candrel::CommCallback<T> Callback() {
    return [this](bool ok, const std::string& text, std::optional<T> result) {
      arrived = true;
      success = ok;
      message = text;
      data = std::move(result);
    };
  }
};

class DevServer : public ::testing::Test {
 protected:
  DevServer() : engine_(EngineSettings()) {
    client_ = engine_.CreateNode("CommHttpClient")->AddComponent<CommHttpClient>();
  }
  void SetUp() override {
    ASSERT_EQ(AesCbcUtil::SetKeys(kKeys), "");
    StartServer(":memory:");
  }

  engine::EngineSettings EngineSettings() {
    engine::EngineSettings s;
    auto curl = std::make_unique<platform::CurlHttpClient>();
    curl_ = curl.get();
    s.http = std::move(curl);
    return s;
  }

  void StartServer(const std::string& database) {
    server_ = std::make_unique<GameServer>(Settings(database, log_));
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    server_->SetTime(kNoon);
    client_->SetConfig({server_->BaseUrl(), kAppId, "com.candrel.test"});
  }

  // Runs frames until `done` holds or the bound is reached.
  template <class Done>
  void RunUntil(Done done) {
    for (int frame = 0; frame < kFrameBound && !done(); ++frame) {
      curl_->Wait(10);
      engine_.Tick(1.0f / 60.0f);
    }
    ASSERT_TRUE(done()) << "no answer within " << kFrameBound << " frames";
  }

  template <class T>
  void Await(const Outcome<T>& outcome) {
    RunUntil([&] { return outcome.arrived; });
  }

  Outcome<CommLoginResponse> Login(const std::string& deviceId) {
    Outcome<CommLoginResponse> outcome;
    client_->POST<CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson(deviceId), outcome.Callback());
    Await(outcome);
    return outcome;
  }

  // A request with the client's headers and `body` as it is; the answer as it came.
  engine::HttpResponse Raw(engine::HttpMethod method, std::string_view path, std::optional<std::string> body,
                           std::vector<engine::HttpHeader> headers) {
    engine::HttpRequest request{method, client_->checkUrl(path), std::move(headers), std::move(body)};
    std::optional<engine::HttpResponse> answer;
    curl_->Start(std::move(request), [&](engine::HttpResponse& response) { answer = response; });
    RunUntil([&] { return answer.has_value(); });
    return answer.value_or(engine::HttpResponse{});
  }

  testsupport::ProcessReset reset_;
  ServerLogCapture log_;
  platform::CurlHttpClient* curl_ = nullptr;
  engine::Engine engine_;
  CommHttpClient* client_ = nullptr;
  std::unique_ptr<GameServer> server_;
};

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
  server_->ClearFaults();
  EXPECT_TRUE(Login("device-a").success);
}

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

TEST_F(DevServer, StoppingCutsAHeldAnswerShort) {
  server_->SetFault(CommPaths::URL_LOGIN, Fault::Delayed(std::chrono::hours(1)));
  Outcome<CommLoginResponse> login;
  client_->POST<CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson("device-a"), login.Callback());
  Outcome<ServerTimeResponse> time;
  client_->GET<ServerTimeResponse>(CommPaths::URL_SERVER, time.Callback());
  Await(time);
  server_->Stop();  // returns without waiting out the hour
  EXPECT_FALSE(server_->IsRunning());
  Await(login);  // the held answer, or a failure if the login had not reached the server yet
}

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
    headers[1].value = c.iv;
    const auto before = log_.Entries().size();
    engine::HttpResponse answer = Raw(engine::HttpMethod::Post, CommPaths::URL_LOGIN, c.body, headers);
    auto read = candrel::ReadCommAnswer<CommLoginResponse>({answer.status, answer.body}, kKeys);
    EXPECT_EQ(answer.status, 200) << c.name;
    EXPECT_FALSE(read.success) << c.name;
    EXPECT_TRUE(read.message.starts_with("1000000")) << c.name << ": " << read.message;
    const auto entries = log_.Entries();
    ASSERT_GT(entries.size(), before) << c.name;
    EXPECT_NE(entries.back().find(c.logged), std::string::npos) << c.name << ": " << entries.back();
    for (const std::string& entry : entries) {
      EXPECT_EQ(entry.find(kKeys.key), std::string::npos);
      EXPECT_EQ(entry.find(kKeys.iv), std::string::npos);
    }
  }
}

TEST_F(DevServer, UnknownApplicationsAndPathsAreHttpErrors) {
  std::vector<engine::HttpHeader> unknownApp = client_->getHeaders();
  unknownApp[4].value = "9";
  std::vector<engine::HttpHeader> noApp = client_->getHeaders();
  noApp.pop_back();
  EXPECT_EQ(Raw(engine::HttpMethod::Get, CommPaths::URL_SERVER, std::nullopt, unknownApp).status, 400);
  EXPECT_EQ(Raw(engine::HttpMethod::Get, CommPaths::URL_SERVER, std::nullopt, noApp).status, 400);
  EXPECT_EQ(Raw(engine::HttpMethod::Get, "en/no/such/call", std::nullopt, client_->getHeaders()).status, 404);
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
  server_->SetTime(kNoon + 3600);
  const auto again = Login("device-a");
  ASSERT_TRUE(first.success && again.success) << first.message << " " << again.message;
  EXPECT_EQ(first.data->is_register, 1);
  EXPECT_EQ(again.data->is_register, 0);
  EXPECT_EQ(again.data->ID, first.data->ID);
  EXPECT_EQ(again.data->created_at, kNoon);
}

}  // namespace
