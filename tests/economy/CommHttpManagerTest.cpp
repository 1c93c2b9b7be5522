// The game server's calls headless: the engine's fake HTTP client stands for the server and answers
// every path through the real cipher and envelope; the recording stand-ins keep what reached the
// analytics and attribution services.

#include "economy/CommHttpManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAttribution.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/tables/ErrorCodeTemplateMgr.h"
#include "framework/util/TimeUtils.h"
#include "framework/views/LogicTips.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"
#include "support/Standins.h"

namespace {

using candrel::CommHttpManager;
using candrel::CommLoginResponse;
using candrel::DataManager;
using candrel::DateTime;
using engine::Decimal;
using engine::HttpRequest;
using engine::HttpResponse;

// The fixture installs this pair with SetKeys and also uses it directly to encrypt answers and
// decipher request bodies, so both ends of the faked exchange must keep the same values.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
// The base URL is what PathOf cuts off, and 72 comes back as app_id in the expected request
// bodies, so a change here has to be carried into those literals.
const candrel::CommHttpConfig kServer{"https://game.example", 72, "com.candrel.test"};
constexpr int64_t kNowMillis = 1'766'000'000'000;  // 2025-12-18 03:33:20 at UTC+8
// This is kNowMillis divided by 1000, as text. It is spliced into the expected "t" fields, so the
// two constants have to change together.
const std::string kNow = "1766000000";

// A user record as the server sends it, with the fields the calls read.
std::string UserJson(int id, const std::string& money, const std::string& extra = "") {
  // The money text goes in unquoted, so its exact digits reach the decimal reader as a JSON
  // number. A non-empty extra must begin with its own comma, as in ,"device_type":1, because it is
  // appended straight after the money value.
  return R"({"ID":)" + std::to_string(id) +
         R"(,"name":"小明","openid":"oid-7","device_id":"dev-9","money":)" + money + extra + "}";
}
std::string Ok(const std::string& data) {
  // The data argument is raw JSON, so Ok("null") makes an envelope with a success code and no
  // result in it.
  return R"({"code":0,"message":"ok","data":)" + data + "}";
}
// A non-zero code makes the call fail although HTTP answers 200. The login and payout callbacks
// receive code and message joined as "10000027_今日次数已用完", while the reward tests find their table
// row by the message alone.
const std::string kLimit = R"({"code":10000027,"message":"今日次数已用完","data":null})";

// A call made through calls() leaves via the CommHttpClient component with its body enciphered.
// The fake client's handler looks the path up in answers_ and returns that envelope enciphered,
// and Answer() then runs the engine so that the manager can decipher it, update DataManager and
// call back. Tests script with Serve() before making the call and assert on the recorders
// afterwards.
class CommHttpManagerTest : public ::testing::Test {
 protected:
  CommHttpManagerTest() : engine_(Settings()) {
    engine_.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>()->SetConfig(kServer);
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(kKeys), "");
    // The handler reads answers_ when a request is handled, so a test can change or clear the
    // scripted envelopes between calls. It is installed here and not in Settings(), because
    // answers_ is declared last and does not exist yet at that point.
    http_->SetHandler([this](const HttpRequest& request) -> std::optional<HttpResponse> {
      const std::string path = PathOf(request.url);
      const auto answer = answers_.find(path);
      // A response without a status code stands for no answer at all, which the tests keep apart
      // from a server that answers with an error code.
      if (answer == answers_.end()) return HttpResponse{std::nullopt, "", "unscripted"};
      return HttpResponse{200, candrel::AesCbcUtil::Encrypt(answer->second, kKeys).text, ""};
    });
    // Requests take their user_id and openid from this record, and the failure tests check that id
    // 1001 and the balance are still there. FromScaled(150, 2) is 1.50.
    CommLoginResponse stored;
    stored.ID = 1001;
    stored.openid = "oid-7";
    stored.device_id = "dev-9";
    stored.money = Decimal::FromScaled(150, 2);
    DataManager::Instance().SetUserInfo(stored);
  }

  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    testsupport::Standins standins;
    standins.Install(s);
    http_ = standins.http;
    device_ = standins.device;
    analytics_ = standins.analytics;
    attribution_ = standins.attribution;
    bridge_ = standins.bridge;
    // The clock is pinned before the engine starts, which is what makes the "t" fields and the
    // device-date fallback predictable.
    device_->nowUnixMillis = kNowMillis;
    device_->appVersion = "2.0.1";
    device_->deviceId = "dev-9";
    return s;
  }

  static std::string PathOf(const std::string& url) {
    std::string path = url.substr(kServer.baseUrl.size() + 1);
    return path.substr(0, path.find('?'));
  }
  // Every later request to `path` is answered with this envelope.
  void Serve(const std::string& path, const std::string& envelope) { answers_[path] = envelope; }

  // The requests sent so far, as "path body" with the body deciphered.
  std::vector<std::string> Sent() const {
    // A request without a body yields just its path, with no trailing space, which is how the
    // server time call is expected. Query strings are dropped by PathOf, so a test that cares
    // about them has to read the recorded URL itself.
    std::vector<std::string> out;
    for (const auto& sent : http_->sent.entries()) {
      std::string line = PathOf(sent.request.url);
      if (sent.request.body) line += " " + candrel::AesCbcUtil::Decipher(*sent.request.body, kKeys).text;
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics_->events.entries()) out.push_back(e.name + " " + e.properties);
    return out;
  }
  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> out;
    for (const auto& e : attribution_->events.entries()) out.push_back(e.name + " " + e.properties);
    return out;
  }
  static std::vector<std::string> Texts(const engine::RecentLog<std::string>& log) {
    // The entries are copied into a vector, so the result can be compared with a literal list and
    // does not change when the log is cleared later.
    const auto view = log.entries();
    return {view.begin(), view.end()};
  }
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& tip : candrel::LogicTips::Shown()) out.push_back(tip.content);
    return out;
  }
  // Requests are recorded as soon as a call is made, but their answers arrive only while the
  // engine runs. Until this is called, a test sees the sent request and no callback.
  void Answer() { engine_.RunFor(0.1); }

  CommHttpManager& calls() { return CommHttpManager::Instance(); }
  const CommLoginResponse& stored() { return DataManager::Instance().UserInfo(); }

  // Declared first, so it is constructed before the engine and the other members and destroyed
  // after them.
  testsupport::ProcessReset reset_;
  engine::FakeHttpClient* http_ = nullptr;
  engine::FakeDevice* device_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::RecordingAttribution* attribution_ = nullptr;
  engine::RecordingNativeBridge* bridge_ = nullptr;
  engine::Engine engine_;
  // Maps a path to its envelope in plain text, since the handler enciphers it. A path that is
  // missing here gets no answer, so clearing the map simulates a dead connection.
  std::map<std::string, std::string> answers_;
};

