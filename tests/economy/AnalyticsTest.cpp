// The analytics path: routing by DottingType, the common properties every analytics event carries
// (with and without a user record), user properties, first-time and revenue events, the attribution
// answer and what it changes, and the saved attribution history.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/DotBindings.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAttribution.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/TimeUtils.h"
#include "services/AfGet.h"
#include "services/DotManager.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"
#include "support/SaveWorld.h"

namespace {

using candrel::AfGet;
using candrel::DataManager;
using candrel::DotManager;
using candrel::DottingType;
using engine::Decimal;
using engine::JsonValue;
using testsupport::SaveWorld;

// Text that cannot be parsed is recorded as a failure together with the parser's message. The test
// goes on with the value as it stands, so lookups after it may fail too.
JsonValue Parse(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << text << ": " << error;
  return v;
}

// Gives a text as it is and anything else as JSON, so a missing key ("<missing>") differs from an
// empty text. The number 41 and the text "41" look alike here; a test that cares about the type
// has to ask IsString() itself.
std::string Member(const JsonValue& object, const char* key) {
  const JsonValue* v = object.Find(key);
  return v == nullptr ? std::string("<missing>") : v->IsString() ? v->Text() : engine::WriteJson(*v);
}

// Compares numbers by value and not by spelling. A missing or non-numeric member gives -999, which
// no test here expects, so it cannot pass for a real amount.
Decimal NumberOf(const JsonValue& object, const char* key) {
  const JsonValue* v = object.Find(key);
  return v != nullptr && v->AsDecimal() ? *v->AsDecimal() : Decimal(-999);
}

// Both services writing into one list, so the order across them shows.
struct Calls {
  std::vector<std::string> log;
};
// Keeps a reference to the shared list, so the Calls object has to outlive the engine that owns
// this service. Each entry joins the prefix, the event and the raw properties without a separator,
// as in tga:e{"level_ID":3}.
class OrderedAnalytics : public engine::RecordingAnalytics {
 public:
  explicit OrderedAnalytics(Calls& calls) : calls_(calls) {}
  void Track(std::string_view event, std::string_view properties) override {
    calls_.log.push_back("tga:" + std::string(event) + std::string(properties));
  }

 private:
  Calls& calls_;
};
// The attribution half, with the prefix "af:". Like the other one it overrides the call without
// passing it on to its base, so the test has to read the shared list and not the base's records.
class OrderedAttribution : public engine::RecordingAttribution {
 public:
  explicit OrderedAttribution(Calls& calls) : calls_(calls) {}
  void TrackEvent(std::string_view event, std::string_view properties) override {
    calls_.log.push_back("af:" + std::string(event) + std::string(properties));
  }

 private:
  Calls& calls_;
};

TEST(DotManagerRouting, EachTypeReachesItsServicesAttributionFirstWithTexts) {
  struct Case {
    DottingType type;
    const char* properties;
    std::vector<std::string> calls;
  };
  // None means both services, not neither, with attribution first. Attribution gets each value as
  // a text: 0.30 keeps its last zero, null becomes an empty text and a list becomes its JSON text.
  // Analytics gets the properties unchanged. The numbers 3 and -1, cast to the type, reach no
  // service.
  const std::vector<Case> cases = {
      {DottingType::Tga, R"({"level_ID":3})", {R"(tga:e{"level_ID":3})"}},
      {DottingType::Af, R"({"level_ID":3})", {R"(af:e{"level_ID":"3"})"}},
      {DottingType::None,
       R"({"n":0.30,"ok":true,"x":null,"list":[1,"a"]})",
       {R"(af:e{"n":"0.30","ok":"true","x":"","list":"[1,\"a\"]"})",
        R"(tga:e{"n":0.30,"ok":true,"x":null,"list":[1,"a"]})"}},
      {DottingType::None, "{}", {"af:e{}", "tga:e{}"}},
      {static_cast<DottingType>(3), R"({"a":1})", {}},
      {static_cast<DottingType>(-1), "{}", {}},
  };
  for (const Case& c : cases) {
    // Every case starts from a reset process and an engine of its own, because DotManager is a
    // singleton that outlives the pass. `calls` is declared before the engine, so it is still
    // there when the services are destroyed.
    testsupport::ProcessReset reset;
    Calls calls;
    engine::EngineSettings settings;
    settings.analytics = std::make_unique<OrderedAnalytics>(calls);
    settings.attribution = std::make_unique<OrderedAttribution>(calls);
    engine::Engine e(std::move(settings));
    DotManager::Instance().sendEvent("e", c.type, c.properties);
    EXPECT_EQ(calls.log, c.calls) << static_cast<int>(c.type) << " " << c.properties;
  }
}

