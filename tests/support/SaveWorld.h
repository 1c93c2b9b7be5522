#pragma once
// A headless engine with a CommHttpClient, and a small game server behind the fake HTTP client that
// answers the saved-data calls, the account reset and the user update through the real cipher and
// envelope. The server keeps the last text stored per key and table, as the real one does; a test
// can make it fail, refuse or hold its answers.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAttribution.h"
#include "server/records/ResetUser.h"
#include "server/records/UpdateUser.h"
#include "server/records/UserDataRecords.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "support/ProcessReset.h"
#include "support/Standins.h"

namespace testsupport {

inline const candrel::CipherKeys kSaveKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
inline const std::string kSaveBaseUrl = "https://game.example";

class SaveServer {
 public:
  enum class Mode { Answer, HttpError, Refuse, Hold };

  explicit SaveServer(engine::FakeHttpClient& http) : http_(http) {
    http_.SetHandler([this](const engine::HttpRequest& request) { return Receive(request); });
  }

  /// What the server holds: user data by key, cache tables by name (their text and hour).
  std::map<std::string, std::string> userData;
  std::map<std::string, std::string> tables;
  std::map<std::string, int> tableHours;
  /// Every request's path and, for saves, the key or table, in the order received ("en/user/cache table0").
  std::vector<std::string> received;
  std::vector<candrel::ResetUserRequest> resets;
  std::vector<candrel::UpdateUserRequest> updates;
  Mode mode = Mode::Answer;
  int resetEffect = 1;

