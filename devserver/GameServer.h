#pragma once
// The local game server: HTTP on 127.0.0.1 (cpp-httplib) on threads of its own, so that the game's
// main thread never waits for it; SQLite storage; the client's wire format (Wire.h) and records.
// Start opens the database, binds and returns once the server accepts connections; Stop (and the
// destructor) cuts held-back answers short, lets the calls in progress finish and joins every thread.
// Start, Stop and the destructor belong to one thread (the owner's); the clock and fault setters may
// be called from any thread at any time. The calls run one at a time against the storage.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "devserver/Fault.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/Wire.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace candrel::devserver {

struct GameServerSettings {
  int port = 0;                       // 0: a free port, chosen when starting
  std::string database = ":memory:";  // a file, or ":memory:" for one that dies with the server
  ServerKeys keys;                    // the application keys and the IV
  ServerLogSink log;                  // null: stderr
};

class GameServer {
 public:
  explicit GameServer(GameServerSettings settings);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// Opens the storage and starts serving; false with `error` when the keys, the database or the
  /// port are unusable (nothing is left running then). Starting a running server does nothing.
  bool Start(std::string& error);
  /// Stops serving and closes the storage; the port is free once it returns. Harmless when stopped.
  void Stop();
  bool IsRunning() const;

  /// The port listened on while running (the chosen one when the settings said 0); 0 when stopped.
  int port() const;
  /// "http://127.0.0.1:<port>", the base URL a client joins the paths to.
  std::string BaseUrl() const;

  /// Fixes the server's clock at `unixSeconds`; nullopt returns it to the system clock.
  void SetTime(std::optional<std::int64_t> unixSeconds);
  std::int64_t Now() const;

  /// Sets the fault of the call at `path` (with or without its leading "/"), replacing any other;
  /// it applies to every answer of that call until cleared.
  void SetFault(std::string_view path, Fault fault);
  void ClearFault(std::string_view path);
  void ClearFaults();

 private:
  struct Call;
  static const Call* CallTable(std::size_t& count);
  void Route();
  void Serve(const Call& call, const httplib::Request& request, httplib::Response& response);
  std::optional<Fault> FaultOf(std::string_view path) const;
  std::int64_t NowLocked() const;
  // Waits for `delay` unless the server stops first.
  void Hold(std::chrono::milliseconds delay);

  GameServerSettings settings_;
  ServerLog log_;

  mutable std::mutex mutex_;  // guards the members below, and the storage while a call runs
  Storage storage_;
  std::optional<std::int64_t> fixedTime_;
  std::map<std::string, Fault, std::less<>> faults_;
  bool stopping_ = false;
  std::condition_variable stopped_;

  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
};

}  // namespace candrel::devserver