TEST(CommHttpManagerVersion, TheVersionTextBecomesItsDigitsReadAsOneNumber) {
  // Digits are joined without padding, so "1.10.0" gives 1100, and reading stops at a suffix, so
  // the 4 in "1.2.3-beta4" does not count. The last two rows sit on either side of the largest
  // int: 2147483647 is accepted, one more gives 0. "2.0.1" gives the 201 that the request tests
  // expect.
  const std::vector<std::pair<std::string, int>> cases = {
      {"1.2.3", 123},
      {"1.10.0", 1100},
      {"2.0.1", 201},
      {"0.0.1", 1},
      {"7", 7},
      {"", 0},
      {"beta", 0},
      {"1.2.3-beta4", 123},
      {"9.9.9.9.9.9.9.9.9.9", 0},  // beyond int
      {"2.1.4.7.4.8.3.6.4.7", 2147483647},
      {"2.1.4.7.4.8.3.6.4.8", 0},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(CommHttpManager::getVersionCode(text), code) << text;
}

TEST_F(CommHttpManagerTest, EveryCallSendsItsRecordWithTheStoredIdsVersionAndDeviceClock) {
  calls().uuId = "imp-42";
  // 1234 scaled by 3 is 1.234, which the advert check has to send as rv_value, next to uuId as
  // uniq_id.
  calls().lastEcpm = Decimal::FromScaled(1234, 3);
  candrel::UpdateUserRequest update;
  update.af_status = "Organic";
  update.t = 5;  // the caller's fields stay as they were put in
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string sent;
  };
  // Whole bodies are compared as text, so field order, null against "" and trailing zeros all
  // matter: a payout of FromScaled(30, 2) must go out as 0.30. The version travels in two forms,
  // as the text "201" in app_version and as the number 201 in app_ver. Most rows pass an empty
  // callback, which the calls must accept even when the request fails.
  const std::vector<Case> cases = {
      {"login", [&] { calls().login({}); },
       R"(en/user/login {"user_id":0,"app_id":72,"platform":0,"token":null,"openid":null,"device_id":"dev-9",)"
       R"("name":null,"avatar_url":null,"country":"cn","adid":"","app_version":"201"})"},
      {"bind", [&] { calls().bind("tok-1", "oid-7", {}); },
       R"(en/user/login {"user_id":0,"app_id":72,"platform":1,"token":"tok-1","openid":"oid-7",)"
       R"("device_id":"dev-9","name":"","avatar_url":"","country":"cn","adid":"","app_version":"201"})"},
      {"user update", [&] { calls().updateUserInfo(update); },
       R"(en/update/userinfo {"user_id":1001,"app_id":72,"app_version":"201","name":null,"did":null,)"
       R"("device_type":0,"android_id":null,"t":5,"af_status":"Organic","af_adset_id":null,"af_keyevent":null})"},
      {"device check", [&] { calls().getDeviceInfo("init"); },
       R"(en/update/userinfo {"user_id":1001,"app_id":72,"app_version":"201","name":null,"did":"udd-headless",)"
       R"("device_type":0,"android_id":"android-headless","t":0,"af_status":null,"af_adset_id":null,)"
       R"("af_keyevent":null})"},
      {"payout", [&] { calls().RequestWithDraw(Decimal::FromScaled(30, 2), {}); },
       R"(en/set/userwithdraw {"user_id":1001,"app_id":72,"wd_type":1,"withdraw_value":0.30,"openid":"oid-7",)"
       R"("t":)" +
           kNow + "}"},
      {"payout list", [&] { calls().GetWithDrawList({}); },
       R"(en/get/userwithdraw {"user_id":1001,"app_id":72,"wd_type":0,"page":0,"page_size":0,)"
       R"("open_id":"oid-7"})"},
      {"advert check", [&] { calls().checkAd({}, 1); },
       R"(en/check/imp_callback {"user_id":1001,"app_id":72,"uniq_id":"imp-42","rv_value":1.234,)"
       R"("app_ver":201,"is_money":1,"t":)" +
           kNow + "}"},
      {"server reward", [&] { calls().GetServerReward("4", 2, {}, Decimal::FromScaled(5, 2)); },
       R"(en/get/server_reward {"user_id":1001,"app_id":72,"t":)" + kNow +
           R"(,"type":"4","red_envelope_id":2,"money":0.05,"app_ver":201})"},
      {"server time", [&] { calls().GetServerDate({}); }, "en/get/servertime"},
  };
  for (const Case& c : cases) {
    // Clearing first means the comparison below also catches a call that sends more than one
    // request.
    http_->sent.Clear();
    c.call();
    EXPECT_EQ(Sent(), std::vector<std::string>{c.sent}) << c.name;
    // Nothing is scripted, so this lets the request fail and finish before the next case starts.
    Answer();
  }
}

