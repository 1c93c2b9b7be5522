// The player state's counters, money and start-up bookkeeping, with the saved records behind them
// and a small game server (tests/support/SaveWorld.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/standins/FakeDevice.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/TimeUtils.h"
#include "support/LogCapture.h"
#include "support/SaveWorld.h"

namespace {

using candrel::Config;
using candrel::DataManager;
using candrel::RedpackAndMoney;
using candrel::UserNetData;
using engine::Decimal;
using testsupport::SaveWorld;

Decimal D(const char* text) {
  return *Decimal::Parse(text);
}

// Event names, in order, of both services: "tga:name" and "af:name".
std::vector<std::string> Events(SaveWorld& w) {
  std::vector<std::string> names;
  for (const auto& e : w.analytics().events.entries()) names.push_back("tga:" + e.name);
  for (const auto& e : w.attribution().events.entries()) names.push_back("af:" + e.name);
  return names;
}

std::vector<std::string> UserSets(SaveWorld& w) {
  std::vector<std::string> sets;
  for (const std::string& s : w.analytics().userSets.entries()) sets.push_back(s);
  return sets;
}

TEST(PlayerMoney, CouponsAndYuanConvertExactlyAndTheBalanceShowsTwoPlaces) {
  EXPECT_EQ(RedpackAndMoney::GetRedPackByMoney(D("1.234567")), D("12345.67"));
  EXPECT_EQ(RedpackAndMoney::GetMoneyByRedPack(D("12345.67")), D("1.234567"));
  EXPECT_EQ(RedpackAndMoney::GetMoneyByRedPack(1), D("0.0001"));
  struct Case {
    const char* money;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"1.234567", "1.23元"},          {"0.005", "0.01元"}, {"0.3", "0.30元"},
      {"1234567.899", "1234567.90元"}, {"0", "0.00元"},     {"-0.001", "0.00元"},
  };
  for (const Case& c : cases) EXPECT_EQ(RedpackAndMoney::MoneyText(D(c.money)), c.shown) << c.money;
}

TEST(PlayerMoney, TheBalanceComesFromTheUserRecordAndIsReportedInCoupons) {
  SaveWorld w;
  candrel::CommLoginResponse user;
  user.ID = 7;
  user.money = D("1.234567");
  DataManager::Instance().SetUserInfo(user);
  EXPECT_EQ(DataManager::Instance().CurMoneyText(), "1.23元");
  DataManager::Instance().SetCurMoney(D("0.3512"));
  EXPECT_EQ(DataManager::Instance().CurMoney(), D("0.3512"));
  EXPECT_EQ(UserSets(w), std::vector<std::string>{R"({"user_current_balance":3512.0000})"});
}