TEST(DotManagerRouting, UnreadablePropertiesReachTheAttributionServiceAsAnEmptyObject) {
  testsupport::ProcessReset reset;
  testsupport::LogCapture log;
  engine::Engine e;
  // Broken properties do not cost the event: attribution still receives it once, with {} in their
  // place, and the problem goes to the log.
  DotManager::Instance().sendEvent("e", DottingType::None, "{broken");
  auto& attribution = static_cast<engine::RecordingAttribution&>(e.attribution());
  ASSERT_EQ(attribution.events.total(), 1u);
  EXPECT_EQ(attribution.events.entries().back().properties, "{}");
  EXPECT_TRUE(log.Contains("not JSON"));
}

class CommonProperties : public ::testing::Test {
 protected:
  // `w` is a member, so its engine already exists when this body installs the bindings and sets
  // the channel.
  CommonProperties() {
    candrel::InstallDotBindings();
    DotManager::Instance().SetChannel("huawei");
  }
  // The common properties handed to the analytics service with the last event.
  JsonValue SentWithEvent() {
    DotManager::Instance().sendEvent("probe", DottingType::Tga);
    EXPECT_EQ(w.analytics().events.entries().back().name, "probe");
    return Parse(w.analytics().superProperties);
  }

  SaveWorld w;
};

TEST_F(CommonProperties, BeforeLoginEventsCarryTheDeviceVersionChannelLevelAndAttribution) {
  // An empty result makes the device fingerprint call fail, which is the case the
  // event_Shumeng_DID check needs.
  static_cast<engine::RecordingNativeBridge&>(w.engine().nativeBridge()).udd = std::nullopt;
  const JsonValue p = SentWithEvent();
  EXPECT_EQ(Member(p, "distinct_id"), "recording-distinct-id");
  EXPECT_EQ(Member(p, "device_id"), "recording-device-id");
  EXPECT_EQ(Member(p, "app_version"), w.engine().device().AppVersion());
  EXPECT_EQ(Member(p, "os_version"), "Recording OS 1.0");
  EXPECT_EQ(Member(p, "channel"), "huawei");
  EXPECT_EQ(Member(p, "CurrentLevel_number"), std::to_string(DataManager::Instance().CurrentLevel()));
  // "unknow" is the literal text that is sent for a value not available yet, and it is compared
  // letter by letter.
  EXPECT_EQ(Member(p, "media_source"), "unknow") << "no attribution answer yet";
  EXPECT_EQ(Member(p, "event_Shumeng_DID"), "unknow") << "the fingerprint call failed";
  EXPECT_EQ(Member(p, "af_status"), "Organic");
  EXPECT_EQ(Member(p, "latest_logintime"), "unknow");
  EXPECT_EQ(Member(p, "user_test_group"), "A");
  // Without a user record these keys must be absent altogether, unlike latest_logintime, which is
  // present as "unknow". Find returning null tells the two apart.
  for (const char* fromTheRecord : {"regtime", "logintime", "total_balance", "current_balance", "cash_number",
                                    "weixin_openId", "weixin_unionId"})
    EXPECT_EQ(p.Find(fromTheRecord), nullptr) << fromTheRecord << " without a user record";
}