// A missing fingerprint and an empty one must both be sent as null, so the server cannot mistake
// "" for a real value.
TEST_F(CommHttpManagerTest, TheDeviceCheckLeavesOutAFingerprintTheDeviceCannotGive) {
  bridge_->udd = std::nullopt;
  calls().getDeviceInfo("init");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find(R"("did":null)"), std::string::npos) << Sent()[0];
  bridge_->udd = "";
  calls().getDeviceInfo("init");
  // The sent log is not cleared between the two calls, so the second request is at index 1.
  EXPECT_NE(Sent()[1].find(R"("did":null)"), std::string::npos) << Sent()[1];
  // With a fingerprint present, a device check sets user_Shumeng_DID in analytics, as the verdict
  // test shows. Here no such property may appear.
  EXPECT_TRUE(analytics_->userSetOnces.entries().empty());
}

struct Doc {
  int level = 0;
  std::string name;
};
// Registers the fields getConfig<Doc> reads. A field of the wrong type rejects the document, as
// "level":"x" does below, whereas a missing name is accepted, as in the {"level":3} document of
// the owner test.
ENGINE_JSON_RECORD(Doc, level, name)

TEST_F(CommHttpManagerTest, AConfigurationArrivesReadAsItsRecordOrNotAtAll) {
  // The URL is compared in full further down, so the expected path is built with the same helper
  // the client offers. That works because enciphering the same query gives the same text each
  // time.
  const auto path =
      candrel::CommHttpClient::EncryptedQueryPath("en/user/config", "key=commonconfig&app_ver=201&app_id=72");
  ASSERT_TRUE(path);
  struct Case {
    const char* name;
    std::optional<std::string> envelope;  // none: no answer at all
    std::vector<std::string> handed;
  };
  // The configuration is a JSON document carried as a string inside the envelope, hence the
  // escaped quotes. It is parsed twice, and the last two rows pass the first parse and fail the
  // second. Failures have no callback of their own: the caller simply hears nothing.
  const std::vector<Case> cases = {
      {"read", Ok(R"({"value":"{\"level\":3,\"name\":\"a\"}","withdraw_config":""})"), {"3 a"}},
      {"server code", kLimit, {}},
      {"no answer", std::nullopt, {}},
      {"a document that is no Doc", Ok(R"({"value":"{\"level\":\"x\"}","withdraw_config":""})"), {}},
      {"a document that is no JSON", Ok(R"({"value":"not json","withdraw_config":""})"), {}},
  };
  for (const Case& c : cases) {
    answers_.clear();
    // Leaving the path unscripted is what makes the handler give no answer.
    if (c.envelope) Serve("en/user/config", *c.envelope);
    http_->sent.Clear();
    std::vector<std::string> handed;
    testsupport::LogCapture log;
    calls().getConfig<Doc>("commonconfig",
                           [&](Doc d) { handed.push_back(std::to_string(d.level) + " " + d.name); });
    ASSERT_EQ(http_->sent.entries().size(), 1u) << c.name;
    EXPECT_EQ(http_->sent.entries()[0].request.url, "https://game.example/" + *path) << c.name;
    EXPECT_EQ(http_->sent.entries()[0].request.method, engine::HttpMethod::Get) << c.name;
    Answer();
    EXPECT_EQ(handed, c.handed) << c.name;
    // The std::string on the right makes this a comparison of text; two char pointers would
    // compare addresses.
    if (c.name == std::string("a document that is no Doc")) {
      // The callback stays silent, so the log has to name the document that could not be read.
      EXPECT_TRUE(log.Contains("commonconfig"));
    }
  }
}

TEST_F(CommHttpManagerTest, ALoginStoresTheRecordAndNamesThePlayerOnlyOnSuccess) {
  std::vector<std::string> seen;
  auto action = [&](bool success, const std::string& message, std::optional<CommLoginResponse> record) {
    // Flattens the three arguments into one string, so that a single comparison covers the flag,
    // the message and the presence of a record.
    seen.push_back((success ? "ok|" : "fail|") + message + "|" +
                   (record ? std::to_string(record->ID) : "null"));
  };
  Serve("en/user/login", kLimit);
  calls().login(action);
  Answer();
  EXPECT_EQ(seen, std::vector<std::string>{"fail|10000027_今日次数已用完|null"});
  // A refused login must leave the earlier record in place and must not name the player to
  // analytics.
  EXPECT_EQ(stored().ID, 1001);
  EXPECT_TRUE(analytics_->accountIds.entries().empty());

  Serve("en/user/login", Ok(UserJson(2002, "0.50")));
  calls().login(action);
  Answer();
  // On success the caller gets the fixed word "success", not the "ok" that the envelope carries as
  // its message.
  EXPECT_EQ(seen.back(), "ok|success|2002");
  EXPECT_EQ(stored().ID, 2002);
  EXPECT_EQ(stored().money, Decimal::FromScaled(50, 2));
  EXPECT_EQ(Texts(analytics_->accountIds), std::vector<std::string>{"2002"});
  EXPECT_EQ(Texts(attribution_->customerUserIds), std::vector<std::string>{"2002"});
}

TEST_F(CommHttpManagerTest, ABindStoresTheRecordAndSetsTheWeChatNameOnce) {
  std::vector<std::string> seen;
  Serve("en/user/login", Ok(UserJson(1001, "0.50")));
  calls().bind("tok", "oid-7", [&](bool success, std::optional<CommLoginResponse> record) {
    seen.push_back(std::string(success ? "ok " : "fail ") + (record ? record->name : "null"));
  });
  Answer();
  EXPECT_EQ(seen, std::vector<std::string>{"ok 小明"});
  EXPECT_EQ(stored().name, "小明");
  // The name comes from the record in the answer, because the call itself supplied no name.
  EXPECT_EQ(Texts(analytics_->userSetOnces), std::vector<std::string>{R"({"weixin":"小明"})"});

  Serve("en/user/login", kLimit);
  calls().bind("tok", "oid-7", [&](bool success, std::optional<CommLoginResponse> record) {
    seen.push_back(std::string(success ? "ok " : "fail ") + (record ? record->name : "null"));
  });
  Answer();
  EXPECT_EQ(seen.back(), "fail null");
  // The size is still 1 from the successful bind above, so the refused one added nothing.
  EXPECT_EQ(analytics_->userSetOnces.entries().size(), 1u);
}

TEST_F(CommHttpManagerTest, TheDeviceVerdictDecidesCashRewardsAndIsReportedToAnalyticsOnly) {
  struct Case {
    int deviceType;
    bool giveRed;
    std::string fake;
  };
  // A device type of 1 turns cash rewards off and is reported as fake 1; a type of 0 turns them
  // on.
  for (const Case& c : {Case{1, false, "1"}, Case{0, true, "0"}}) {
    analytics_->userSetOnces.Clear();
    analytics_->events.Clear();
    // The flag starts at the opposite of the expected value, so the case passes only if the answer
    // really sets it.
    candrel::Config::Instance().isGiveRed = !c.giveRed;
    Serve("en/update/userinfo",
          Ok(R"({"effect":1,"user_info":)" +
             UserJson(1001, "0.50", R"(,"device_type":)" + std::to_string(c.deviceType)) + "}"));
    calls().getDeviceInfo("init");
    Answer();
    EXPECT_EQ(candrel::Config::Instance().isGiveRed, c.giveRed) << c.deviceType;
    EXPECT_EQ(stored().device_type, c.deviceType);
    EXPECT_EQ(Texts(analytics_->userSetOnces),
              (std::vector<std::string>{R"({"user_Shumeng_DID":"udd-headless"})",
                                        R"({"shumeng_xuni":)" + c.fake + "}"}));
    // "init" is the argument given to getDeviceInfo, passed through as the place where the check
    // was made.
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{R"(shumeng_fake {"Fake_Result":)" + c.fake +
                                                          R"(,"Fake_Location":"init"})"});
    EXPECT_TRUE(attribution_->events.entries().empty());
  }
}

// Covers both kinds of failure, a server code and then no answer. Unlike login, updateUserInfo has
// no failure argument, so a caller cannot wait on the callback to learn that the update failed.
TEST_F(CommHttpManagerTest, AFailedUserUpdateChangesNothingAndCallsNothingBack) {
  int calledBack = 0;
  Serve("en/update/userinfo", kLimit);
  calls().updateUserInfo({}, [&](const CommLoginResponse&) { ++calledBack; });
  Answer();
  answers_.clear();
  calls().updateUserInfo({}, [&](const CommLoginResponse&) { ++calledBack; });
  Answer();
  EXPECT_EQ(calledBack, 0);
  EXPECT_EQ(stored().ID, 1001);
  EXPECT_EQ(stored().money, Decimal::FromScaled(150, 2));

  Serve("en/update/userinfo", Ok(R"({"effect":1,"user_info":)" + UserJson(1001, "0.70") + "}"));
  Decimal handed;
  calls().updateUserInfo({}, [&](const CommLoginResponse& record) {
    ++calledBack;
    handed = record.money;
  });
  Answer();
  // The count goes from 0 to 1, so the two failed updates did not call back late either.
  EXPECT_EQ(calledBack, 1);
  EXPECT_EQ(handed, Decimal::FromScaled(70, 2));
  EXPECT_EQ(stored().money, Decimal::FromScaled(70, 2));
}

TEST_F(CommHttpManagerTest, TheServerDateComesOnceFromTheServerOrElseFromTheDevice) {
  // The expected fallback is the pinned device clock converted with the device's own offset, the
  // same value for the three failing cases.
  const DateTime device = candrel::FrameWork::TimeUtils::ToDateTime(kNowMillis, *device_);
  const int32_t serverSeconds = 1'767'225'600;  // 2026-01-01 08:00 at UTC+8
  struct Case {
    const char* name;
    std::optional<std::string> envelope;
    std::string expected;
  };
  // A server time of 0 counts as no time and falls back to the device, so it does not turn into a
  // date in 1970.
  const std::vector<Case> cases = {
      {"answered", Ok(R"({"servertime":)" + std::to_string(serverSeconds) + "}"), "2026-01-01 08:00:00"},
      {"server code", kLimit, device.ToString()},
      {"no answer", std::nullopt, device.ToString()},
      {"no time", Ok(R"({"servertime":0})"), device.ToString()},
  };
  for (const Case& c : cases) {
    answers_.clear();
    if (c.envelope) Serve("en/get/servertime", *c.envelope);
    std::vector<std::string> seen;
    calls().GetServerDate([&](const DateTime& at) { seen.push_back(at.ToString()); });
    // With a client present the date does not arrive inside the call, so callers must not expect
    // it on return.
    EXPECT_TRUE(seen.empty()) << c.name;
    // Runs much longer than Answer() so that a second callback, for instance a fallback after a
    // real answer, would show up in seen.
    engine_.RunFor(2.0);
    EXPECT_EQ(seen, std::vector<std::string>{c.expected}) << c.name;
  }
}

TEST_F(CommHttpManagerTest, APayoutTellsItsCallerFirstAndThenStoresTheNewBalance) {
  Serve("en/set/userwithdraw",
        Ok(R"({"effect":1,"create_id":9,"t":1766000000,"user_info":)" + UserJson(1001, "1.20") + "}"));
  std::vector<std::string> seen;
  // Reads the stored balance at the moment of the callback, which is how the order becomes
  // visible. The first payout shows 1.20 in the answer while 1.50 is still stored, and the new
  // balance is in place only after the callback returns.
  auto action = [&](bool success, const std::string& message, std::optional<candrel::WithDrawResponse> r) {
    seen.push_back((success ? "ok|" : "fail|") + message + "|" +
                   (r ? r->user_info.money.ToString() : "null") + "|stored " + stored().money.ToString());
  };
  calls().RequestWithDraw(Decimal::FromScaled(30, 2), action);
  Answer();
  EXPECT_EQ(seen, std::vector<std::string>{"ok|success|1.20|stored 1.50"});
  EXPECT_EQ(stored().money, Decimal::FromScaled(120, 2));

  Serve("en/set/userwithdraw", kLimit);
  calls().RequestWithDraw(Decimal::FromScaled(30, 2), action);
  Answer();
  EXPECT_EQ(seen.back(), "fail|10000027_今日次数已用完|null|stored 1.20");
  EXPECT_EQ(stored().money, Decimal::FromScaled(120, 2));
}

class WithDrawListTest : public CommHttpManagerTest {
 protected:
  // Server list: ids 1 (yesterday 23:59 local), 2 (today 00:00), a null entry, 3 (today 23:59).
  void ServeList() {
    // ToLong gives milliseconds and created_at is in seconds, hence the division by 1000. The
    // entries then sit 60 seconds before midnight, exactly on it, and 86399 seconds after it, the
    // last second of the day, so both edges of the filter are tested.
    const int64_t today0 =
        candrel::FrameWork::TimeUtils::ToLong(candrel::FrameWork::TimeUtils::StartOfDay(Now(), *device_)) /
        1000;
    auto entry = [](int id, int64_t at) {
      return R"({"id":)" + std::to_string(id) + R"(,"created_at":)" + std::to_string(at) +
             R"(,"withdraw_value":0.3,"status":2})";
    };
    Serve("en/get/userwithdraw", Ok(R"({"GetUserWithdrawResp":[)" + entry(1, today0 - 60) + "," +
                                    entry(2, today0) + ",null," + entry(3, today0 + 86'399) + "]}"));
  }
  DateTime Now() const {
    return candrel::FrameWork::TimeUtils::ToDateTime(device_->NowUnixMillis(), *device_);
  }
  // An empty optional leaves Withdraw_New as a null pointer, which stands for a configuration
  // without that section. It must behave like refresh switched off.
  void Refresh(std::optional<bool> on) {
    candrel::CommConfigBean config;
    if (on) {
      config.Withdraw_New = std::make_shared<candrel::CommWithdraw_New>();
      config.Withdraw_New->withdraw_refresh = *on;
    }
    DataManager::Instance().SetCommConfig(std::move(config));
  }
  // "none" means the callback did not run, and an empty string means it ran with no list or an
  // empty one. Otherwise the ids follow in order, with "-" for a null entry, so an unfiltered list
  // reads "12-3".
  std::string Listed() {
    std::string ids = "none";
    calls().GetWithDrawList([&](bool, const std::string&, std::optional<candrel::WithDrawListResponse> list) {
      ids.clear();
      if (!list || !list->GetUserWithdrawResp) return;
      for (const auto& e : *list->GetUserWithdrawResp) ids += e ? std::to_string(e->id) : std::string("-");
    });
    Answer();
    return ids;
  }
};

TEST_F(WithDrawListTest, WithRefreshOnOnlyTodaysPayoutsReachTheCaller) {
  ServeList();
  Refresh(std::nullopt);
  EXPECT_EQ(Listed(), "12-3") << "no section";
  Refresh(false);
  EXPECT_EQ(Listed(), "12-3") << "refresh off";
  Refresh(true);
  // Filtering drops the null entry along with yesterday's id 1, whereas the unfiltered list passes
  // the null on to the caller.
  EXPECT_EQ(Listed(), "23") << "refresh on, device day";
  Serve("en/get/userwithdraw", kLimit);
  EXPECT_EQ(Listed(), "") << "a failure hands no list";
}

// Once a TimeManager has server time, the filter must take its day from that clock. The device
// clock stays where it was throughout this test.
TEST_F(WithDrawListTest, TodayIsTheRunningClocksServerDay) {
  ServeList();  // built around the device's day
  Refresh(true);
  // The server says it is already tomorrow 00:00:30: none of the device's day counts.
  const DateTime tomorrow = DateTime::FromUnixMillis(
      candrel::FrameWork::TimeUtils::ToLong(candrel::FrameWork::TimeUtils::StartOfNextDay(Now(), *device_)) +
          30'000,
      device_->utcOffsetSeconds);
  auto* clock = engine_.CreateNode("TimeManager")->AddComponent<candrel::TimeManager>();
  clock->SetServerDateFetch([tomorrow](candrel::TimeManager::ServerDateAnswer answer) { answer(tomorrow); });
  // The fetch answers at once, but the component needs the engine to run before it asks.
  engine_.RunFor(0.1);
  ASSERT_TRUE(clock->HasServerTime());
  // The callback ran, since otherwise the result would be "none", but the three entries belong to
  // the day before the server's.
  EXPECT_EQ(Listed(), "");
  // Back to one second before the device's midnight: its day again, entry 1 (yesterday) still out.
  clock->SetServerTime(DateTime::FromUnixMillis(tomorrow.UnixMillis() - 31'000, device_->utcOffsetSeconds));
  EXPECT_EQ(Listed(), "23");
}

TEST_F(CommHttpManagerTest, AnAdvertCheckReportsTheKeyEventOnceAndMarksItDone) {
  struct Case {
    const char* name;
    std::string envelope;
    std::vector<std::string> events;  // both services alike
    bool update;
    int storedId;
  };
  auto info = [](bool valid, const std::string& keyEvent, int id) {
    return Ok(std::string(R"({"isValid":)") + (valid ? "true" : "false") + R"(,"money":0.01,"user_info":)" +
              UserJson(id, "0.50", R"(,"af_keyevent":")" + keyEvent + "\"") + "}");
  };
  // Cases build on each other through the stored record. A valid answer stores its user, so the id
  // moves through 3003, 3004 and 3005. The last two rows still expect 3005, because neither a
  // check that is not valid nor a refused one may store anything, so they must stay after the
  // third row.
  const std::vector<Case> cases = {
      {"a key event",
       info(true, "rv_5", 3003),
       {R"(af_keyevent {"af_keyevent":"rv_5"})", "rv_5 {}"},
       true,
       3003},
      {"already done", info(true, "DONE", 3004), {}, false, 3004},
      {"none", info(true, "", 3005), {}, false, 3005},
      {"not valid", info(false, "rv_5", 3006), {}, false, 3005},
      {"refused", kLimit, {}, false, 3005},
  };
  for (const Case& c : cases) {
    Serve("en/check/imp_callback", c.envelope);
    // The follow-up update is also answered with a user record, so it carries the same id, and the
    // stored id does not depend on whether that answer has arrived yet.
    Serve("en/update/userinfo", Ok(R"({"effect":1,"user_info":)" + UserJson(c.storedId, "0.50") + "}"));
    analytics_->events.Clear();
    attribution_->events.Clear();
    http_->sent.Clear();
    int calledBack = 0;
    calls().checkAd([&](bool, const std::string&, std::optional<candrel::CheckAdInfo>) { ++calledBack; }, 0);
    Answer();
    EXPECT_EQ(calledBack, 1) << c.name;
    EXPECT_EQ(AnalyticsEvents(), c.events) << c.name;
    EXPECT_EQ(AttributionEvents(), c.events) << c.name;
    const std::vector<std::string> sent = Sent();
    // The second request is the update that marks the key event as done. The "already done" row
    // shows why it matters: once the server returns DONE, nothing is reported again.
    ASSERT_EQ(sent.size(), c.update ? 2u : 1u) << c.name;
    if (c.update) {
      EXPECT_NE(sent[1].find(R"("af_keyevent":"DONE")"), std::string::npos) << sent[1];
    }
    EXPECT_EQ(stored().ID, c.storedId) << c.name;
  }
}

class ServerRewardTest : public CommHttpManagerTest {
 protected:
  ServerRewardTest() {
    // Rows are found by message and not by code: the first has code 1, yet it serves kLimit, whose
    // code is 10000027. The "success" row supplies the text for a request that succeeded but whose
    // reward was not valid.
    for (auto [code, message, content] :
         {std::tuple{1, "今日次数已用完", "今天的红包领完了"}, std::tuple{2, "success", "奖励无效"}}) {
      auto row = std::make_unique<candrel::ErrorCodeTemplate>();
      row->SetErrorCode(code);
      row->SetMessage(message);
      row->SetContent(content);
      rows_.push_back(std::move(row));
    }
    std::vector<candrel::ErrorCodeTemplate*> items;
    // The manager is given raw pointers while rows_ keeps ownership, so the rows must not be
    // released while a test still looks texts up.
    for (auto& row : rows_) items.push_back(row.get());
    candrel::ErrorCodeTemplateMgr::Instance().SetAllItems(items);
    // Shown toasts are shared by the whole process, so anything left over would upset the exact
    // lists compared below.
    candrel::LogicTips::Clear();
  }
  std::vector<std::unique_ptr<candrel::ErrorCodeTemplate>> rows_;
};

TEST_F(ServerRewardTest, ARefusedRewardToastsTheTablesTextAndHandsNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> envelope;
    std::string toast;
  };
  // With no answer, neither row's message matches, so the toast is just the prefix with nothing
  // after it. An envelope whose data is null counts as a success without a reward and takes the
  // text of the "success" row.
  const std::vector<Case> cases = {
      {"not valid", Ok(R"({"isValid":false,"money":0.5,"user_info":)" + UserJson(4004, "9.00") + "}"),
       "请求错误:奖励无效"},
      {"server code", kLimit, "请求错误:今天的红包领完了"},
      {"no answer", std::nullopt, "请求错误:"},
      {"no result", Ok("null"), "请求错误:奖励无效"},
  };
  for (const Case& c : cases) {
    answers_.clear();
    if (c.envelope) Serve("en/get/server_reward", *c.envelope);
    candrel::LogicTips::Clear();
    std::vector<std::string> handed;
    calls().GetServerReward(
        "2", 1,
        [&](std::optional<candrel::ServerRewardInfo> info) { handed.push_back(info ? "info" : "null"); },
        Decimal());
    Answer();
    EXPECT_EQ(handed, std::vector<std::string>{"null"}) << c.name;
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast}) << c.name;
    // The first case carries user 4004, so this also shows that a reward that is not valid does
    // not store its user record.
    EXPECT_EQ(stored().ID, 1001) << c.name;
  }
}

TEST_F(ServerRewardTest, AGrantedRewardIsStoredAndCountedInWholeCoupons) {
  // A coupon is worth 0.0001, and fractions are cut off, not rounded: 0.0123 gives 123, 0.00019999
  // is 1.9999 coupons and gives 1, and 0.00009 is 0.9 of a coupon and gives 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"0.0123", 123}, {"0.30", 3000}, {"0.00019999", 1}, {"0.00009", 0}, {"12.34567", 123456}};
  for (const auto& [money, coupons] : cases) {
    Serve("en/get/server_reward",
          Ok(R"({"isValid":true,"money":)" + money + R"(,"red_envelope_val":77,"user_info":)" +
             UserJson(1001, "2.00") + "}"));
    std::optional<candrel::ServerRewardInfo> handed;
    int calledBack = 0;
    calls().GetServerReward(
        "2", 1,
        [&](std::optional<candrel::ServerRewardInfo> info) {
          ++calledBack;
          handed = std::move(info);
        },
        Decimal());
    Answer();
    ASSERT_EQ(calledBack, 1) << money;
    ASSERT_TRUE(handed) << money;
    // The server sent 77 in this field, so the count worked out from the money has to replace it.
    EXPECT_EQ(handed->red_envelope_val, coupons) << money;
    // The amount itself is handed on unchanged, trailing zero included, as in "0.30".
    EXPECT_EQ(handed->money.ToString(), money);
    EXPECT_EQ(stored().money, Decimal::FromScaled(200, 2));
  }
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(ServerRewardTest, AnAmountBeyondACouponCountIsRefusedButTheServersRecordIsKept) {
  // 300000 times 10000 is 3,000,000,000 coupons, which is more than the 2,147,483,647 an int can
  // hold.
  Serve("en/get/server_reward",
        Ok(R"({"isValid":true,"money":300000,"user_info":)" + UserJson(1001, "300000.00") + "}"));
  std::vector<std::string> handed;
  testsupport::LogCapture log;
  calls().GetServerReward(
      "2", 1,
      [&](std::optional<candrel::ServerRewardInfo> info) { handed.push_back(info ? "info" : "null"); },
      Decimal());
  Answer();
  EXPECT_EQ(handed, std::vector<std::string>{"null"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{"请求错误:奖励无效"});
  // The balance is stored even though the caller gets null, because the server has already granted
  // the money and its record is the one that counts.
  EXPECT_EQ(stored().money, Decimal(300000));
  EXPECT_TRUE(log.Contains("does not fit a coupon count"));
}

TEST_F(CommHttpManagerTest, ACallbackWhoseOwnerDiedNeverRunsButTheAnswerStillCounts) {
  Serve("en/user/login", Ok(UserJson(5005, "0.50")));
  Serve("en/get/server_reward",
        Ok(R"({"isValid":true,"money":0.5,"user_info":)" + UserJson(5005, "3.00") + "}"));
  Serve("en/get/servertime", Ok(R"({"servertime":1767225600})"));
  Serve("en/get/userwithdraw", Ok(R"({"GetUserWithdrawResp":[]})"));
  Serve("en/user/config", Ok(R"({"value":"{\"level\":3}","withdraw_config":""})"));
  int ran = 0;
  // Passed as a raw pointer to tie a callback to the life of an engine object. The calls must
  // notice its end by themselves, since nothing here unregisters the callbacks.
  auto owner = std::make_unique<engine::Object>();
  calls().login([&](bool, const std::string&, std::optional<CommLoginResponse>) { ++ran; }, owner.get());
  calls().GetServerReward(
      "2", 1, [&](std::optional<candrel::ServerRewardInfo>) { ++ran; }, Decimal(), owner.get());
  calls().GetServerDate([&](const DateTime&) { ++ran; }, owner.get());
  calls().GetWithDrawList(
      [&](bool, const std::string&, std::optional<candrel::WithDrawListResponse>) { ++ran; }, owner.get());
  calls().getConfig<Doc>(
      "commonconfig", [&](Doc) { ++ran; }, owner.get());
  // The owner dies after the five requests are sent and before an answer can arrive.
  owner.reset();
  Answer();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(stored().ID, 5005);
  // Login stores 0.50 and the reward then stores 3.00, so this shows both answers were handled, in
  // the order of the calls.
  EXPECT_EQ(stored().money, Decimal::FromScaled(300, 2));
  EXPECT_EQ(Texts(analytics_->accountIds), std::vector<std::string>{"5005"});

  // The same calls with a living owner do run.
  auto alive = std::make_unique<engine::Object>();
  calls().login([&](bool, const std::string&, std::optional<CommLoginResponse>) { ++ran; }, alive.get());
  calls().GetServerDate([&](const DateTime&) { ++ran; }, alive.get());
  calls().getConfig<Doc>(
      "commonconfig", [&](Doc) { ++ran; }, alive.get());
  Answer();
  // The count started this part at 0, so the three calls with a living owner each ran their
  // callback once.
  EXPECT_EQ(ran, 3);
}

TEST_F(CommHttpManagerTest, WithoutAServerClientTheCallsFailAtOnce) {
  // Removing the component also clears CommHttpClient::Instance(), the pointer the calls depend
  // on.
  engine_.DestroyImmediate(engine_.Find("CommHttpClient"));
  ASSERT_EQ(candrel::CommHttpClient::Instance(), nullptr);
  testsupport::LogCapture log;
  EXPECT_EQ(calls().appId(), 0);
  std::vector<std::string> seen;
  calls().login([&](bool success, const std::string& message, std::optional<CommLoginResponse>) {
    seen.push_back((success ? "ok|" : "fail|") + message);
  });
  calls().GetServerDate([&](const DateTime& at) { seen.push_back(at.ToString()); });
  // The engine is not run in this test, so both callbacks must have run inside the calls
  // themselves. Login reports a network error, and the date falls back to the device clock as it
  // does when a server gives no answer.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "fail|http_网络错误",
                      candrel::FrameWork::TimeUtils::ToDateTime(kNowMillis, *device_).ToString()}));
  EXPECT_TRUE(http_->sent.entries().empty());
  EXPECT_TRUE(log.Contains("no server client"));
}

}  // namespace
