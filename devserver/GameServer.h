#pragma once
// The local game server: HTTP on 127.0.0.1 (cpp-httplib) on threads of its own, so that the game's
// main thread never waits for it; SQLite storage; the client's wire format (Wire.h) and records.
// Start opens the database, binds and returns once the server accepts connections; Stop (and the
// destructor) cuts held-back answers short, lets the calls in progress finish and joins every thread.
// Start, Stop and the destructor belong to one thread (the owner's); the clock, fault, reward and
// device verdict setters may be called from any thread at any time. The calls run one at a time
// against the storage (HandleRequest, calls/RequestHandler.h, is the road of each).
//
// Test controls: the C++ setters below, and, only when the settings switch it on, a plain-JSON HTTP
// endpoint on the same port for loopback peers (POST /_control/time, /_control/fault,
// /_control/rewards, /_control/device; see GameServer.cpp for the bodies).
//
// The operator's page (operator/OperatorPage.h) is served on the same port under /_operator/, to
// loopback peers holding the token made at each Start (operatorToken; OperatorUrl holds it).
//
// WeChat's side of a binding, as plain-JSON GETs (WeChatOAuth.h): connect/app/authorize?appid=&account=
// gives the code the WeChat app would hand the game, sns/oauth2/access_token exchanges it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "devserver/Fault.h"
#include "devserver/FaultDice.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/WeChatOAuth.h"
#include "devserver/Wire.h"
#include "devserver/calls/CallContext.h"
#include "devserver/operator/OperatorPage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace candrel::devserver {

struct GameServerSettings {
  int port = 0;                        // 0: a free port, chosen when starting
  std::string database = ":memory:";   // a file, or ":memory:" for one that dies with the server
  ServerKeys keys;                     // the application keys and the IV
  ServerLogSink log;                   // null: stderr
  std::filesystem::path configFolder;  // holds commonconfig.json and newvalue.json (ConfigDocuments.h)
  ServerRules rules;                   // reward amounts, device verdict, the server day's offset
  bool control = false;                // serve the /_control/ endpoint (tests, candrel-server --control)
  RandomFaultSettings randomFaults;    // soak runs: answers spoiled at random (rate 0: never)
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

  /// The operator's token of this run (made by Start); empty when stopped.
  std::string operatorToken() const;
  /// The operator page's address with the token: whoever starts the server shows it to the operator
  /// (never into logs that leave the machine). Empty when stopped.
  std::string OperatorUrl() const;

  /// Fixes the server's clock at `unixSeconds`; nullopt returns it to the system clock.
  void SetTime(std::optional<std::int64_t> unixSeconds);
  std::int64_t Now() const;

  /// Sets the fault of the call at `path` (with or without its leading "/"), replacing any other;
  /// it applies to every answer of that call until cleared.
  void SetFault(std::string_view path, Fault fault);
  void ClearFault(std::string_view path);
  void ClearFaults();
  /// Spoils answers at random from now on (a call's own fault, when set, comes first); rate 0 stops.
  void SetRandomFaults(const RandomFaultSettings& settings);
  /// How many random faults of each kind (in Fault::Kind order) have been served.
  std::array<std::uint64_t, FaultDice::kKinds> RandomFaultTally() const;

  /// Replaces the reward amounts; false with `error` (and nothing changed) when one is negative or
  /// not a whole number of coupons.
  bool SetRewards(const ServerRewards& rewards, std::string& error);
  ServerRewards Rewards() const;
  /// The piggy bank bound alone (see SetRewards).
  bool SetPiggyBankBound(const engine::Decimal& yuan, std::string& error);
  /// The device_type every later user update stores (0 genuine; others get no rewards).
  void SetDeviceVerdict(int deviceType);

  /// The stored record of user `userId` of application `appId`; none when there is no such user or
  /// the storage cannot say (logged). For the game's own checks at the end of a run.
  std::optional<StoredUser> FindUser(int appId, std::int64_t userId);

  /// The WeChat OAuth stand-in served on the same port (the applications of settings.keys).
  WeChatOAuth& wechat() { return wechat_; }

 private:
  void Route();
  void RouteControl();
  void RouteWeChat();
  void RouteOperator();
  // The operator page as it stands, with `notice` above it, into `response`.
  void ShowOperatorPage(httplib::Response& response, const std::optional<OperatorNotice>& notice);
  // Approves or rejects the record whose id a posted form's `idField` holds.
  void Review(bool approve, const std::string& idField, const httplib::Request& request,
              httplib::Response& response);
  void Serve(bool post, std::string_view path, const httplib::Request& request, httplib::Response& response);
  // One control command's plain JSON body; the answer's status and text.
  int Control(std::string_view command, std::string_view body, std::string& answer);
  // The fault set for `path`, else a random one (when random faults are on), else none.
  std::optional<Fault> FaultOf(std::string_view path);
  std::int64_t NowLocked() const;
  // Waits for `delay` unless the server stops first.
  void Hold(std::chrono::milliseconds delay);

  GameServerSettings settings_;
  ServerLog log_;
  WeChatOAuth wechat_;

  mutable std::mutex mutex_;  // guards the members below, and the storage while a call runs
  Storage storage_;
  std::optional<std::int64_t> fixedTime_;
  ServerRules rules_;
  ConfigDocuments configs_;
  std::map<std::string, Fault, std::less<>> faults_;
  FaultDice dice_;
  bool stopping_ = false;
  std::condition_variable stopped_;

  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
  std::string operatorToken_;  // written by Start and Stop only, while no request runs
};

}  // namespace candrel::devserver
