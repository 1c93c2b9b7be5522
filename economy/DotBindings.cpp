/*
 * Carries the player's state into analytics and the attribution answer back into it. Two functions
 * are installed as callbacks: AddCommonProperties() reads DataManager, UserNetData and Config
 * afresh on each call, and ApplyAttributionAnswer() writes the status to DataManager, then reports
 * the install's source to analytics and the server. Starting the services is a separate step that
 * takes its ids from Config.
 */
#include "economy/DotBindings.h"

#include <algorithm>
#include <string>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "framework/util/TimeUtils.h"
#include "services/AfGet.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

engine::JsonValue Text(std::string text) {
  return engine::JsonValue::MakeString(std::move(text));
}

DateTime LocalTime(int unixSeconds, const engine::IDevice& device) {
  return FrameWork::TimeUtils::ToDateTime(static_cast<int32_t>(unixSeconds), device);
}

}  // namespace

void InstallDotBindings() {
  DotManager::Instance().SetCommonPropertiesSource(AddCommonProperties);
  AfGet::Instance().SetAnswerHandler(ApplyAttributionAnswer);
}

void StartDotServices() {
  const AnalyticsSettings& settings = Config::Instance().Settings().analytics;
  DotManager::Instance().Init(settings.project_id);
  AfGet::Instance().Start(settings.attribution_dev_key);
}

void AddCommonProperties(DotManager::CommonPropertiesWriter& p) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  DataManager& data = DataManager::Instance();
  const CommLoginResponse& user = data.UserInfo();
  DateTime::TextBuffer time;
  if (user.ID > 0) {
    p.Text("regtime", LocalTime(user.created_at, e->device()).WriteTo(time));
    p.Text("logintime", LocalTime(user.update_at, e->device()).WriteTo(time));
    p.Number("total_balance", RedpackAndMoney::GetRedPackByMoney(user.total_money));
    p.Number("current_balance", RedpackAndMoney::GetRedPackByMoney(user.money));
    // In yuan, unlike the two balances above, which are in coupons. A total of 12.5 with 10 left
    // gives 2.5; a balance above the total gives 0, not a negative amount.
    p.Number("cash_number", std::max(user.total_money - user.money, engine::Decimal(0)));
    p.Text("weixin_openId", user.openid);
    p.Text("weixin_unionId", user.unionid);
  }
  UserNetData& saved = UserNetData::Instance();
  p.Number("Total_withdraw", saved.userNetInfo().allmoney);
  p.Int("daily_rv", saved.userCache0().curRvCount);
  p.Int("history_rv", saved.userNetInfo().rvCount);
  const DateTime& last = data.GetLastTime();
  p.Text("latest_logintime", last.IsMinValue() ? std::string_view() : last.WriteTo(time));
  p.Int("total_logindays", data.GetLoginDyas());
  p.Int("CurrentLevel_number", data.CurrentLevel());
  p.Text("af_status", data.Organic());
  p.Text("user_test_group", Config::Instance().isABTest ? "A" : "B");
}

void ApplyAttributionAnswer(const AFModel& answer) {
  DataManager& data = DataManager::Instance();
  // Comes before the countdown, because SetCallBackCount() at 0 sends Organic() to the server and
  // would otherwise report the old status.
  data.SetOrganic(answer.af_status);
  data.SetCallBackCount(data.CallBackCount() - 1);

  engine::JsonValue once = engine::JsonValue::MakeObject();
  // Read back through Organic(), so an empty status is sent as "Organic".
  once.Set("af_status", Text(data.Organic()));
  once.Set("user_media_source",
           Text(answer.media_source.empty() ? std::string("未知") : answer.media_source));
  once.Set("campaign", Text(answer.campaign));
  once.Set("campaign_id", Text(answer.campaign_id));
  once.Set("af_adset", Text(answer.af_adset));
  once.Set("af_adset_id", Text(answer.af_adset_id));
  DotManager::Instance().UserSetOnce(once);

  UpdateUserRequest request;
  // This request goes out with each answer, whatever the countdown has reached, and sets just the
  // ad set id.
  request.af_adset_id = answer.af_adset_id;
  CommHttpManager::Instance().updateUserInfo(std::move(request));
}

}  // namespace candrel
