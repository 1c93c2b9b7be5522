#pragma once
// The game server a launch talks to when the settings name none: the local server started in-process
// on a free port. At quit, Drain gives the uploads in flight a moment to be answered; what is still
// unanswered stays in the saved preferences and goes out first at the next launch.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  /// Starts the local game server; false with `error` when its keys, documents, database or port are
  /// unusable.
  bool StartLocalServer(const LocalServerSettings& settings, std::string& error);
  /// The local server's base URL; empty when none runs.
  std::string LocalServerUrl() const;

  /// What user `userId` of application `appId` has on the local server, in coupons: the balance and
  /// all that was ever credited; none without a local server or such a user.
  struct Money {
    std::int64_t balance = 0;
    std::int64_t earned = 0;
  };
  std::optional<Money> MoneyOf(int appId, std::int64_t userId) const;

  /// Stops the random faults the settings asked for (the faults set on single calls stay).
  void StopRandomFaults();

  /// Polls `http` until no saved record is being uploaded, for at most `timeoutSeconds` of wall time.
  static void Drain(engine::Engine& engine, platform::CurlHttpClient& http, double timeoutSeconds = 3);

 private:
  std::unique_ptr<devserver::GameServer> server_;
};

}  // namespace candrel
