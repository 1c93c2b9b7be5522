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

std::string LocalTime(int unixSeconds, const engine::IDevice& device) {
  return FrameWork::TimeUtils::ToDateTime(static_cast<int32_t>(unixSeconds), device).ToString();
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

void AddCommonProperties(engine::JsonValue& p) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  DataManager& data = DataManager::Instance();
  const CommLoginResponse& user = data.UserInfo();
  if (user.ID > 0) {
    p.Set("regtime", Text(LocalTime(user.created_at, e->device())));
    p.Set("logintime", Text(LocalTime(user.update_at, e->device())));
    p.Set("total_balance",
          engine::JsonValue::MakeDecimal(RedpackAndMoney::GetRedPackByMoney(user.total_money)));
    p.Set("current_balance", engine::JsonValue::MakeDecimal(RedpackAndMoney::GetRedPackByMoney(user.money)));
    p.Set("cash_number",
          engine::JsonValue::MakeDecimal(std::max(user.total_money - user.money, engine::Decimal(0))));
    p.Set("weixin_openId", Text(user.openid));
    p.Set("weixin_unionId", Text(user.unionid));
  }
  UserNetData& saved = UserNetData::Instance();
  p.Set("Total_withdraw", engine::JsonValue::MakeDecimal(saved.userNetInfo().allmoney));
  p.Set("daily_rv", engine::JsonValue::MakeInt(saved.userCache0().curRvCount));
  p.Set("history_rv", engine::JsonValue::MakeInt(saved.userNetInfo().rvCount));
  const DateTime& last = data.GetLastTime();
  p.Set("latest_logintime", Text(last.IsMinValue() ? std::string() : last.ToString()));
  p.Set("total_logindays", engine::JsonValue::MakeInt(data.GetLoginDyas()));
  p.Set("CurrentLevel_number", engine::JsonValue::MakeInt(data.CurrentLevel()));
  p.Set("af_status", Text(data.Organic()));
  p.Set("user_test_group", Text(Config::Instance().isABTest ? "A" : "B"));
}

void ApplyAttributionAnswer(const AFModel& answer) {
  DataManager& data = DataManager::Instance();
  data.SetOrganic(answer.af_status);
  data.SetCallBackCount(data.CallBackCount() - 1);

  engine::JsonValue once = engine::JsonValue::MakeObject();
  once.Set("af_status", Text(data.Organic()));
  once.Set("user_media_source",
           Text(answer.media_source.empty() ? std::string("未知") : answer.media_source));
  once.Set("campaign", Text(answer.campaign));
  once.Set("campaign_id", Text(answer.campaign_id));
  once.Set("af_adset", Text(answer.af_adset));
  once.Set("af_adset_id", Text(answer.af_adset_id));
  DotManager::Instance().UserSetOnce(once);

  UpdateUserRequest request;
  request.af_adset_id = answer.af_adset_id;
  CommHttpManager::Instance().updateUserInfo(std::move(request));
}

}  // namespace candrel