TEST_F(CommonProperties, WithAUserRecordTheBalancesAreCouponsAndCashNeverBelowZero) {
  struct Case {
    const char* total;
    const char* money;
    const char* cash;
  };
  // Cash is the total less the money still held, with 0 as its floor: 10.25 - 4 = 6.25, while 3.5
  // - 4 would be -0.5 and is sent as 0.
  const std::vector<Case> cases = {
      {"3.5", "4", "0"}, {"10.25", "4", "6.25"}, {"4", "4", "0"}, {"0", "0", "0"}};
  for (const Case& c : cases) {
    candrel::CommLoginResponse user;
    user.ID = 1001;
    user.created_at = 1'700'000'000;
    user.update_at = 1'700'086'400;
    user.total_money = *Decimal::Parse(c.total);
    user.money = *Decimal::Parse(c.money);
    user.openid = "";
    user.unionid = "union-7";
    DataManager::Instance().SetUserInfo(user);
    const JsonValue p = SentWithEvent();
    EXPECT_EQ(NumberOf(p, "cash_number"), *Decimal::Parse(c.cash)) << c.total << " − " << c.money;
    // Balances are sent in coupons, 10000 to one unit of money: a total of 10.25 becomes 102500
    // and money of 4 becomes 40000. cash_number above stays in money.
    EXPECT_EQ(NumberOf(p, "total_balance"), *Decimal::Parse(c.total) * 10000);
    EXPECT_EQ(NumberOf(p, "current_balance"), *Decimal::Parse(c.money) * 10000);
    // The record has an openid, but an empty one, and that is sent as "unknow" and not as an empty
    // text.
    EXPECT_EQ(Member(p, "weixin_openId"), "unknow");
    EXPECT_EQ(Member(p, "weixin_unionId"), "union-7");
    // The expected text is made by the same conversion with the same device, so the check does not
    // depend on one spelling of the date.
    EXPECT_EQ(
        Member(p, "regtime"),
        candrel::FrameWork::TimeUtils::ToDateTime(int32_t{1'700'000'000}, w.engine().device()).ToString());
    EXPECT_EQ(
        Member(p, "logintime"),
        candrel::FrameWork::TimeUtils::ToDateTime(int32_t{1'700'086'400}, w.engine().device()).ToString());
  }
}

TEST_F(CommonProperties, TheSavedRecordsCountersAndTestGroupAreReadAtEachEvent) {
  candrel::UserNetData& saved = candrel::UserNetData::Instance();
  // The amount is given as 12.30 and expected back with its last zero, so it has to stay a decimal
  // all the way and never pass through a floating-point number.
  saved.userNetInfo().allmoney = *Decimal::Parse("12.30");
  saved.userNetInfo().rvCount = 41;
  saved.userCache0().curRvCount = 6;
  // With isABTest off the group is "B". The "A" expected before login comes from the value the
  // flag starts with.
  candrel::Config::Instance().isABTest = false;
  JsonValue p = SentWithEvent();
  EXPECT_EQ(Member(p, "Total_withdraw"), "12.30");
  EXPECT_EQ(Member(p, "history_rv"), "41");
  EXPECT_EQ(Member(p, "daily_rv"), "6");
  EXPECT_EQ(Member(p, "user_test_group"), "B");
  // Nothing asks for a refresh between the change and the next event. The new count can only show
  // if sending an event reads the saved record again.
  saved.userCache0().curRvCount = 7;
  DataManager::Instance().SetOrganic("Non-organic");
  p = SentWithEvent();
  EXPECT_EQ(Member(p, "daily_rv"), "7") << "recomputed before every event";
  EXPECT_EQ(Member(p, "af_status"), "Non-organic");
}

TEST_F(CommonProperties, UserPropertiesAddOneADecimalOrOnlyTheNumbersOfAnObject) {
  testsupport::LogCapture log;
  DotManager& dot = DotManager::Instance();
  dot.UserAdd("ad_count_rv");
  dot.UserAdd("withdraw_cash", *Decimal::Parse("0.30"));
  JsonValue several = JsonValue::MakeObject();
  // The object mixes a number with a text on purpose: "a" is added and "b" is left out with a log
  // line, so one bad member does not cost the others.
  several.Set("a", JsonValue::MakeInt(2));
  several.Set("b", JsonValue::MakeString("x"));
  dot.UserAdd(several);
  JsonValue once = JsonValue::MakeObject();
  once.Set("withdraw", JsonValue::MakeBool(true));
  dot.UserSetOnce(once);
  std::vector<std::string> adds;
  for (const std::string& s : w.analytics().userAdds.entries()) adds.push_back(s);
  // The form without an amount adds 1, a decimal keeps its spelling 0.30, and the object arrives
  // as a single call holding only its number.
  EXPECT_EQ(adds,
            (std::vector<std::string>{R"({"ad_count_rv":1})", R"({"withdraw_cash":0.30})", R"({"a":2})"}));
  EXPECT_TRUE(log.Contains("b is not a number"));
  EXPECT_EQ(w.analytics().userSetOnces.entries().back(), R"({"withdraw":true})");
}

TEST_F(CommonProperties, FirstTimeEventsAreKeyedByTheDeviceAndRevenueGoesToBoth) {
  DotManager& dot = DotManager::Instance();
  // TGATrack files the event among the first-time events with the device id as its check id. The
  // common properties have to be set on this path too, as the check of superProperties shows.
  dot.TGATrack("First_Reg", R"({"device_id":"d"})");
  ASSERT_EQ(w.analytics().firstEvents.total(), 1u);
  EXPECT_EQ(w.analytics().firstEvents.entries().back().firstCheckId, w.engine().device().DeviceId());
  EXPECT_NE(Parse(w.analytics().superProperties).Find("device_id"), nullptr);

  candrel::IlrdInfo info;
  info.adunit_id = "b1";
  info.adunit_format = "RewardedVideo";
  info.currency = "CNY";
  info.publisher_revenue = *Decimal::Parse("0.012345");
  info.network_firm_id = 15;
  info.adsource_index = 2;
  info.adsource_id = "src-9";
  dot.sendILRD(info);
  // One sendILRD call reaches both services under the same event name, but with different value
  // types, so the two property sets are parsed and checked separately.
  const JsonValue tga = Parse(w.analytics().events.entries().back().properties);
  const JsonValue af = Parse(w.attribution().events.entries().back().properties);
  EXPECT_EQ(w.analytics().events.entries().back().name, "Quvex_ilrd");
  EXPECT_EQ(w.attribution().events.entries().back().name, "Quvex_ilrd");
  EXPECT_EQ(NumberOf(tga, "publisher_revenue"), *Decimal::Parse("0.012345"));
  // The one amount is sent under two keys, publisher_revenue and af_revenue, and has to be exactly
  // the same in both.
  EXPECT_EQ(NumberOf(tga, "af_revenue"), *Decimal::Parse("0.012345"));
  EXPECT_EQ(Member(tga, "af_currency"), "CNY");
  EXPECT_EQ(Member(tga, "network_name"), "15");
  EXPECT_EQ(Member(tga, "adgroup_priority"), "2");
  // adunit_name was not filled in above. It is still sent, as an empty text and not as a missing
  // key.
  EXPECT_EQ(Member(tga, "adunit_name"), "");
  EXPECT_EQ(Member(af, "af_revenue"), "0.012345");
  EXPECT_TRUE(af.Find("network_name")->IsString()) << "the attribution service takes texts only";
}

TEST_F(CommonProperties, TheSavedAttributionHistoryReadsEmptyWhenMissingOrUnreadable) {
  candrel::ProfileManager* profile = candrel::ProfileManager::Instance();
  ASSERT_NE(profile, nullptr);
  // Nothing has been saved under the key yet, and that must read as an empty list.
  EXPECT_TRUE(DotManager::Instance().GETModels().empty());
  profile->SaveString(DotManager::KEY_AF_EVENT_HIS, R"([{"key":"af_purchase","list":[{"key":"af_revenue",
      "value":"1.5"}]},{"key":"af_login","list":[]}])");
  const auto models = DotManager::Instance().GETModels();
  // An entry whose own list is empty is kept, so both come back, in the order they were saved.
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0].key, "af_purchase");
  ASSERT_EQ(models[0].list.size(), 1u);
  EXPECT_EQ(models[0].list[0].value, "1.5");
  testsupport::LogCapture log;
  // Valid JSON of the wrong shape: an object where an array is expected. It reads as empty like a
  // missing history, but it is also logged.
  profile->SaveString(DotManager::KEY_AF_EVENT_HIS, R"({"key":1})");
  EXPECT_TRUE(DotManager::Instance().GETModels().empty());
  EXPECT_TRUE(log.Contains("attribution history"));
}

