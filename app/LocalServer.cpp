#include "app/LocalServer.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"
#include "economy/Config.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/CurlHttpClient.h"

namespace candrel {

namespace {

using Clock = std::chrono::steady_clock;

/// Polls `http` until `done` says so; false when nothing is left in flight first, or when
/// `timeoutSeconds` of wall time pass.
bool PollUntil(platform::CurlHttpClient& http, const std::function<bool()>& done, double timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!done()) {
    if (http.PendingCount() == 0 || Clock::now() >= deadline) return false;
    http.Wait(10);
    http.Poll();
  }
  return true;
}

}  // namespace

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
  if (server_) server_->Stop();
}

bool LocalServer::StartLocalServer(const LocalServerSettings& settings, std::string& error) {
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
    std::filesystem::create_directories(settings.database.parent_path(), ec);
  }
  auto server = std::make_unique<devserver::GameServer>(std::move(s));
  if (settings.fixedTime) server->SetTime(settings.fixedTime);
  if (!server->Start(error)) {
    error = "the local game server did not start: " + error;
    return false;
  }
  // For whoever runs the game and reviews payouts; on the terminal only, never in the game's log or
  // its analytics.
  std::fprintf(stderr, "candrel (local server): operator page %s\n", server->OperatorUrl().c_str());
  server_ = std::move(server);
  return true;
}

std::optional<LocalServer::Money> LocalServer::MoneyOf(int appId, std::int64_t userId) const {
  if (!server_) return std::nullopt;
  const std::optional<devserver::StoredUser> user = server_->FindUser(appId, userId);
  if (!user) return std::nullopt;
  return Money{user->moneyCoupons, user->totalMoneyCoupons};
}

void LocalServer::StopRandomFaults() {
  if (server_) server_->SetRandomFaults({});
}

std::string LocalServer::LocalServerUrl() const {
  return server_ ? server_->BaseUrl() : std::string();
}

void LocalServer::Drain(engine::Engine& engine, platform::CurlHttpClient& http, double timeoutSeconds) {
  const UserNetData& data = UserNetData::Instance();
  const auto idle = [&] {
    return !data.IsUploading(Config::USER_INFO) && !data.IsUploading(Config::USER_TABLE0) &&
           !data.IsUploading(Config::USER_TABLE21);
  };
  PollUntil(http, idle, timeoutSeconds);
  engine.prefs().Save();
}

}  // namespace candrel
