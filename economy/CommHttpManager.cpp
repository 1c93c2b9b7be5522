/*
 * Sends the game's requests to the server and feeds the answers back into the game. A call fills a
 * request record from the stored user, the client's configuration and the device, then hands it to
 * the server client with a callback for the answer. The user record held by DataManager is the
 * shared state: answers that carry a new one replace it, and later requests take the user id and
 * openid from it, so a login has to succeed before the calls that name a user. Where the manager
 * has work of its own on an answer, that work is done even if the caller's owner is gone, and only
 * the caller's callback is held back.
 */
#include "economy/CommHttpManager.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "framework/tables/ErrorCodeTemplateMgr.h"
#include "framework/util/TimeUtils.h"
#include "framework/views/LogicTips.h"
#include "server/TimeUtils.h"
#include "server/records/CommConfigInfo.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/ServerTimeResponse.h"
#include "server/transport/CommPaths.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {

namespace {

CommHttpClient* Client() {
  return CommHttpClient::Instance();
}

// Without a server client nothing can be sent: the caller hears of it at once.
CommHttpClient* ClientFor(std::string_view call) {
  CommHttpClient* client = Client();
  if (client == nullptr)
    engine::LogError("CommHttpManager: no server client; " + std::string(call) + " is not sent");
  return client;
}

// Whether the caller's callback may still run: always without an owner, else while the owner lives.
// The manager's own work on an answer (the stored user record, analytics) does not wait for it.
class OwnerCheck {
 public:
  // `bound_` keeps "no owner given", where the callback may run, apart from "owner gone", where it
  // may not. The check is made when the request is sent, so the owner must be alive then; only its
  // LifeRef is kept, not the pointer.
  explicit OwnerCheck(const engine::Object* owner)
      : bound_(owner != nullptr), life_(owner != nullptr ? owner->Life() : engine::LifeRef()) {}
  bool Alive() const { return !bound_ || life_.Alive(); }

 private:
  bool bound_;
  engine::LifeRef life_;
};

int32_t NowSeconds() {
  return static_cast<int32_t>(TimeUtils::GetNowUnixTime());
}

engine::JsonValue Text(std::string_view text) {
  return engine::JsonValue::MakeString(std::string(text));
}

// The JSON writer does the quoting, so a value that contains a quote mark cannot break the event's
// text.
std::string Properties(std::initializer_list<std::pair<std::string_view, engine::JsonValue>> fields) {
  engine::JsonValue object = engine::JsonValue::MakeObject();
  for (const auto& [key, value] : fields) object.Set(std::string(key), value);
  return engine::WriteJson(object);
}

// The request of both logins: the device's id, version and country; user_id stays 0.
CommLoginRequest LoginRequest(int appId, int versionCode) {
  // `platform` is left to the caller, since it is what tells a login from a bind. Without an
  // engine the device id is empty, which the local server refuses.
  CommLoginRequest request;
  request.app_id = appId;
  request.app_version = std::to_string(versionCode);
  engine::Engine* e = engine::Engine::Current();
  request.device_id = e != nullptr ? e->device().DeviceId() : std::string();
  request.country = "cn";
  request.adid = "";
  return request;
}

// "Today" as the game knows it: the running clock's server time, else the device's.
DateTime Today() {
  if (const TimeManager* clock = TimeManager::Instance()) return clock->ServerTime();
  return TimeUtils::Now();
}

// Compares calendar dates, not a span of 24 hours: 23:59 and 00:01 two minutes later are different
// days.
bool SameLocalDay(int32_t unixSeconds, const DateTime& day, const engine::IDevice& device) {
  const DateTime at = FrameWork::TimeUtils::ToDateTime(unixSeconds, device);
  return at.Year() == day.Year() && at.Month() == day.Month() && at.Day() == day.Day();
}

// The toast of a refused or failed server reward: the error table's text for the message, if any.
void ShowRewardError(const std::string& message) {
  // A message without a row in the table leaves only the fixed prefix in the toast.
  const ErrorCodeTemplate* row = ErrorCodeTemplateMgr::Instance().FindErrorByMsg(message);
  LogicTips::AddTips("请求错误:" + (row != nullptr ? row->Content() : std::string()));
}

}  // namespace

const CommLoginResponse& CommHttpManager::UserInfo() const {
  return DataManager::Instance().UserInfo();
}

void CommHttpManager::SetUserInfo(CommLoginResponse info) {
  DataManager::Instance().SetUserInfo(std::move(info));
}

// Gives 0 without a client, which the local server reads in a body as an application id that was
// not sent.
int CommHttpManager::appId() const {
  const CommHttpClient* client = Client();
  return client != nullptr ? client->config().appId : 0;
}

