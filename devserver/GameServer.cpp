// Threads: cpp-httplib accepts on `thread_` and runs each request on a worker of its pool. A request
// reads the settings (fixed after construction) freely, takes `mutex_` for the fault, the clock and
// the storage, and holds it for the whole call, so calls are serialized against the one SQLite
// connection; a delay fault waits outside the lock, on `stopped_`, so that Stop cuts it short.
//
// Start binds on the calling thread (so a taken port is reported there), starts the accept loop on
// `thread_` and waits until httplib says it runs: httplib's stop() does nothing before that point, so
// without the wait a quick Stop could leave the loop running and the join hanging.
//
// The answer of every call: an unknown "app_id" is an HTTP 400 (there is no key to seal an envelope
// with); a wrong "iv" header or an unreadable body is a sealed error envelope; a status fault or an
// error-code fault replaces the call; the other faults spoil the answer of a call that ran.

#include "devserver/GameServer.h"

#include <httplib.h>

#include <exception>
#include <utility>

#include "devserver/UserCalls.h"
#include "server/records/CommLoginRequest.h"
#include "server/transport/CommPaths.h"

namespace candrel::devserver {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::size_t kMaxBody = 1 << 20;  // larger bodies are refused by httplib with 413

// What one call gets, under the server's lock.
struct CallInput {
  std::string_view what;  // "POST en/user/login", for the log
  std::string_view body;
  const CipherKeys& keys;
  int appId;
  std::int64_t now;
  Storage& storage;
  ServerLog& log;
};

std::string_view WithoutLeadingSlash(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

// The request record of a POST call, or the envelope that says it cannot be read.
template <class T>
std::optional<Envelope> Open(const CallInput& in, T& record) {
  std::string problem;
  if (OpenRequest(in.body, in.keys, record, problem)) return std::nullopt;
  in.log.Warning(std::string(in.what) + " (application " + std::to_string(in.appId) + "): " + problem);
  return Failure(ServerCodes::kBadRequest, "请求无法解析");
}

Envelope ServerTime(const CallInput& in) {
  return ServerTimeCall(in.now);
}

Envelope Login(const CallInput& in) {
  CommLoginRequest request;
  if (auto refused = Open(in, request)) return *refused;
  return LoginCall(request, in.appId, in.now, in.storage, in.log);
}

// Cuts a Base64 text inside a group, so that what is left can never read as a whole, shorter message.
std::string Truncate(const std::string& text) {
  std::size_t keep = text.size() / 2;
  if (keep % 4 == 0 && keep > 0) --keep;
  return text.substr(0, keep);
}

}  // namespace

struct GameServer::Call {
  std::string_view path;  // without the leading "/"
  bool post;
  Envelope (*run)(const CallInput& in);
};

const GameServer::Call* GameServer::CallTable(std::size_t& count) {
  static const Call kCalls[] = {
      {CommPaths::URL_SERVER, false, &ServerTime},
      {CommPaths::URL_LOGIN, true, &Login},
  };
  count = std::size(kCalls);
  return kCalls;
}

GameServer::GameServer(GameServerSettings settings)
    : settings_(std::move(settings)), log_(std::move(settings_.log)) {}

GameServer::~GameServer() {
  Stop();
}

bool GameServer::Start(std::string& error) {
  if (IsRunning()) return true;
  if (std::string problem = settings_.keys.Problem(); !problem.empty()) {
    error = "the cipher settings are unusable: " + problem;
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (!storage_.Open(settings_.database, error)) return false;
    stopping_ = false;
  }
  http_ = std::make_unique<httplib::Server>();
  http_->set_payload_max_length(kMaxBody);
  // One request per connection: httplib looks at stop() only between keep-alive waits (seconds
  // long), so an idle kept-alive connection would hold Stop up. Loopback connections cost nothing.
  http_->set_keep_alive_max_count(1);
  Route();
  const int port = settings_.port == 0 ? http_->bind_to_any_port(kHost) : settings_.port;
  if (port <= 0 || (settings_.port != 0 && !http_->bind_to_port(kHost, settings_.port))) {
    error = settings_.port == 0 ? "no free port on " + std::string(kHost)
                                : "port " + std::to_string(settings_.port) + " on " + kHost + " is taken";
    http_.reset();
    std::lock_guard lock(mutex_);
    storage_.Close();
    return false;
  }
  port_ = port;
  listenEnded_ = false;
  thread_ = std::thread([this, server = http_.get()] {
    server->listen_after_bind();
    listenEnded_ = true;
  });
  while (!http_->is_running() && !listenEnded_) std::this_thread::yield();
  if (listenEnded_) {
    error = "the server on " + BaseUrl() + " stopped as it started";
    Stop();
    return false;
  }
  log_.Info("listening on " + BaseUrl());
  return true;
}

void GameServer::Stop() {
  if (!http_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  http_->stop();
  if (thread_.joinable()) thread_.join();  // returns once httplib's workers are joined too
  http_.reset();
  port_ = 0;
  std::lock_guard lock(mutex_);
  storage_.Close();
}

bool GameServer::IsRunning() const {
  return http_ != nullptr;
}

int GameServer::port() const {
  return port_;
}

std::string GameServer::BaseUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port_);
}