// The attribution stand-in answers 1.5 s of real time after the start.
class AttributionAnswer : public ::testing::Test {
 protected:
  AttributionAnswer() {
    candrel::InstallDotBindings();
    DotManager::Instance().SetChannel("xiaomi");
    w.LogIn(2002);
  }
  void Answer(const std::string& data) {
    w.attribution().conversionData = data;
    candrel::StartDotServices();
    w.Run(1.0);
    EXPECT_FALSE(AfGet::Instance().afModel.has_value()) << "answered too early";
    w.Run(1.0);
    ASSERT_TRUE(AfGet::Instance().afModel.has_value()) << "no answer after 2 s";
  }
  // Reads the latest set-once call only, and needs at least one to have been made.
  JsonValue SetOnce() { return Parse(w.analytics().userSetOnces.entries().back()); }

  SaveWorld w;
};

TEST_F(AttributionAnswer, ANonOrganicAnswerIsKeptSetOnceAndItsAdSetReported) {
  Answer(R"({"af_status":"Non-organic","media_source":"net_x","campaign":"spring","campaign_id":"c-1",
             "af_adset":"set","af_adset_id":"adset-7","is_first_launch":true})");
  ASSERT_EQ(w.attribution().starts.total(), 1u);
  // The channel given to DotManager in the fixture is handed on at the start, so SetChannel has to
  // come before StartDotServices.
  EXPECT_EQ(w.attribution().starts.entries().back().outOfStore, "xiaomi");
  EXPECT_EQ(w.attribution().starts.entries().back().devKey,
            candrel::Config::Instance().Settings().analytics.attribution_dev_key);
  const candrel::AFModel& m = *AfGet::Instance().afModel;
  EXPECT_EQ(m.media_source, "net_x");
  EXPECT_TRUE(m.is_first_launch);
  EXPECT_EQ(DataManager::Instance().Organic(), "Non-organic");
  // The count tracks two answers, attribution's and the login's. Only the first has come, so it
  // stands at 1 and the status is not sent yet.
  EXPECT_EQ(DataManager::Instance().CallBackCount(), 1);
  const JsonValue once = SetOnce();
  EXPECT_EQ(Member(once, "af_status"), "Non-organic");
  EXPECT_EQ(Member(once, "user_media_source"), "net_x");
  EXPECT_EQ(Member(once, "campaign"), "spring");
  EXPECT_EQ(Member(once, "campaign_id"), "c-1");
  EXPECT_EQ(Member(once, "af_adset"), "set");
  EXPECT_EQ(Member(once, "af_adset_id"), "adset-7");
  w.Run(0.5);
  ASSERT_EQ(w.server().updates.size(), 1u) << "only the ad set: the login's result is still awaited";
  EXPECT_EQ(w.server().updates[0].af_adset_id.value_or("<none>"), "adset-7");
  EXPECT_EQ(w.server().updates[0].user_id, 2002);
  DotManager::Instance().sendEvent("probe", DottingType::Tga);
  EXPECT_EQ(Member(Parse(w.analytics().superProperties), "media_source"), "net_x");
}