// Dots are skipped and the digits run together: "1.10.4" goes through 1, 11, 110 to 1104. A text
// such as "v1.2", with no digit before its first other character, gives 0. So does a number beyond
// int; testing after each digit keeps the 64-bit sum from overflowing however long the text is.
int CommHttpManager::getVersionCode(std::string_view versionText) {
  // The digits up to the first character that is neither a digit nor a dot ("1.2.3-beta" → 123).
  int64_t code = 0;
  bool anyDigit = false;
  for (char c : versionText) {
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    code = code * 10 + (c - '0');
    if (code > std::numeric_limits<int>::max()) return 0;
    anyDigit = true;
  }
  return anyDigit ? static_cast<int>(code) : 0;
}

int CommHttpManager::getVersionCode() const {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? getVersionCode(e->device().AppVersion()) : 0;
}

// The user, application and version are overwritten here, so a caller fills in only what it wants
// to report. `action` runs only on success; a failed answer or a missing client ends without a
// word to the caller.
void CommHttpManager::updateUserInfo(UpdateUserRequest request,
                                     std::function<void(const CommLoginResponse&)> action,
                                     const engine::Object* owner) {
  request.user_id = UserInfo().ID;
  request.app_id = appId();
  request.app_version = std::to_string(getVersionCode());
  CommHttpClient* client = ClientFor("the user update");
  if (client == nullptr) return;
  client->POST<UpdateUserResponse>(
      CommPaths::URL_UPDATE_USER, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string&,
                                                              std::optional<UpdateUserResponse> data) {
        if (!success || !data) return;
        // The record is stored first because the callback is handed the stored one.
        Instance().SetUserInfo(std::move(data->user_info));
        if (action && check.Alive()) action(Instance().UserInfo());
      });
}

void CommHttpManager::login(LoginAction action, const engine::Object* owner) {
  CommLoginRequest request = LoginRequest(appId(), getVersionCode());
  request.platform = 0;
  CommHttpClient* client = ClientFor("the login");
  if (client == nullptr) {
    // Without a client the callback runs before login returns, so the caller must be ready for it
    // at the time of the call.
    if (action) action(false, std::string(CommMessages::kPostNetworkError), std::nullopt);
    return;
  }
  client->POST<CommLoginResponse>(
      CommPaths::URL_LOGIN, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string& message,
                                                              std::optional<CommLoginResponse> data) {
        if (success && data) {
          // Copied, not moved, because `data` still goes to the callback below. Storing first
          // means the callback already finds the new user in UserInfo.
          Instance().SetUserInfo(*data);
          DotManager::Instance().Login(std::to_string(data->ID));
        }
        if (action && check.Alive()) action(success, message, std::move(data));
      });
}

// Uses the login's path, with platform 1 making it a bind. The local server refuses it for a
// device that has not logged in before.
void CommHttpManager::bind(std::string_view token, std::string_view openId,
                           std::function<void(bool success, std::optional<CommLoginResponse> record)> action,
                           const engine::Object* owner) {
  CommLoginRequest request = LoginRequest(appId(), getVersionCode());
  request.platform = 1;
  request.token = std::string(token);
  request.openid = std::string(openId);
  request.name = "";
  request.avatar_url = "";
  CommHttpClient* client = ClientFor("the WeChat bind");
  if (client == nullptr) {
    if (action) action(false, std::nullopt);
    return;
  }
  client->POST<CommLoginResponse>(
      CommPaths::URL_LOGIN, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string&,
                                                              std::optional<CommLoginResponse> data) {
        if (success && data) {
          Instance().SetUserInfo(*data);
          // The request's own name is empty, so the property is taken from the name in the
          // server's answer.
          DotManager::Instance().UserSetOnce("weixin", Text(data->name));
        }
        if (action && check.Alive()) action(success, std::move(data));
      });
}

// The callback hears of success only. If the path cannot be built, the client is missing or the
// answer fails, it is not called, so the caller needs a default of its own.
void CommHttpManager::GetConfigText(std::string_view configKey,
                                    std::function<void(const std::string& value)> action,
                                    const engine::Object* owner) {
  // The key is joined in as it stands, so it must not contain an ampersand, which would start
  // another parameter.
  const std::string query = "key=" + std::string(configKey) + "&app_ver=" + std::to_string(getVersionCode()) +
                            "&app_id=" + std::to_string(appId());
  const std::optional<std::string> path = CommHttpClient::EncryptedQueryPath(CommPaths::URL_CONFIG, query);
  if (!path) return;  // logged by the client
  CommHttpClient* client = ClientFor("the configuration fetch");
  if (client == nullptr) return;
  client->GET<CommConfigInfo>(
      *path,
      [action = std::move(action)](bool success, const std::string&, std::optional<CommConfigInfo> data) {
        if (success && data && action) action(data->value);
      },
      true, true, owner);
}

