#pragma once
// The devserver tests' fixture: the client's own stack (CommHttpClient over the libcurl adapter)
// against a GameServer on 127.0.0.1 with the shipped configuration documents and a captured log.
// Answers are awaited by running engine frames, waiting on curl's sockets between them; the frame
// bound turns a hang into a failure and is not part of any assertion.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ServerTimeResponse.h"
#include "server/transport/CommAnswer.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "support/ProcessReset.h"
#include "support/TempDir.h"

namespace devservertest {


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

inline GameServerSettings Settings(std::string database, ServerLogCapture& log) {
  GameServerSettings settings;
  settings.database = std::move(database);
  settings.keys.iv = kKeys.iv;
  settings.keys.appKeys = {{kAppId, kKeys.key}, {66, "a5f0c9e2a7b3d814"}};
  settings.log = log.Sink();
  settings.configFolder = CANDREL_SOURCE_DIR "/data/server";
  return settings;
}

inline std::string LoginJson(const std::string& deviceId) {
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

  /// Starts a server on `database`; `edit` may change its settings first.
  template <class Edit>
  void StartServer(const std::string& database, Edit edit) {
    GameServerSettings settings = Settings(database, log_);
    edit(settings);
    server_ = std::make_unique<GameServer>(std::move(settings));
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    server_->SetTime(kNoon);
    client_->SetConfig({server_->BaseUrl(), kAppId, "com.candrel.test"});
  }
  void StartServer(const std::string& database) {
    StartServer(database, [](GameServerSettings&) {});
  }

  /// A POST of `record` to `path` through the client, awaited.
  template <class T, class Record>
  Outcome<T> Post(std::string_view path, const Record& record) {
    Outcome<T> outcome;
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

}  // namespace devservertest
