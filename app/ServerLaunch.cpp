/*
 * Starts an in-process game server and brings the game's data in from whichever server it is
 * given. StartLocalServer keeps the running server, whose URL can then be passed to Connect.
 * Connect works in three stages: login, leftover uploads, then four reads issued together. Answers
 * arrive in callbacks that set flags, and PollUntil drives the HTTP client until a stage's flags
 * are set. Drain waits the same way for uploads, then saves the preferences.
 */
#include "app/ServerLaunch.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"

namespace candrel {

namespace {

using Clock = std::chrono::steady_clock;

/// Polls `http` until `done` says so; false when nothing is left in flight first, or when
/// `timeoutSeconds` of wall time pass.
bool PollUntil(platform::CurlHttpClient& http, const std::function<bool()>& done, double timeoutSeconds) {
  // The condition is tested before the in-flight count and the deadline, so an answer delivered by
  // the last Poll still counts as success even when it leaves nothing pending or comes in late.
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!done()) {
    if (http.PendingCount() == 0 || Clock::now() >= deadline) return false;
    http.Wait(10);
    http.Poll();
  }
  return true;
}

}  // namespace

ServerLaunch::ServerLaunch() = default;

ServerLaunch::~ServerLaunch() {
  if (server_) server_->Stop();
}

bool ServerLaunch::StartLocalServer(const LocalServerSettings& settings, std::string& error) {
  devserver::GameServerSettings s;
  s.database = settings.database.empty() ? std::string(":memory:") : settings.database.string();
  s.configFolder = settings.dataFolder / "server";
  if (!devserver::LoadServerKeys(s.configFolder / "keys.json", s.keys, error)) return false;
  s.randomFaults.rate = settings.faultRate;
  s.randomFaults.seed = settings.faultSeed;
  // The game's own server says only what went wrong; its routine traffic would drown the game's log.
  s.log = [](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Info)
      std::fprintf(stderr, "candrel (local server): %.*s\n", static_cast<int>(text.size()), text.data());
  };
  if (!settings.database.empty()) {
    std::error_code ec;
    // Passing ec keeps a failure here from throwing; an unusable database is left for Start to
    // report.
    std::filesystem::create_directories(settings.database.parent_path(), ec);
  }
  auto server = std::make_unique<devserver::GameServer>(std::move(s));
  // The clock is set before Start, so no request is served on any other time.
  if (settings.fixedTime) server->SetTime(settings.fixedTime);
  if (!server->Start(error)) {
    error = "the local game server did not start: " + error;
    return false;
  }
  // Reached only after a successful Start: when a first attempt fails, server_ stays null,
  // LocalServerUrl stays empty and the destructor has nothing to stop.
  server_ = std::move(server);
  return true;
}

std::string ServerLaunch::LocalServerUrl() const {
  return server_ ? server_->BaseUrl() : std::string();
}

bool ServerLaunch::Connect(platform::CurlHttpClient& http, const std::string& serverUrl, std::string& error,
                           double timeoutSeconds) {
  CommHttpManager& calls = CommHttpManager::Instance();
  const std::string where = "the game server at " + serverUrl;

  // The login names the user every later call is made for.
  std::optional<bool> loggedIn;
  std::string loginMessage;
  calls.login([&](bool success, const std::string& message, std::optional<CommLoginResponse> record) {
    // An empty loggedIn means no answer yet, false a failed login. Success without a record counts
    // as failed, so record holds a value where is_register is read.
    loggedIn = success && record.has_value();
    loginMessage = message;
    if (*loggedIn) DataManager::Instance().SetIsFirstLogin(record->is_register == 1);
  });
  // Each of the three waits gets the whole timeout: with the default 20 s, a slow server can hold
  // Connect for about 60 s.
  if (!PollUntil(
          http, [&] { return loggedIn.has_value(); }, timeoutSeconds) ||
      !*loggedIn) {
    error = "cannot log in to " + where + (loginMessage.empty() ? std::string() : ": " + loginMessage);
    return false;
  }

  // What the last run could not deliver goes first, so that the reads below include it.
  bool pendingSent = false;
  UserNetData::Instance().SendPendingUploads([&] { pendingSent = true; });
  if (!PollUntil(
          http, [&] { return pendingSent; }, timeoutSeconds)) {
    // Unanswered uploads stay queued and are retried while the game runs; the reads go ahead.
    engine::LogWarning("candrel: " + where + " did not answer the uploads of the last run");
  }

  // One flag per read, set only by that read's callback. The four reads are in flight together and
  // share a single wait, so their answers may come in any order.
  bool commonConfig = false, withdrawConfig = false, records = false, serverTime = false;
  calls.getConfig<CommConfigBean>(Config::COMMONCONFIG, [&](CommConfigBean config) {
    DataManager::Instance().SetCommConfig(std::move(config));
    commonConfig = true;
  });
  calls.getConfig<CommConfigWithDraw>(Config::NEW_WITHDRAW, [&](CommConfigWithDraw config) {
    DataManager::Instance().SetCommWDConfig(std::move(config));
    withdrawConfig = true;
  });
  UserNetData::Instance().ReadAll([&] { records = true; });
  calls.GetServerDate([&](const DateTime& time) {
    serverTime_ = time;
    serverTime = true;
  });
  const auto all = [&] { return commonConfig && withdrawConfig && records && serverTime; };
  if (!PollUntil(http, all, timeoutSeconds)) {
    // Names just the reads still open: with the withdraw configuration and the time missing, the
    // brackets hold "newvalue server time".
    error = where + " did not answer the start-up reads (" +
            std::string(!commonConfig ? "commonconfig " : "") + (!withdrawConfig ? "newvalue " : "") +
            (!records ? "saved progress " : "") + (!serverTime ? "server time" : "") + ")";
    return false;
  }
  return true;
}

void ServerLaunch::Drain(engine::Engine& engine, platform::CurlHttpClient& http, double timeoutSeconds) {
  const UserNetData& data = UserNetData::Instance();
  const auto idle = [&] {
    return !data.IsUploading(Config::USER_INFO) && !data.IsUploading(Config::USER_TABLE0) &&
           !data.IsUploading(Config::USER_TABLE21);
  };
  // The result is ignored on purpose: whether the uploads finished or time ran out, the
  // preferences are saved, and saving after the wait includes whatever the answers changed.
  PollUntil(http, idle, timeoutSeconds);
  engine.prefs().Save();
}

}  // namespace candrel