void GameServer::SetTime(std::optional<std::int64_t> unixSeconds) {
  std::lock_guard lock(mutex_);
  fixedTime_ = unixSeconds;
}

std::int64_t GameServer::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

std::int64_t GameServer::NowLocked() const {
  if (fixedTime_) return *fixedTime_;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void GameServer::SetFault(std::string_view path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.insert_or_assign(std::string(WithoutLeadingSlash(path)), std::move(fault));
}

void GameServer::ClearFault(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (auto it = faults_.find(WithoutLeadingSlash(path)); it != faults_.end()) faults_.erase(it);
}

void GameServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> GameServer::FaultOf(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(path);
  return it != faults_.end() ? std::optional<Fault>(it->second) : std::nullopt;
}

void GameServer::Hold(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

void GameServer::Route() {
  std::size_t count = 0;
  const Call* calls = CallTable(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Call& call = calls[i];
    const std::string pattern = "/" + std::string(call.path);
    auto handler = [this, &call](const httplib::Request& request, httplib::Response& response) {
      Serve(call, request, response);
    };
    if (call.post)
      http_->Post(pattern, handler);
    else
      http_->Get(pattern, handler);
  }
  http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    if (response.status == 404) log_.Warning(request.method + " " + request.path + ": no such call");
  });
  http_->set_exception_handler(
      [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr thrown) {
        std::string what = "an unknown exception";
        try {
          if (thrown) std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        log_.Error(request.method + " " + request.path + " threw: " + what);
        response.status = 500;
        response.set_content("server failure", "text/plain");
      });
}

void GameServer::Serve(const Call& call, const httplib::Request& request, httplib::Response& response) {
  const std::string what = request.method + " " + std::string(call.path);
  int appId = 0;
  std::optional<CipherKeys> keys = settings_.keys.For(request.get_header_value("app_id"), appId);
  if (!keys) {
    log_.Warning(what + ": the app_id header names no known application");
    response.status = 400;
    response.set_content("unknown application", "text/plain");
    return;
  }
  const std::optional<Fault> fault = FaultOf(call.path);
  const auto faulty = [&](Fault::Kind kind) { return fault && fault->kind == kind; };
  if (faulty(Fault::Kind::HttpStatus)) {
    log_.Info(what + ": fault, HTTP " + std::to_string(fault->status));
    response.status = fault->status;
    response.set_content("fault", "text/plain");
    return;
  }

  Envelope envelope;
  if (request.get_header_value("iv") != settings_.keys.iv) {
    log_.Warning(what + " (application " + std::to_string(appId) + "): the iv header is not the server's");
    envelope = Failure(ServerCodes::kBadRequest, "请求无法解析");
  } else if (faulty(Fault::Kind::ErrorCode)) {
    log_.Info(what + ": fault, code " + std::to_string(fault->code));
    envelope = Failure(fault->code, fault->message);
  } else {
    std::lock_guard lock(mutex_);
    envelope = call.run(CallInput{what, request.body, *keys, appId, NowLocked(), storage_, log_});
  }

  if (faulty(Fault::Kind::Delayed)) Hold(fault->delay);
  if (faulty(Fault::Kind::PlainJson)) {
    response.set_content(engine::ToJsonText(envelope), "application/json");
    return;
  }
  std::optional<std::string> sealed = SealEnvelope(envelope, *keys);
  if (!sealed) {
    log_.Error(what + ": the answer cannot be encrypted");
    response.status = 500;
    response.set_content("server failure", "text/plain");
    return;
  }
  if (faulty(Fault::Kind::Truncated)) {
    response.set_content(Truncate(*sealed), "text/plain");
  } else if (faulty(Fault::Kind::Dropped)) {
    // httplib writes the head, then closes the connection when the provider gives up.
    response.set_content_provider(sealed->size(), "text/plain",
                                  [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  } else {
    response.set_content(std::move(*sealed), "text/plain");
  }
}

}  // namespace candrel::devserver
