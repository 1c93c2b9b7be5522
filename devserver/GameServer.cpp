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
// with); a wrong "iv" header or an unreadable body is a sealed error envelope (HandleRequest); a
// status fault or an error-code fault replaces the call; the other faults spoil the answer of a call
// that ran.
//
// The control endpoint (settings.control) takes plain JSON bodies and answers plain JSON, from
// loopback peers only:
//   POST /_control/time     {"now": 1735056000}  or {"now": null} for the system clock
//   POST /_control/fault    {"path": "en/user/login", "kind": "status", "status": 500}; kinds: status,
//                           error (+ "code", "message"), plain_json, truncated, delayed (+ "delay_ms"),
//                           dropped, none (clears; with an empty path clears every fault)
//   POST /_control/random_faults  {"rate": 0.1, "seed": 7, "max_delay_ms": 1500}: every later answer
//                           without a fault of its own is spoiled with that chance; rate 0 stops
//   POST /_control/rewards  {"ad": 0.05, "red_packet": 0.1, "piggy_max": 20}, each optional, yuan
//   POST /_control/device   {"device_type": 1}
// A command answers 200 {"ok": true}, or 400 {"error": "..."} and changes nothing.
//
// The operator page (always served): GET /_operator/?token=T shows it; POST /_operator/approve and
// /_operator/reject with the form fields token=T&id=N review payout record N. Refused with 403 to a
// peer that is not on loopback, to a missing or wrong token, and to a form posted from a page of
// another origin (the Origin header a browser sends; clients without one still need the token).
// Every operator answer carries a content policy that loads nothing from anywhere.

#include "devserver/GameServer.h"

#include <httplib.h>

#include <exception>
#include <utility>

#include "devserver/ConfigDocuments.h"
#include "devserver/calls/RequestHandler.h"
#include "engine/data/JsonRecord.h"
#include "server/transport/CommPaths.h"