// Without a usable value from getUdd, `did` stays unset, and the local server then leaves the
// stored one alone. `location` is copied into the callback because the caller's view may no longer
// be valid when the answer arrives.
void CommHttpManager::getDeviceInfo(std::string_view location) {
  UpdateUserRequest request;
  if (std::optional<std::string> udd = SdkManager::Instance().getUdd(); udd && !udd->empty()) {
    request.did = *udd;
    DotManager::Instance().UserSetOnce("user_Shumeng_DID", Text(*udd));
  }
  request.android_id = SdkManager::Instance().getAndroidId();
  updateUserInfo(std::move(request), [location = std::string(location)](const CommLoginResponse& record) {
    // device_type is the server's verdict: 0 turns isGiveRed on and reports 0, another value turns
    // it off and reports 1. When the update fails this does not run, and isGiveRed keeps its
    // earlier value.
    const bool genuine = record.device_type == 0;
    Config::Instance().isGiveRed = genuine;
    const int fake = genuine ? 0 : 1;
    DotManager::Instance().UserSetOnce("shumeng_xuni", engine::JsonValue::MakeInt(fake));
    DotManager::Instance().sendEvent(
        "shumeng_fake", DottingType::Tga,
        Properties({{"Fake_Result", engine::JsonValue::MakeInt(fake)}, {"Fake_Location", Text(location)}}));
  });
}

// A missing client or a failed answer falls back to the device's clock. The callback is not told
// which clock it got, so it must not take the time as confirmed by the server.
void CommHttpManager::GetServerDate(std::function<void(const DateTime& serverTime)> action,
                                    const engine::Object* owner) {
  CommHttpClient* client = ClientFor("the server time");
  if (client == nullptr) {
    if (action) action(TimeUtils::Now());
    return;
  }
  client->GET<ServerTimeResponse>(
      CommPaths::URL_SERVER,
      [action = std::move(action)](bool success, const std::string&, std::optional<ServerTimeResponse> data) {
        if (!action) return;
        engine::Engine* e = engine::Engine::Current();
        if (e == nullptr) return action(TimeUtils::Now());
        action(success && data ? TimeUtils::FromServerTime(data->servertime, e->device())
                               : TimeUtils::Now(e->device()));
      },
      true, true, owner);
}

void CommHttpManager::RequestWithDraw(const engine::Decimal& money, CommCallback<WithDrawResponse> action,
                                      const engine::Object* owner) {
  WithDrawRequest request;
  request.user_id = UserInfo().ID;
  request.app_id = appId();
  request.openid = UserInfo().openid;
  request.withdraw_value = money;
  request.wd_type = 1;
  request.t = NowSeconds();
  CommHttpClient* client = ClientFor("the payout request");
  if (client == nullptr) {
    if (action) action(false, std::string(CommMessages::kPostNetworkError), std::nullopt);
    return;
  }
  client->POST<WithDrawResponse>(
      CommPaths::URL_WD_CACHE, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string& message,
                                                              std::optional<WithDrawResponse> data) {
        // The record is copied out before `data` is moved into the callback, and stored only after
        // the callback has run. During the callback UserInfo therefore still holds the record from
        // before the payout, unlike in the login; the new one is in the callback's own argument.
        std::optional<CommLoginResponse> record;
        if (success && data) record = data->user_info;
        if (action && check.Alive()) action(success, message, std::move(data));
        if (record) Instance().SetUserInfo(std::move(*record));
      });
}

void CommHttpManager::GetWithDrawList(CommCallback<WithDrawListResponse> action,
                                      const engine::Object* owner) {
  WithDrawListRequest request;
  request.user_id = UserInfo().ID;
  request.app_id = appId();
  request.open_id = UserInfo().openid;
  CommHttpClient* client = ClientFor("the payout list");
  if (client == nullptr) {
    if (action) action(false, std::string(CommMessages::kPostNetworkError), std::nullopt);
    return;
  }
  client->POST<WithDrawListResponse>(
      CommPaths::URL_WD_LIST, engine::ToJsonText(request),
      [action = std::move(action)](bool success, const std::string& message,
                                   std::optional<WithDrawListResponse> data) {
        const auto& section = DataManager::Instance().CommConfig().Withdraw_New;
        engine::Engine* e = engine::Engine::Current();
        // With withdraw_refresh set, only payouts asked for today stay in the list, and null
        // entries are dropped with the rest. Without the setting, its section or an engine, the
        // list is passed on whole. The test uses created_at, so an old payout that changed today
        // is left out.
        if (data && data->GetUserWithdrawResp && section != nullptr && section->withdraw_refresh &&
            e != nullptr) {
          const DateTime today = Today();
          std::vector<std::optional<WithDrawResp>> kept;
          for (std::optional<WithDrawResp>& entry : *data->GetUserWithdrawResp)
            if (entry && SameLocalDay(entry->created_at, today, e->device()))
              kept.push_back(std::move(entry));
          // The kept entries were moved out of the old list, so it must be replaced before the
          // callback sees it.
          data->GetUserWithdrawResp = std::move(kept);
        }
        if (action) action(success, message, std::move(data));
      },
      true, true, owner);
}