TEST(PlayerRecord, TheUserRecordComesFromTheDeviceCopyOrIsTheDefault) {
  {
    SaveWorld w;  // a device that never logged in
    const candrel::CommLoginResponse& user = DataManager::Instance().UserInfo();
    EXPECT_EQ(user.is_black, 1);
    EXPECT_EQ(user.ID, 0);
    EXPECT_TRUE(user.money.IsZero());
  }
  {
    SaveWorld w;
    testsupport::LogCapture log;
    candrel::ProfileManager::Instance()->SaveString(DataManager::KEY_COMM_USER_INFO, R"({"ID":"many")");
    EXPECT_EQ(DataManager::Instance().UserInfo().is_black, 1);
    EXPECT_TRUE(log.Contains("the saved user record does not read"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
  {
    SaveWorld w;
    candrel::CommLoginResponse user;
    user.ID = 88;
    user.money = D("2.50");
    user.thirdparty_token = "secret-token";
    DataManager::Instance().SetUserInfo(user);
    const std::string stored =
        candrel::ProfileManager::Instance()->GetString(DataManager::KEY_COMM_USER_INFO);
    EXPECT_EQ(stored.find("thirdparty_token"), std::string::npos);
    EXPECT_EQ(stored.find("secret-token"), std::string::npos);
    DataManager::DestroyInstance();  // the next run reads the copy
    EXPECT_EQ(DataManager::Instance().UserInfo().ID, 88);
    EXPECT_EQ(DataManager::Instance().UserInfo().money.ToString(), "2.50");
    EXPECT_EQ(DataManager::Instance().UserInfo().is_black, 0);
  }
}

TEST(PlayerLevel, TheLevelIsSavedAnnouncedAndReadFromTheSavedRecord) {
  SaveWorld w;
  w.LogIn();
  DataManager& data = DataManager::Instance();
  struct Listener : engine::Object, candrel::MsgAutoCancel {};
  Listener listener;
  std::vector<int> shown;
  candrel::MsgDispatcher::RegisterMsg(&listener, candrel::MsgNameDefine::MSG_SET_CURRENT_LEVEL,
                                      [&](const candrel::ParamList& p) {
                                        if (const int* l = candrel::MsgArg<int>(p, 0, "level"))
                                          shown.push_back(*l);
                                      });
  EXPECT_EQ(data.CurrentLevel(), 1);  // a new player
  data.SetCurrentLevel(2);
  data.SetCurrentLevel(2);
  data.SetCurrentLevel(1);  // the tutorial starts over
  w.Run(0.5);
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(UserSets(w), std::vector<std::string>{R"({"Maxlevel_number":2})"});
  EXPECT_EQ(w.server().userData.at("user_info").find(R"("curLevel":1)") != std::string::npos, true);

  // The start-up read brings the saved level.
  w.server().userData["user_info"] = R"({"curLevel":23})";
  UserNetData::Instance().ReadAll({});
  w.Run(0.5);
  EXPECT_EQ(data.CurrentLevel(), 23);
}

struct RvCase {
  int before;     // total before the video
  int loginDays;  // 0: the account's first day
  std::vector<std::string> events;
};

TEST(PlayerAdverts, EachVideoCountsTodayAndInTotalWithMilestoneEvents) {
  const std::vector<RvCase> cases = {
      {2, 0, {"tga:adRVshow_over3", "af:adRVshow_over3"}},
      {3, 0, {}},
      {4, 0, {"tga:adRVshow_over5", "tga:DNU_RV_over5", "af:adRVshow_over5", "af:DNU_RV_over5"}},
      {4, 1, {"tga:adRVshow_over5", "af:adRVshow_over5"}},
      {29, 0, {"tga:adRVshow_over30", "tga:DNU_RV_over30", "af:adRVshow_over30", "af:DNU_RV_over30"}},
      {30, 0, {}},
      {34, 0, {}},
  };
  for (const RvCase& c : cases) {
    SaveWorld w;
    w.LogIn();
    DataManager& data = DataManager::Instance();
    UserNetData::Instance().userNetInfo().rvCount = c.before;
    UserNetData::Instance().userCache0().curRvCount = 1;
    data.SetGetLoginDyas(c.loginDays);
    data.addRvCount();
    w.Run(0.5);
    EXPECT_EQ(Events(w), c.events) << c.before << " on day " << c.loginDays;
    EXPECT_EQ(data.getRvCount(), c.before + 1);
    EXPECT_EQ(data.getCurRvCount(), 2);
    EXPECT_NE(w.server().userData.at("user_info").find("\"rvCount\":" + std::to_string(c.before + 1)),
              std::string::npos);
    EXPECT_NE(w.server().tables.at("table0").find("\"curRvCount\":2"), std::string::npos);
  }
}

TEST(PlayerAdverts, TodaysCountFollowsTheDailyRecordWhenTheDayStartsAfresh) {
  SaveWorld w;
  DataManager& data = DataManager::Instance();
  data.addRvCount();
  data.addRvCount();
  UserNetData::Instance().SetUserCache0(std::nullopt);  // midnight
  data.addRvCount();
  EXPECT_EQ(data.getCurRvCount(), 1);
  EXPECT_EQ(data.getRvCount(), 3);
}

// A login at `login` of an account made at `created` (local readings of the UTC+8 fake device).
struct StartCase {
  const char* name;
  int createdYear, createdMonth, createdDay;
  int loginYear, loginMonth, loginDay;
  int openNumBefore;
  int expectedDays;
  bool expectedOpenPig;
  std::vector<std::string> events;
};

TEST(PlayerStartUp, TheLoginDaysDayTwoAndOpenCountTreatments) {
  const std::vector<StartCase> cases = {
      {"first day, first open", 2025, 12, 18, 2025, 12, 18, 0, 0, false, {}},
      {"second open on the first day", 2025, 12, 18, 2025, 12, 18, 1, 0, true, {}},
      {"day two", 2025, 12, 17, 2025, 12, 18, 0, 1, true, {"tga:day2open", "af:day2open"}},
      {"over the new year", 2025, 12, 31, 2026, 1, 1, 0, -364, false, {}},
      {"fifth open", 2025, 12, 1, 2025, 12, 18, 4, 17, false, {"af:sessions_5"}},
  };
  for (const StartCase& c : cases) {
    SaveWorld w;
    w.LogIn();
    const engine::IDevice& device = w.engine().device();
    const candrel::DateTime previous = candrel::FrameWork::TimeUtils::FromLocal(2025, 12, 1, 8, 0, 0, device);
    UserNetData::Instance().SaveUserInfo("lastTime", previous, false);
    UserNetData::Instance().userNetInfo().OpenNum = c.openNumBefore;
    candrel::CommLoginResponse login;
    login.ID = 1001;
    login.created_at = candrel::FrameWork::TimeUtils::ToInt(candrel::FrameWork::TimeUtils::FromLocal(
        c.createdYear, c.createdMonth, c.createdDay, 23, 30, 0, device));
    const candrel::DateTime loginAt =
        candrel::FrameWork::TimeUtils::FromLocal(c.loginYear, c.loginMonth, c.loginDay, 0, 15, 0, device);
    login.login_at = candrel::FrameWork::TimeUtils::ToInt(loginAt);

    DataManager& data = DataManager::Instance();
    data.SetStartDot(login);
    w.Run(0.5);
    EXPECT_EQ(data.GetLoginDyas(), c.expectedDays) << c.name;
    EXPECT_EQ(Config::Instance().isOpenPig, c.expectedOpenPig) << c.name;
    EXPECT_EQ(Events(w), c.events) << c.name;
    EXPECT_EQ(candrel::ProfileManager::Instance()->GetInt(DataManager::KEY_TWO_OPEN),
              c.expectedDays == 1 ? 1 : 0)
        << c.name;
    EXPECT_EQ(data.GetLastTime(), previous) << c.name;
    EXPECT_EQ(data.LastTime(), loginAt) << c.name;
    EXPECT_EQ(data.GetOpenNum(), c.openNumBefore + 1) << c.name;
    const std::string saved = w.server().userData.at("user_info");
    EXPECT_NE(saved.find("\"OpenNum\":" + std::to_string(c.openNumBefore + 1)), std::string::npos) << c.name;
    EXPECT_NE(saved.find("\"lastTime\":\"" + loginAt.ToString() + "\""), std::string::npos) << c.name;
    const std::vector<std::string> sets = UserSets(w);
    EXPECT_EQ(sets.front(), "{\"total_logindays\":" + std::to_string(c.expectedDays) + "}") << c.name;
    EXPECT_EQ(sets.back(), "{\"total_logintimes\":" + std::to_string(c.openNumBefore + 1) + "}") << c.name;
  }
}

TEST(PlayerStartUp, TheUserUpdateGoesOutWhenTheLastStartUpResultArrives) {
  SaveWorld w;
  w.LogIn();
  DataManager& data = DataManager::Instance();
  EXPECT_EQ(data.CallBackCount(), 2);
  EXPECT_EQ(data.Organic(), "Organic");
  data.SetCallBackCount(data.CallBackCount() - 1);  // the login
  w.Run(0.5);
  EXPECT_TRUE(w.server().updates.empty());
  data.SetOrganic("Non-Organic");
  data.SetCallBackCount(data.CallBackCount() - 1);  // the attribution answer
  w.Run(0.5);
  ASSERT_EQ(w.server().updates.size(), 1u);
  EXPECT_EQ(w.server().updates[0].af_status, "Non-Organic");
  EXPECT_EQ(w.server().updates[0].android_id, "android-headless");
  EXPECT_EQ(w.server().updates[0].user_id, 1001);
}

}  // namespace
