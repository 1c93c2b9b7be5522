#pragma once
// The game server's own call handling (the local server's HandleRequest) on an in-memory database,
// answering the engine's fake HTTP client: a dialog's tests meet the real server rules and cipher
// without sockets or threads. One device is logged in at the start. A test may hold the answers and
// release them later, and may spoil the answer of one call before the server handles it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/ConfigDocuments.h"
#include "devserver/Fault.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/Wire.h"
#include "devserver/calls/RequestHandler.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeHttpClient.h"
#include "server/transport/AesCbcUtil.h"

namespace testsupport {

class CallServer {
 public:
  static constexpr int kAppId = 72;
  static inline const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
  static inline const std::string kBaseUrl = "https://game.example";
  static constexpr std::int64_t kDefaultNow = 1'780'000'000;

  explicit CallServer(engine::FakeHttpClient& http, std::int64_t start = kDefaultNow)
      : now(start), http_(http) {
    keys_.iv = kKeys.iv;
    keys_.appKeys = {{kAppId, kKeys.key}};
    std::string error;
    EXPECT_TRUE(storage.Open(":memory:", error)) << error;
    auto login = storage.LoginDevice({kAppId, "fake-device-0001", "cn", "", "1.0.0"}, now, error);
    EXPECT_TRUE(login.has_value()) << error;
    if (login) userId = login->user.id;
    http_.SetHandler([this](const engine::HttpRequest& r) { return Receive(r); });
  }

  candrel::devserver::Storage storage;
  candrel::devserver::ServerRules rules;
  candrel::devserver::ConfigDocuments configs;
  /// Replaces the answer of the call at `faultPath` while set (a status, or an error envelope), before
  /// the server's own handling runs: nothing that call would do is done.
  std::optional<candrel::devserver::Fault> fault;
  std::string faultPath;
  std::int64_t now;
  std::int64_t userId = 0;
  bool hold = false;
  std::vector<std::string> paths;

  /// The user's balance in yuan as the server holds it.
  engine::Decimal Balance() {
    std::string error;
    auto user = storage.FindUser(kAppId, userId, error);
    return user && *user ? engine::Decimal::FromScaled((*user)->moneyCoupons, 4) : engine::Decimal(-1);
  }
  /// The record saved in the user's cache table `table` (a default one when none is saved).
  template <class Record>
  Record Cached(const std::string& table) {
    std::string error;
    Record record;
    auto cache = storage.GetCache(userId, table, error);
    if (cache && *cache && !(*cache)->entries.empty()) {
      EXPECT_TRUE(engine::FromJsonText((*cache)->entries[0].value, record, error)) << error;
    }
    return record;
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (const std::string& p : paths) n += p == path;
    return n;
  }
  /// The device's verdict says it is not genuine: the server refuses its rewards.
  bool RefuseDevice(std::string& error) {
    candrel::devserver::UserUpdate update;
    update.deviceType = 1;
    return storage.UpdateUser(userId, update, now, error);
  }
  /// Answers every held request, oldest first.
  void ReleaseHeld() {
    std::vector<engine::HttpRequestId> ids = http_.Waiting();
    std::vector<engine::HttpRequest> held = std::move(held_);
    held_.clear();
    for (size_t i = 0; i < held.size() && i < ids.size(); ++i) http_.Respond(ids[i], Answer(held[i]));
  }

 private:
  std::optional<engine::HttpResponse> Receive(const engine::HttpRequest& request) {
    paths.push_back(request.url.substr(kBaseUrl.size() + 1));
    if (hold) {
      held_.push_back(request);
      return std::nullopt;
    }
    return Answer(request);
  }
  engine::HttpResponse Answer(const engine::HttpRequest& request) {
    namespace dev = candrel::devserver;
    std::string appId, iv;
    for (const auto& h : request.headers) {
      if (h.name == "app_id") appId = h.value;
      if (h.name == "iv") iv = h.value;
    }
    const std::string path = request.url.substr(kBaseUrl.size() + 1);
    const std::string body = request.body.value_or("");  // the request below only views it
    dev::ServerRequest incoming{
        request.method == engine::HttpMethod::Post, path, appId, iv, std::nullopt, body};
    if (fault && path == faultPath) {
      if (fault->kind == dev::Fault::Kind::HttpStatus) return {fault->status, "", ""};
      return {200, dev::SealEnvelope(dev::Failure(fault->code, fault->message), kKeys).value_or(""), ""};
    }
    const dev::ServerAnswer answer =
        dev::HandleRequest(incoming, dev::ServerState{keys_, storage, log_, rules, configs, now, nullptr});
    if (answer.status != 200 || !answer.keys) return {answer.status, answer.text, ""};
    return {200, dev::SealEnvelope(answer.envelope, *answer.keys).value_or(""), ""};
  }

  engine::FakeHttpClient& http_;
  candrel::devserver::ServerKeys keys_;
  candrel::devserver::ServerLog log_{[](engine::LogLevel, std::string_view) {}};
  std::vector<engine::HttpRequest> held_;
};

}  // namespace testsupport
