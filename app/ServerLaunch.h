#pragma once
// Until the game has its start-up sequence and loading panel, this is the one place where a launch
// meets its game server: the local server started in-process on a free port (unless the settings
// name another server), the login, the uploads the last run left unanswered, then the start-up
// reads (both configuration documents, the three saved records, the server's time). Connect waits
// for them without running game frames, so the board starts on the server's configuration and the
// player's saved level. At quit, Drain gives the uploads in flight a moment to be answered; what is
// still unanswered stays in the saved preferences and goes out first at the next launch.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/util/DateTime.h"

namespace engine {
class Engine;
}
namespace platform {
class CurlHttpClient;
}
namespace candrel::devserver {
class GameServer;
}

namespace candrel {

struct LocalServerSettings {
  std::filesystem::path dataFolder;  // the game's data folder: data/server holds the keys and documents
  std::filesystem::path database;    // empty: a database in memory, gone when the game ends
  /// Holds the server's clock at this Unix time (headless runs, whose device clock is not the wall's).
  std::optional<std::int64_t> fixedTime;
  /// Soak runs: the share (0 to 1) of answers the server spoils at random, and the dice's seed.
  double faultRate = 0;
  std::uint64_t faultSeed = 1;
};

class ServerLaunch {
 public:
  ServerLaunch();
  ~ServerLaunch();
  ServerLaunch(const ServerLaunch&) = delete;
  ServerLaunch& operator=(const ServerLaunch&) = delete;

  /// Starts the local game server; false with `error` when its keys, documents, database or port are
  /// unusable.
  bool StartLocalServer(const LocalServerSettings& settings, std::string& error);
  /// The local server's base URL; empty when none runs.
  std::string LocalServerUrl() const;

  /// Logs in, sends what the last run left unanswered and reads everything the game starts on,
  /// polling `http` until each has answered. False with `error` (naming `serverUrl`) when the login
  /// fails, a read goes unanswered or the server stays silent for `timeoutSeconds` of wall time.
  bool Connect(platform::CurlHttpClient& http, const std::string& serverUrl, std::string& error,
               double timeoutSeconds = 20);
  /// The server's time as read at connection (the device's, had the call failed).
  const DateTime& ServerTimeAtConnect() const { return serverTime_; }

  /// Polls `http` until no saved record is being uploaded, for at most `timeoutSeconds` of wall time.
  void Drain(engine::Engine& engine, platform::CurlHttpClient& http, double timeoutSeconds = 3);

 private:
  std::unique_ptr<devserver::GameServer> server_;
  DateTime serverTime_;
};

}  // namespace candrel