TEST_F(AttributionAnswer, AnOrganicAnswerAfterTheLoginSendsTheStatusAndTheEmptySourceIsUnknown) {
  DataManager::Instance().SetCallBackCount(1);  // the login has answered
  Answer(std::string(engine::RecordingAttribution::kOrganicInstall));
  // The attribution answer was the second of the two, so the count goes from 1 back to 0 and the
  // status is sent to the server.
  EXPECT_EQ(DataManager::Instance().CallBackCount(), 0);
  // An empty source has two spellings: the user property set once says "未知", while the common
  // property checked at the end says "unknow".
  EXPECT_EQ(Member(SetOnce(), "user_media_source"), "未知");
  EXPECT_EQ(Member(SetOnce(), "af_status"), "Organic");
  w.Run(0.5);
  ASSERT_EQ(w.server().updates.size(), 2u);
  EXPECT_EQ(w.server().updates[0].af_status.value_or("<none>"), "Organic");
  EXPECT_EQ(w.server().updates[1].af_adset_id.value_or("<none>"), "");
  DotManager::Instance().sendEvent("probe", DottingType::Tga);
  EXPECT_EQ(Member(Parse(w.analytics().superProperties), "media_source"), "unknow");
}

TEST_F(AttributionAnswer, AnUnreadableAnswerStillCountsAsTheServiceHavingAnswered) {
  testsupport::LogCapture log;
  // Answer() itself demands a model after two seconds, so unreadable data still has to produce
  // one, and the status stays "Organic". Counting the answer matters because the status update
  // waits for both sides.
  Answer("not json");
  EXPECT_TRUE(log.Contains("conversion data cannot be read"));
  EXPECT_EQ(DataManager::Instance().CallBackCount(), 1);
  EXPECT_EQ(DataManager::Instance().Organic(), "Organic");
}

TEST_F(AttributionAnswer, AStandInLeftToAnswerByHandAnswersOnce) {
  w.attribution().answerAutomatically = false;
  candrel::StartDotServices();
  // Well past the 1.5 seconds of the automatic answer, so the missing model shows that the switch
  // works and not that the test looked too early.
  w.Run(5.0);
  EXPECT_FALSE(AfGet::Instance().afModel.has_value());
  EXPECT_TRUE(w.attribution().Answer());
  // The second call returns false and delivers nothing, so the count below is 1. A repeated answer
  // would be taken for the login's.
  EXPECT_FALSE(w.attribution().Answer());
  EXPECT_EQ(DataManager::Instance().CallBackCount(), 1);
}

}  // namespace
