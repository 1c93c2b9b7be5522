// The local server through the client's own stack: CommHttpClient over the libcurl adapter, against
// a GameServer on 127.0.0.1. Answers are awaited by running engine frames, waiting on curl's sockets
// between them; the frame bound turns a hang into a failure and is not part of any assertion.

#include "devserver/GameServer.h"

#include "DevServerFixture.h"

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

using namespace devservertest;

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