// uuId and lastEcpm are read at the time of the call, so they must already be set for the advert
// being checked.
void CommHttpManager::checkAd(CommCallback<CheckAdInfo> action, int isMoney, const engine::Object* owner) {
  CheckAdRequest request;
  request.app_id = appId();
  request.user_id = UserInfo().ID;
  request.uniq_id = uuId;
  request.rv_value = lastEcpm;
  request.app_ver = getVersionCode();
  request.is_money = isMoney;
  request.t = NowSeconds();
  CommHttpClient* client = ClientFor("the advert check");
  if (client == nullptr) {
    if (action) action(false, std::string(CommMessages::kPostNetworkError), std::nullopt);
    return;
  }
  client->POST<CheckAdInfo>(
      CommPaths::URL_CHECK_AD, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string& message,
                                                              std::optional<CheckAdInfo> data) {
        // Only a valid check replaces the stored user. The callback also receives answers judged
        // invalid, so it has to look at isValid as well as `success`.
        if (success && data && data->isValid) {
          Instance().SetUserInfo(data->user_info);
          const std::string keyEvent = Instance().UserInfo().af_keyevent;
          // A value other than empty or DONE names an event still to be reported. It is sent both
          // as a property of af_keyevent and as an event under its own name, and DONE is then
          // written back to the server so that later records do not report it again.
          if (!keyEvent.empty() && keyEvent != "DONE") {
            DotManager& dot = DotManager::Instance();
            dot.sendEvent("af_keyevent", DottingType::None, Properties({{"af_keyevent", Text(keyEvent)}}));
            dot.sendEvent(keyEvent, DottingType::None);
            UpdateUserRequest done;
            done.af_keyevent = "DONE";
            Instance().updateUserInfo(std::move(done));
          }
        }
        if (action && check.Alive()) action(success, message, std::move(data));
      });
}

// Each way out without a reward shows a toast and hands the callback an empty optional. The toast
// does not depend on the owner, only the callback does.
void CommHttpManager::GetServerReward(std::string_view type, int id,
                                      std::function<void(std::optional<ServerRewardInfo> info)> action,
                                      const engine::Decimal& money, const engine::Object* owner) {
  ServerRewardRequest request;
  request.app_id = appId();
  request.user_id = UserInfo().ID;
  request.app_ver = getVersionCode();
  request.red_envelope_id = id;
  request.type = std::string(type);
  request.money = money;
  request.t = NowSeconds();
  CommHttpClient* client = ClientFor("the server reward");
  if (client == nullptr) {
    ShowRewardError(std::string(CommMessages::kPostNetworkError));
    if (action) action(std::nullopt);
    return;
  }
  client->POST<ServerRewardInfo>(
      CommPaths::URL_SERVER_REWARD, engine::ToJsonText(request),
      [action = std::move(action), check = OwnerCheck(owner)](bool success, const std::string& message,
                                                              std::optional<ServerRewardInfo> data) {
        if (!success || !data || !data->isValid) {
          ShowRewardError(message);
          if (action && check.Alive()) action(std::nullopt);
          return;
        }
        // The server has credited the amount: its user record is kept even if the amount cannot be
        // shown in coupons.
        Instance().SetUserInfo(data->user_info);
        // One yuan is 10000 coupons, and the product is taken in decimals: 0.3 gives exactly 3000.
        const engine::Decimal coupons = data->money * engine::Decimal(10000);
        std::int64_t whole = 0;
        // An amount too large even for 64 bits throws. Setting the maximum instead sends it into
        // the range test below, so both sizes of overflow end in the same refusal.
        try {
          whole = coupons.ToInt64();
        } catch (const std::overflow_error&) {
          whole = std::numeric_limits<std::int64_t>::max();
        }
        if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) {
          engine::LogError("CommHttpManager: the server reward " + data->money.ToString() +
                           " does not fit a coupon count");
          ShowRewardError(message);
          if (action && check.Alive()) action(std::nullopt);
          return;
        }
        // The range test above makes this cast exact. The field must be set before `data` is moved
        // into the callback, which reads the coupon count from it.
        data->red_envelope_val = static_cast<int>(whole);
        if (action && check.Alive()) action(std::move(data));
      });
}

}  // namespace candrel