  /// Answers the held requests, oldest first, as the server would have at once.
  void ReleaseHeld() {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) http_.Respond(h.id, Handle(h.path, h.body));
  }
  size_t HeldCount() const { return held_.size(); }
  /// Requests received for `path`.
  int Count(std::string_view path) const {
    int n = 0;
    for (const std::string& r : received) n += r.rfind(path, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  struct Held {
    engine::HttpRequestId id;
    std::string path;
    std::string body;
  };

  static engine::HttpResponse Envelope(const std::string& dataJson, int code = 0) {
    const std::string text = "{\"code\":" + std::to_string(code) + ",\"message\":\"" +
                             (code == 0 ? "ok" : "refused") + "\",\"data\":" + dataJson + "}";
    return engine::HttpResponse{200, candrel::AesCbcUtil::Encrypt(text, kSaveKeys).text, ""};
  }

  std::optional<engine::HttpResponse> Receive(const engine::HttpRequest& request) {
    const std::string path = request.url.substr(kSaveBaseUrl.size() + 1);
    const std::string body = candrel::AesCbcUtil::Decipher(request.body.value_or(""), kSaveKeys).text;
    std::string what = path;
    if (path == candrel::CommPaths::URL_USER_DATA) {
      candrel::UserDataSaveRequest r;
      std::string error;
      if (engine::FromJsonText(body, r, error) && !r.data.empty())
        what += " " + r.data[0].data_k.value_or("");
    } else if (path == candrel::CommPaths::URL_USER_CACHE) {
      candrel::CacheUserSaveRequest r;
      std::string error;
      if (engine::FromJsonText(body, r, error)) what += " " + r.table_name.value_or("");
    }
    received.push_back(what);
    switch (mode) {
      case Mode::HttpError:
        return engine::HttpResponse{500, "", ""};
      case Mode::Refuse:
        return Envelope("null", 10000001);
      case Mode::Hold: {
        // The request's id is the one the fake client gives next; Waiting() lists it after Start.
        held_.push_back({0, path, body});
        pendingIds_ = true;
        return std::nullopt;
      }
      case Mode::Answer:
        break;
    }
    return Handle(path, body);
  }

  engine::HttpResponse Handle(const std::string& path, const std::string& body) {
    using namespace candrel;
    std::string error;
    if (path == CommPaths::URL_USER_DATA) {
      UserDataSaveRequest r;
      if (!engine::FromJsonText(body, r, error)) return Envelope("null", 400);
      for (const UserData& d : r.data) userData[d.data_k.value_or("")] = d.data_v.value_or("");
      return Envelope("\"ok\"");
    }
    if (path == CommPaths::URL_USER_CACHE) {
      CacheUserSaveRequest r;
      if (!engine::FromJsonText(body, r, error) || r.data.empty() || r.data[0].data_k != "user")
        return Envelope("null", 400);
      tables[r.table_name.value_or("")] = r.data[0].data_v.value_or("");
      tableHours[r.table_name.value_or("")] = r.hour;
      return Envelope("\"ok\"");
    }
    if (path == CommPaths::URL_GET_USER_DATA) {
      UserDataGetRequest r;
      engine::FromJsonText(body, r, error);
      UserDataGetResponse answer;
      for (const std::string& key : r.key)
        if (userData.count(key)) answer.data.push_back({key, userData[key]});
      return Envelope(engine::ToJsonText(answer));
    }
    if (path == CommPaths::URL_GET_USER_CACHE) {
      CacheUserGetRequest r;
      engine::FromJsonText(body, r, error);
      CacheUserGetResponse answer;
      const std::string table = r.table_name.value_or("");
      if (tables.count(table)) answer.data.push_back({std::string("user"), tables[table]});
      return Envelope(engine::ToJsonText(answer));
    }
    if (path == CommPaths::URL_RESETUSER) {
      ResetUserRequest r;
      engine::FromJsonText(body, r, error);
      resets.push_back(r);
      return Envelope("{\"effect\":" + std::to_string(resetEffect) + "}");
    }
    if (path == CommPaths::URL_UPDATE_USER) {
      UpdateUserRequest r;
      engine::FromJsonText(body, r, error);
      updates.push_back(r);
      UpdateUserResponse answer;
      answer.user_info = DataManager::Instance().UserInfo();
      return Envelope(engine::ToJsonText(answer));
    }
    return engine::HttpResponse{404, "", ""};
  }

 public:
  /// Gives the held requests their fake-client ids (the handler runs inside Start, before the id is
  /// known to the test).
  void Bind() {
    if (!pendingIds_) return;
    std::vector<engine::HttpRequestId> waiting = http_.Waiting();
    for (size_t i = 0; i < held_.size() && i < waiting.size(); ++i) held_[i].id = waiting[i];
    pendingIds_ = false;
  }

 private:
  engine::FakeHttpClient& http_;
  std::vector<Held> held_;
  bool pendingIds_ = false;
};

/// One run of the game as far as saved data goes. `userData` keeps the saved preferences between
/// two worlds made on the same folder (a restart); empty keeps them in memory.
class SaveWorld {
 public:
  explicit SaveWorld(std::filesystem::path userData = {}) : engine_(Settings(userData)), server_(*http_) {
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(kSaveKeys), "");
    client_ = engine_.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();
    client_->SetConfig({kSaveBaseUrl, 72, "com.candrel.test"});
    engine_.Tick(0);
  }

  /// A user record with an id is stored, as after a login.
  void LogIn(int id = 1001) {
    candrel::CommLoginResponse user;
    user.ID = id;
    user.device_id = "fake-device-0001";
    candrel::DataManager::Instance().SetUserInfo(user);
  }
  /// Frames of 1/10 s (real time) for `seconds`; held requests get their ids as they arrive.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
      engine_.Tick(0.1f);
      server_.Bind();
    }
  }
  /// One frame without time passing.
  void Frame() {
    engine_.Tick(0);
    server_.Bind();
  }

  engine::Engine& engine() { return engine_; }
  SaveServer& server() { return server_; }
  engine::FakeHttpClient& http() { return *http_; }
  engine::RecordingAnalytics& analytics() { return *analytics_; }
  engine::RecordingAttribution& attribution() { return *attribution_; }

 private:
  engine::EngineSettings Settings(const std::filesystem::path& userData) {
    engine::EngineSettings s;
    s.userDataDir = userData;
    testsupport::Standins standins;
    standins.Install(s);
    http_ = standins.http;
    analytics_ = standins.analytics;
    attribution_ = standins.attribution;
    return s;
  }

  ProcessReset reset_;
  engine::FakeHttpClient* http_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::RecordingAttribution* attribution_ = nullptr;
  engine::Engine engine_;
  SaveServer server_;
  candrel::CommHttpClient* client_ = nullptr;
};

}  // namespace testsupport