namespace candrel::devserver {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::size_t kMaxBody = 1 << 20;  // larger bodies are refused by httplib with 413
constexpr std::string_view kControlPrefix = "/_control/";

std::string_view WithoutLeadingSlash(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

// Cuts a Base64 text inside a group, so that what is left can never read as a whole, shorter message.
std::string Truncate(const std::string& text) {
  std::size_t keep = text.size() / 2;
  if (keep % 4 == 0 && keep > 0) --keep;
  return text.substr(0, keep);
}

struct TimeCommand {
  std::optional<std::int64_t> now;
};
ENGINE_JSON_RECORD(TimeCommand, now)

struct FaultCommand {
  std::string path;
  std::string kind;
  int status = 500;
  int code = 0;
  std::string message;
  std::int64_t delay_ms = 0;
};
ENGINE_JSON_RECORD(FaultCommand, path, kind, status, code, message, delay_ms)

struct RewardsCommand {
  std::optional<engine::Decimal> ad;
  std::optional<engine::Decimal> red_packet;
  std::optional<engine::Decimal> piggy_max;
};
ENGINE_JSON_RECORD(RewardsCommand, ad, red_packet, piggy_max)

struct RandomFaultsCommand {
  double rate = 0;
  std::uint64_t seed = 1;
  std::int64_t max_delay_ms = 1500;
};
ENGINE_JSON_RECORD(RandomFaultsCommand, rate, seed, max_delay_ms)

struct DeviceCommand {
  std::optional<int> device_type;
};
ENGINE_JSON_RECORD(DeviceCommand, device_type)

std::string ErrorJson(const std::string& error) {
  engine::JsonValue object = engine::JsonValue::MakeObject();
  object.Append("error", engine::JsonValue::MakeString(error));
  return engine::WriteJson(object);
}

// The fault a command names, or nullopt (with `error`, or with an empty error for "none").
std::optional<Fault> ToFault(const FaultCommand& command, std::string& error) {
  if (command.kind == "status") {
    if (command.status < 100 || command.status > 599) {
      error = "status takes 100 to 599";
      return std::nullopt;
    }
    return Fault::Status(command.status);
  }
  if (command.kind == "error") return Fault::Error(command.code, command.message);
  if (command.kind == "plain_json") return Fault::PlainJson();
  if (command.kind == "truncated") return Fault::Truncated();
  if (command.kind == "dropped") return Fault::Dropped();
  if (command.kind == "delayed") {
    if (command.delay_ms < 0 || command.delay_ms > 600'000) {
      error = "delay_ms takes 0 to 600000";
      return std::nullopt;
    }
    return Fault::Delayed(std::chrono::milliseconds(command.delay_ms));
  }
  if (command.kind != "none") error = "unknown fault kind";
  return std::nullopt;
}

}  // namespace

GameServer::GameServer(GameServerSettings settings)
    : settings_(std::move(settings)),
      log_(std::move(settings_.log)),
      wechat_(settings_.keys.wechatApps),
      rules_(settings_.rules),
      dice_(settings_.randomFaults) {}

GameServer::~GameServer() {
  Stop();
}

bool GameServer::Start(std::string& error) {
  if (IsRunning()) return true;
  if (std::string problem = settings_.keys.Problem(); !problem.empty()) {
    error = "the cipher settings are unusable: " + problem;
    return false;
  }
  if (settings_.configFolder.empty()) {
    error = "no configuration folder is set";
    return false;
  }
  ConfigDocuments configs;
  if (!LoadConfigDocuments(settings_.configFolder, configs, error)) return false;
  {
    std::string problem;
    if (!SetRewards(settings_.rules.rewards, problem)) {
      error = "the reward settings are unusable: " + problem;
      return false;
    }
  }
  {
    std::lock_guard lock(mutex_);
    if (!storage_.Open(settings_.database, error)) return false;
    configs_ = std::move(configs);
    stopping_ = false;
  }
  operatorToken_ = NewOperatorToken();
  if (operatorToken_.empty()) {
    error = "the system's random source gave no operator token";
    std::lock_guard lock(mutex_);
    storage_.Close();
    return false;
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
    operatorToken_.clear();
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
  log_.Info("listening on " + BaseUrl() + "; the operator page is " + BaseUrl() + std::string(kOperatorPath));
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
  operatorToken_.clear();
  std::lock_guard lock(mutex_);
  storage_.Close();
}

std::string GameServer::operatorToken() const {
  return operatorToken_;
}

std::string GameServer::OperatorUrl() const {
  if (!IsRunning()) return {};
  return BaseUrl() + std::string(kOperatorPath) + "?token=" + operatorToken_;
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

void GameServer::SetRandomFaults(const RandomFaultSettings& settings) {
  std::lock_guard lock(mutex_);
  dice_ = FaultDice(settings);
}

std::array<std::uint64_t, FaultDice::kKinds> GameServer::RandomFaultTally() const {
  std::lock_guard lock(mutex_);
  return dice_.Tally();
}

std::optional<Fault> GameServer::FaultOf(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (auto it = faults_.find(path); it != faults_.end()) return it->second;
  return dice_.Draw();
}

void GameServer::Hold(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

std::optional<StoredUser> GameServer::FindUser(int appId, std::int64_t userId) {
  std::lock_guard lock(mutex_);
  std::string error;
  std::optional<std::optional<StoredUser>> found = storage_.FindUser(appId, userId, error);
  if (!found) {
    log_.Error("reading user " + std::to_string(userId) + ": " + error);
    return std::nullopt;
  }
  return *found;
}

void GameServer::SetDeviceVerdict(int deviceType) {
  std::lock_guard lock(mutex_);
  rules_.deviceType = deviceType;
}

bool GameServer::SetRewards(const ServerRewards& rewards, std::string& error) {
  const std::pair<const char*, const engine::Decimal*> amounts[] = {
      {"ad", &rewards.adReward}, {"red_packet", &rewards.redPacket}, {"piggy_max", &rewards.piggyBankMax}};
  for (const auto& [name, amount] : amounts) {
    if (amount->IsNegative() || !ToCoupons(*amount)) {
      error = std::string(name) + " is not a whole, non-negative number of coupons";
      return false;
    }
  }
  std::lock_guard lock(mutex_);
  rules_.rewards = rewards;
  return true;
}

ServerRewards GameServer::Rewards() const {
  std::lock_guard lock(mutex_);
  return rules_.rewards;
}

bool GameServer::SetPiggyBankBound(const engine::Decimal& yuan, std::string& error) {
  ServerRewards rewards = Rewards();
  rewards.piggyBankMax = yuan;
  return SetRewards(rewards, error);
}

void GameServer::Route() {
  for (const ServedCall& call : ServedCalls()) {
    const std::string pattern = "/" + std::string(call.path);
    auto handler = [this, call](const httplib::Request& request, httplib::Response& response) {
      Serve(call.post, call.path, request, response);
    };
    if (call.post)
      http_->Post(pattern, handler);
    else
      http_->Get(pattern, handler);
  }
  RouteWeChat();
  RouteOperator();
  if (settings_.control) RouteControl();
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

void GameServer::RouteWeChat() {
  const auto answer = [](httplib::Response& response, const std::string& json) {
    response.set_content(json, "application/json");
  };
  // Logged by outcome only: the query holds the secret.
  const auto logged = [this](std::string_view step, const std::string& json) {
    if (json.find("\"errcode\"") != std::string::npos)
      log_.Warning("WeChat " + std::string(step) + " refused: " + json);
    else
      log_.Info("WeChat " + std::string(step) + " granted");
  };
  http_->Get("/" + std::string(kWeChatAuthorizePath),
             [this, answer, logged](const httplib::Request& request, httplib::Response& response) {
               const std::string json = wechat_.Authorize(request.get_param_value("appid"),
                                                          request.get_param_value("account"), Now());
               logged("authorize", json);
               answer(response, json);
             });
  http_->Get("/" + std::string(kWeChatTokenPath),
             [this, answer, logged](const httplib::Request& request, httplib::Response& response) {
               const std::string json = wechat_.AccessToken(
                   request.get_param_value("appid"), request.get_param_value("secret"),
                   request.get_param_value("code"), request.get_param_value("grant_type"), Now());
               logged("access token", json);
               answer(response, json);
             });
}

void GameServer::RouteControl() {
  for (const char* command : {"time", "fault", "random_faults", "rewards", "device"}) {
    const std::string pattern = std::string(kControlPrefix) + command;
    http_->Post(pattern, [this, command](const httplib::Request& request, httplib::Response& response) {
      std::string answer;
      if (request.remote_addr != kHost) {
        log_.Warning(std::string("control ") + command + ": refused to a peer that is not on loopback");
        response.status = 403;
        answer = ErrorJson("loopback only");
      } else {
        response.status = Control(command, request.body, answer);
      }
      response.set_content(answer, "application/json");
    });
  }
}

namespace {

void OperatorHeaders(httplib::Response& response) {
  response.set_header("Content-Security-Policy", OperatorContentPolicy());
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  // The page's address holds the token: it goes back to this server only. ("no-referrer" would make
  // the browser post its forms with "Origin: null", which the origin check refuses.)
  response.set_header("Referrer-Policy", "same-origin");
  response.set_header("Cache-Control", "no-store");
}

void OperatorRefusal(httplib::Response& response, int status, std::string_view why) {
  OperatorHeaders(response);
  response.status = status;
  response.set_content(RenderOperatorRefusal(why), "text/html; charset=utf-8");
}

// A record id as a form sends it: 1 to 18 digits.
std::optional<std::int64_t> RecordId(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace

void GameServer::RouteOperator() {
  // Loopback peers only, holding this run's token, and (when a browser says where the form was)
  // from a page of this server.
  const auto admitted = [this](const httplib::Request& request, httplib::Response& response,
                               const std::string& token) {
    if (request.remote_addr != kHost) {
      log_.Warning("operator page: refused to a peer that is not on loopback");
      OperatorRefusal(response, 403, "This page answers on loopback only.");
      return false;
    }
    if (request.has_header("Origin")) {
      const std::string origin = request.get_header_value("Origin");
      if (origin != BaseUrl() && origin != "http://localhost:" + std::to_string(port_)) {
        log_.Warning("operator page: refused a form posted from another origin");
        OperatorRefusal(response, 403, "Forms are taken from this server's own page only.");
        return false;
      }
    }
    if (!SameToken(token, operatorToken_)) {
      log_.Warning(std::string("operator page: refused, ") + (token.empty() ? "no token" : "a wrong token"));
      OperatorRefusal(response, 403, "This page needs the operator token printed when the server started.");
      return false;
    }
    return true;
  };
  const auto show = [this, admitted](const httplib::Request& request, httplib::Response& response) {
    if (admitted(request, response, request.get_param_value("token")))
      ShowOperatorPage(response, std::nullopt);
  };
  const std::string page(kOperatorPath);
  http_->Get(page, show);
  http_->Get(page.substr(0, page.size() - 1), show);
  for (const bool approve : {true, false}) {
    http_->Post(std::string(approve ? kOperatorApprovePath : kOperatorRejectPath),
                [this, admitted, approve](const httplib::Request& request, httplib::Response& response) {
                  // The form's fields only: a token in the address would end up in histories and logs.
                  httplib::Params form;
                  httplib::detail::parse_query_text(request.body, form);
                  const auto field = [&form](const char* name) {
                    auto it = form.find(name);
                    return it != form.end() ? it->second : std::string();
                  };
                  if (admitted(request, response, field("token")))
                    Review(approve, field("id"), request, response);
                });
  }
}

void GameServer::ShowOperatorPage(httplib::Response& response, const std::optional<OperatorNotice>& notice) {
  std::optional<OperatorOverview> view;
  std::int64_t now = 0;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    now = NowLocked();
    view = storage_.Overview(ServerDayStart(now, rules_.utcOffsetSeconds), kOperatorRows, error);
  }
  if (!view) {
    log_.Error("operator page: the storage failed: " + error);
    OperatorRefusal(response, 500, "The storage failed; see the server's log.");
    return;
  }
  OperatorHeaders(response);
  response.set_content(RenderOperatorPage(*view, operatorToken_, now, rules_.utcOffsetSeconds, notice),
                       "text/html; charset=utf-8");
}

void GameServer::Review(bool approve, const std::string& idField, const httplib::Request& request,
                        httplib::Response& response) {
  const std::string verb = approve ? "approve" : "reject";
  const std::optional<std::int64_t> id = RecordId(idField);
  if (!id) {
    response.status = 400;
    ShowOperatorPage(response, OperatorNotice{false, "No payout record was named."});
    return;
  }
  const std::string record = "payout record " + std::to_string(*id);
  std::optional<ReviewRefusal> outcome;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    outcome = storage_.Review(*id, approve ? ReviewAction::Approve : ReviewAction::Reject,
                              request.remote_addr, NowLocked(), error);
  }
  OperatorNotice notice;
  if (!outcome) {
    log_.Error("operator " + verb + " of " + record + ": the storage failed: " + error);
    OperatorRefusal(response, 500, "The storage failed; nothing was changed.");
    return;
  } else if (*outcome == ReviewRefusal::NoSuchRecord) {
    response.status = 404;
    notice = {false, "There is no " + record + "."};
  } else if (*outcome == ReviewRefusal::NotWaiting) {
    response.status = 409;
    notice = {false, "The " + record + " is not waiting for review; nothing was changed."};
  } else {
    notice = {true, approve ? "The " + record + " is approved and marked paid."
                            : "The " + record + " is rejected; its amount is back in the balance."};
  }
  if (!notice.ok)
    log_.Warning("operator " + verb + " of " + record + " refused");
  else
    log_.Info("operator " + verb + " of " + record + " from " + request.remote_addr);
  ShowOperatorPage(response, notice);
}

int GameServer::Control(std::string_view command, std::string_view body, std::string& answer) {
  std::string error;
  const auto refuse = [&](const std::string& why) {
    log_.Warning("control " + std::string(command) + ": " + why);
    answer = ErrorJson(why);
    return 400;
  };
  if (command == "time") {
    TimeCommand read;
    if (!engine::FromJsonText(body, read, error)) return refuse(error);
    SetTime(read.now);
  } else if (command == "fault") {
    FaultCommand read;
    if (!engine::FromJsonText(body, read, error)) return refuse(error);
    std::optional<Fault> fault = ToFault(read, error);
    if (!error.empty()) return refuse(error);
    if (fault) {
      if (read.path.empty()) return refuse("a fault needs a path");
      SetFault(read.path, *fault);
    } else if (read.path.empty()) {
      ClearFaults();
    } else {
      ClearFault(read.path);
    }
  } else if (command == "random_faults") {
    RandomFaultsCommand read;
    if (!engine::FromJsonText(body, read, error)) return refuse(error);
    if (!(read.rate >= 0 && read.rate <= 1)) return refuse("rate takes 0 to 1");
    if (read.max_delay_ms < 0 || read.max_delay_ms > 600'000) return refuse("max_delay_ms takes 0 to 600000");
    SetRandomFaults({read.rate, read.seed, std::chrono::milliseconds(read.max_delay_ms)});
  } else if (command == "rewards") {
    RewardsCommand read;
    if (!engine::FromJsonText(body, read, error)) return refuse(error);
    ServerRewards rewards = Rewards();
    if (read.ad) rewards.adReward = *read.ad;
    if (read.red_packet) rewards.redPacket = *read.red_packet;
    if (read.piggy_max) rewards.piggyBankMax = *read.piggy_max;
    if (!SetRewards(rewards, error)) return refuse(error);
  } else if (command == "device") {
    DeviceCommand read;
    if (!engine::FromJsonText(body, read, error)) return refuse(error);
    if (!read.device_type) return refuse("device_type is needed");
    SetDeviceVerdict(*read.device_type);
  }
  log_.Info("control " + std::string(command) + " applied");
  answer = R"({"ok":true})";
  return 200;
}

void GameServer::Serve(bool post, std::string_view path, const httplib::Request& request,
                       httplib::Response& response) {
  const std::string what = request.method + " " + std::string(path);
  int appId = 0;
  const std::string appIdHeader = request.get_header_value("app_id");
  const std::string ivHeader = request.get_header_value("iv");
  const std::optional<Fault> fault = FaultOf(path);
  const auto faulty = [&](Fault::Kind kind) { return fault && fault->kind == kind; };
  // A known application's call may be replaced by a status or error-code fault.
  if (settings_.keys.For(appIdHeader, appId) && faulty(Fault::Kind::HttpStatus)) {
    log_.Info(what + ": fault, HTTP " + std::to_string(fault->status));
    response.status = fault->status;
    response.set_content("fault", "text/plain");
    return;
  }
  ServerAnswer answer;
  if (settings_.keys.For(appIdHeader, appId) && ivHeader == settings_.keys.iv &&
      faulty(Fault::Kind::ErrorCode)) {
    log_.Info(what + ": fault, code " + std::to_string(fault->code));
    answer.keys = settings_.keys.For(appIdHeader, appId);
    answer.envelope = Failure(fault->code, fault->message);
  } else {
    std::optional<std::string> en;
    if (request.has_param("en")) en = request.get_param_value("en");
    std::lock_guard lock(mutex_);
    ServerRequest incoming{post, path, appIdHeader, ivHeader, en, request.body};
    answer = HandleRequest(
        incoming, ServerState{settings_.keys, storage_, log_, rules_, configs_, NowLocked(), &wechat_});
  }
  if (answer.status != 200 || !answer.keys) {
    response.status = answer.status;
    response.set_content(answer.text, "text/plain");
    return;
  }
  const Envelope& envelope = answer.envelope;
  const CipherKeys& keys = *answer.keys;

  if (faulty(Fault::Kind::Delayed)) Hold(fault->delay);
  if (faulty(Fault::Kind::PlainJson)) {
    response.set_content(engine::ToJsonText(envelope), "application/json");
    return;
  }
  std::optional<std::string> sealed = SealEnvelope(envelope, keys);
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
