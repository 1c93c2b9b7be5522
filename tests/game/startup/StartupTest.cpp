// The launch from the start-up behaviour to the board: the loading panel's chain over the engine's fake
// HTTP client (answering through the real cipher and envelope, call by call), the bar's pace, the
// consent, the hand-over and the network watcher. Time moves in fixed steps of engine time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "battle/CombatControl.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/ApplicationQuit.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/PanelMgr.h"
#include "game/GameMgr.h"
#include "game/dialogs/UpdateDownload.h"
#include "game/startup/Main.h"
#include "game/startup/NetWorkeTemp.h"
#include "game/startup/PanelLoading.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/DataOverlay.h"
#include "support/ProcessReset.h"
#include "support/SourceFile.h"
#include "support/Standins.h"

namespace {

using candrel::DialogName;
using candrel::PanelLoading;
using candrel::PanelName;

// Starts the Main behaviour in an engine and follows the launch to the hand-over: the login, then
// the reads it sets free, each counted step raising the panel's index and with it the target the
// bar climbs to, until a full bar leads to GO_MAIN, after the consent on a first login. The
// fixture scripts one answer per call in answers_, logs requests in calls_ and leaves those named
// in held_ waiting until Release. A test changes these, steps time and reads the index, the
// progress, the number of calls, the events and goMain_.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
const candrel::CommHttpConfig kServer{"https://game.example", 72, "com.candrel.test"};
constexpr float kStep = 1.0f / 60.0f;

// `data` is pasted in as it stands, so it has to be JSON text already; plain strings go through
// Quoted first.
std::string Ok(const std::string& data) {
  return R"({"code":0,"message":"ok","data":)" + data + "}";
}
std::string Quoted(const std::string& text) {
  return engine::WriteJson(engine::JsonValue::MakeString(text));
}
std::string ConfigAnswer(const std::string& document) {
  // The document travels as a string inside the JSON answer. Without the quoting and escaping, its
  // first inner quote would end the value.
  return Ok(R"({"value":)" + Quoted(document) + R"(,"withdraw_config":""})");
}

/// Stands for whoever else listens on the bus.
struct Listener : engine::Object, candrel::MsgAutoCancel {};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : engine_(Settings()) {
    // Comes before the nodes and the scene below, whose components are made from this registry.
    candrel::RegisterGame(engine_.components());
    device_->FollowEngineTime(engine_.time());
    // An empty result means that the keys were taken. They are needed before ConfigPath and before
    // an answer can be encrypted.
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(kKeys), "");
    engine::Node* server = engine_.CreateNode("Server");
    server->AddComponent<candrel::CommHttpClient>()->SetConfig(kServer);
    candrel::GameMgr::Instance().SetGuideStep(9);
    // The scene's canvas, which the battle view goes under, and the board it starts.
    if (auto prefab = engine_.resources().LoadPrefab("Scenes/Game")) engine_.Instantiate(*prefab->root);
    // The query of a configuration request is encrypted, so its URL does not tell which document
    // is wanted. CallOf compares with these two paths instead, which works because the same query
    // and keys give the same path.
    commonConfigPath_ = ConfigPath("commonconfig");
    newValuePath_ = ConfigPath("newvalue");
    // One scripted answer per call name, which a test may replace at any time, since the handler
    // looks it up at each request. The payout list holds three paid records, one of status 1 and a
    // null entry, so that the counting has something to leave out.
    answers_ = {
        {"login", Ok(R"({"ID":1001,"name":"小明","device_id":"fake-device-0001","money":0.5,"is_register":0,)"
                     R"("created_at":1765900000,"login_at":1766000000})")},
        {"en/get/userdata", Ok(R"({"data":[]})")},
        {"en/get/usercache", Ok(R"({"data":[]})")},
        {"commonconfig",
         ConfigAnswer(testsupport::ReadSourceFile("tests/fixtures/server/commonconfig.json"))},
        {"newvalue", ConfigAnswer("{}")},
        {"en/get/userwithdraw",
         Ok(R"({"GetUserWithdrawResp":[)"
            R"({"id":1,"created_at":1765999000,"withdraw_value":0.3,"status":2},)"
            R"({"id":2,"created_at":1765999000,"withdraw_value":0.3,"status":2},)"
            R"({"id":3,"created_at":1765999000,"withdraw_value":5,"status":2},)"
            R"({"id":4,"created_at":1765999000,"withdraw_value":5,"status":1},null]})")},
        {"en/get/servertime", Ok(R"({"servertime":1766000000})")},
        {"en/user/data", Ok(R"({})")},
        {"en/user/cache", Ok(R"({})")},
        {"en/update/userinfo", Ok(R"({"ID":1001})")},
    };
    http_->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
      const std::string call = CallOf(request.url);
      // Logged before the hold is looked at, so a held request counts as sent.
      calls_.push_back(call);
      // No response leaves the request waiting in the client, where Release finds it.
      if (held_.count(call) != 0) return std::nullopt;
      const auto answer = answers_.find(call);
      // A call that nobody scripted fails without a status, as on a broken connection, instead of
      // passing for an empty success.
      if (answer == answers_.end()) return engine::HttpResponse{std::nullopt, "", "unscripted"};
      return engine::HttpResponse{200, candrel::AesCbcUtil::Encrypt(answer->second, kKeys).text, ""};
    });
  }

  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.dataRoot = testsupport::ShippedData();
    standins_.Install(s);
    http_ = standins_.http;
    device_ = standins_.device;
    analytics_ = standins_.analytics;
    return s;
  }
  static std::string ConfigPath(const std::string& key) {
    // The parameters, their order and their values must match what the client sends. Otherwise
    // CallOf would not know the configuration calls, and their steps would stay unanswered.
    return *candrel::CommHttpClient::EncryptedQueryPath("en/user/config",
                                                        "key=" + key + "&app_ver=100&app_id=72");
  }
  /// The call a request makes: its path, or the configuration document it fetches.
  std::string CallOf(const std::string& url) const {
    // An address on another host is known by its last segment, so the update's download becomes
    // "update.apk".
    if (url.rfind(kServer.baseUrl, 0) != 0) return url.substr(url.rfind('/') + 1);
    std::string path = url.substr(kServer.baseUrl.size() + 1);
    if (path == commonConfigPath_) return "commonconfig";
    if (path == newValuePath_) return "newvalue";
    // Cuts off the query; a path without one stays whole, because the search then gives npos.
    path = path.substr(0, path.find('?'));
    return path == "en/user/login" ? "login" : path;
  }
  /// Answers the held requests of `call` now, as scripted.
  void Release(const std::string& call) {
    // Lifted first, so requests that follow are answered by the handler straight away.
    held_.erase(call);
    // The waiting list has only ids and the log has the URLs, so the two are matched by id. Other
    // calls still on hold are left alone.
    for (engine::HttpRequestId id : http_->Waiting())
      for (const auto& sent : http_->sent.entries())
        if (sent.id == id && CallOf(sent.request.url) == call)
          http_->Respond(id, {200, candrel::AesCbcUtil::Encrypt(answers_[call], kKeys).text, ""});
  }

  /// The start-up behaviour starts: the loading panel shows and its chain begins.
  void Launch() {
    // Registered before Main exists, so that goMain_ counts from the very first hand-over.
    candrel::MsgDispatcher::RegisterMsg(&listener_, candrel::MsgNameDefine::GO_MAIN,
                                        [this](const candrel::ParamList&) { ++goMain_; });
    main_ = engine_.CreateNode("Main")->AddComponent<candrel::Main>();
    // A tick of zero length runs the start of the new components without moving the bar's time.
    engine_.Tick(0);
  }
  // Null once the current panel is another one, so a test that goes past the hand-over has to
  // check it before use.
  PanelLoading* panel() const { return dynamic_cast<PanelLoading*>(candrel::PanelMgr::Instance().current()); }
  // Returns the condition itself, not whether time ran out, so a wait that succeeds in its last
  // step still counts.
  bool RunUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit && !done(); t += kStep) engine_.Tick(kStep);
    return done();
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : analytics_->events.entries()) out.push_back(e.name + " " + e.properties);
    return out;
  }
  bool HasEvent(const std::string& name) const {
    for (const auto& e : analytics_->events.entries())
      if (e.name == name) return true;
    return false;
  }
  // Reads the record of panel switches, so it says that the main panel was asked for, even if it
  // is not the current one now.
  bool PanelMainAsked() const {
    for (const auto& r : candrel::PanelMgr::Instance().switchRecoders())
      if (r.panelType == PanelName::PanelMain) return true;
    return false;
  }
  // The search includes inactive objects, so a battle that was made but is still hidden is found
  // too.
  bool BattleMade() { return engine_.FindObjectOfType<candrel::CombatControl>(true) != nullptr; }
  /// A press and release at the centre of the open dialog's button `name`, through the input path.
  bool Press(DialogName dialog, const std::string& name) {
    candrel::DialogBase* view = candrel::DialogMgr::Instance().Get(dialog);
    if (view == nullptr) return false;
    for (engine::Node* n : view->transList) {
      if (n->name() != name) continue;
      // The button's own rectangle is carried into canvas space, where pointer positions are
      // given. The tap then goes through the ordinary hit test, so something lying over the button
      // would take it.
      const engine::UiFrame frame = engine::UiFrameOf(*n);
      const engine::UiRect r = engine::TransformRect(frame.toCanvas, frame.local);
      const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
      engine_.input().Push({engine::PointerPhase::Down, c, 0});
      engine_.input().Push({engine::PointerPhase::Up, c, 0});
      // The pushed events are handled in the following frames; 0.1 s at sixty steps a second gives
      // about six of them.
      engine_.RunFor(0.1, kStep);
      return true;
    }
    return false;
  }

  testsupport::ProcessReset reset_;
  testsupport::Standins standins_;
  // These three are declared before engine_ on purpose of order: building engine_ calls
  // Settings(), which fills them. Declared after it, their null initialisers would run later and
  // wipe the pointers.
  engine::FakeHttpClient* http_ = nullptr;
  engine::FakeDevice* device_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::Engine engine_;
  std::string commonConfigPath_, newValuePath_;
  std::map<std::string, std::string> answers_;
  std::set<std::string> held_;
  std::vector<std::string> calls_;
  candrel::Main* main_ = nullptr;
  Listener listener_;
  int goMain_ = 0;
};

TEST(PanelLoadingRules, TheBarTargetsFollowTheStepsAndKeepTheLastPastSeven) {
  // Read with an offset of one, as the loop begins at -1. One step aims at 20, three at 60, six at
  // 90 and seven at 100; below one the target is 0, and 8 and 9 stay at 100.
  const int expected[] = {0, 0, 20, 40, 60, 70, 80, 90, 100, 100, 100};
  for (int steps = -1; steps <= 9; ++steps)
    EXPECT_EQ(PanelLoading::TargetFor(steps), expected[steps + 1]) << steps;
}

TEST(PanelLoadingRules, ALoginFailureIsReportedByItsFirstPiece) {
  // The piece before the first underscore decides. Known codes are reported as they are and eee as
  // a parsing error, whether or not the blocker is open. With the blocker open, http and unknown
  // codes are both reported as "http"; with it closed they give 网络错误 and "null".
  struct Case {
    const char* message;
    bool noNetworkOpen;
    const char* category;
  };
  const Case cases[] = {
      {"10000025_设备异常", false, "10000025"},
      {"10000025_设备异常", true, "10000025"},
      {"10000003_x", false, "10000003"},
      {"10000027_今日次数已用完", false, "10000027"},
      {"eee_解析错误", false, "Json错误"},
      {"eee_解析错误", true, "Json错误"},
      {"http_网络错误", false, "网络错误"},
      {"http_网络错误", true, "http"},
      {"10000099_别的", false, "null"},
      {"10000099_别的", true, "http"},
      {"", false, "null"},
      {"no underscore", false, "null"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PanelLoading::LoadFailCategory(c.message, c.noNetworkOpen), c.category)
        << c.message << " open=" << c.noNetworkOpen;
}

TEST_F(StartupTest, AFullBarTakesThreeSecondsAtLeastThenHandsOverOnce) {
  Launch();
  ASSERT_NE(panel(), nullptr);
  engine_.RunFor(2.95, kStep);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->index, 7);  // every answer is in long before the bar
  // The steps are complete but the bar is not, so what holds the launch back here is the bar's
  // pace and not the server.
  EXPECT_LT(panel()->progress, 100);
  EXPECT_EQ(goMain_, 0);
  ASSERT_TRUE(RunUntil([&] { return goMain_ > 0; }, 1.0));
  // Two more seconds after the hand-over, in which a repeated GO_MAIN would raise the count to 2.
  engine_.RunFor(2.0, kStep);
  EXPECT_EQ(goMain_, 1);
  EXPECT_TRUE(main_->wentMain());
  EXPECT_TRUE(PanelMainAsked());
  EXPECT_TRUE(BattleMade());
  EXPECT_EQ(engine_.Find("Canvas/CombatScene") != nullptr || engine_.Find("CombatScene") != nullptr, true);
  // The scripted login has is_register 0, a returning player: no registration event, no consent
  // dialog and the ordinary home event.
  EXPECT_FALSE(HasEvent("new_Reg"));
  EXPECT_TRUE(HasEvent("home_show"));
  EXPECT_FALSE(HasEvent("home_show_first"));
  EXPECT_FALSE(candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogRequest));
  // The payout list: only the paid ones, counted per amount.
  const candrel::DataManager& data = candrel::DataManager::Instance();
  // Of the five entries, the one with status 1 and the null are left out: two payouts of 0.3 and
  // one of 5 make three.
  EXPECT_EQ(data.WithdrawRecord(), 3);
  EXPECT_EQ(candrel::DataManager::Instance().WithDrawCounts(),
            (std::map<std::string, int>{{"0.3", 2}, {"5", 1}}));
}

// The login and the five other reads make six steps, whose target is 90.
TEST_F(StartupTest, WithoutTheConfigurationTheBarStopsAtSixStepsWithNoBattleUntilTheRetryIsAnswered) {
  answers_["commonconfig"] = R"({"code":10000001,"message":"出错","data":null})";
  Launch();
  engine_.RunFor(10, kStep);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->index, 6);
  EXPECT_EQ(panel()->progress, PanelLoading::TargetFor(6));
  // After ten seconds the bar stands exactly on the target for six steps. It waits there and does
  // not creep on to full.
  EXPECT_EQ(panel()->progress, 90);
  EXPECT_EQ(goMain_, 0);
  EXPECT_FALSE(BattleMade());
  EXPECT_GE(Count("commonconfig"), 2) << "the missing step is asked again";
  EXPECT_EQ(Count("login"), 1) << "only the missing step";
  EXPECT_EQ(Count("newvalue"), 1);

  // Once the server answers, the retry completes the bar; each step counted once.
  answers_["commonconfig"] =
      ConfigAnswer(testsupport::ReadSourceFile("tests/fixtures/server/commonconfig.json"));
  // The handler reads answers_ at each request, so the next retry gets the good document without
  // any help from the test.
  ASSERT_TRUE(RunUntil([&] { return goMain_ > 0; }, 10));
  EXPECT_TRUE(BattleMade());
  EXPECT_EQ(Count("login"), 1);
}

TEST_F(StartupTest, TheReadsStartOnlyOnceTheLoginIsIn) {
  held_ = {"login"};
  Launch();
  engine_.RunFor(1, kStep);
  // A whole second has passed and the log holds the login alone, so no read went out ahead of it.
  EXPECT_EQ(calls_, std::vector<std::string>{"login"});
  EXPECT_EQ(panel()->index, 0);
  EXPECT_EQ(panel()->progress, 0);
  Release("login");
  engine_.RunFor(0.5, kStep);
  for (const char* read :
       {"en/get/userdata", "commonconfig", "newvalue", "en/get/userwithdraw", "en/get/servertime"})
    EXPECT_EQ(Count(read), 1) << read;
  // Two requests go to this call in one launch, unlike the reads above with one each.
  EXPECT_EQ(Count("en/get/usercache"), 2);
  EXPECT_EQ(panel()->index, 7);
}

TEST_F(StartupTest, TheLastRunsUnansweredUploadGoesOutBeforeTheSavedRecordsAreRead) {
  // Leaves the mark of an earlier run whose upload was never answered. It must be there before
  // Launch, as the chain looks for it on its way to the saved records.
  engine_.prefs().SetString(candrel::UserNetData::PendingPrefKey("user_info"), R"({"OpenNum":4})");
  held_ = {"en/user/data"};
  Launch();
  engine_.RunFor(1, kStep);
  EXPECT_EQ(Count("en/user/data"), 1);
  // Reading now could bring back the server's older record in place of the change that is still on
  // its way up.
  EXPECT_EQ(Count("en/get/userdata"), 0);
  EXPECT_EQ(Count("en/get/usercache"), 0);
  EXPECT_EQ(Count("commonconfig"), 1);  // the other reads do not wait
  EXPECT_EQ(panel()->index, 4);
  Release("en/user/data");
  engine_.RunFor(0.5, kStep);
  EXPECT_EQ(Count("en/get/userdata"), 1);
  // The step count goes from 4 to 7 once the upload is answered and the reads that waited for it
  // come in.
  EXPECT_EQ(panel()->index, 7);
}

TEST_F(StartupTest, AFailedLoginIsReportedAndAskedAgainAfterAQuietSpell) {
  answers_["login"] = R"({"code":10000025,"message":"设备异常","data":null})";
  Launch();
  engine_.RunFor(4.5, kStep);
  // Still the first request after 4.5 s; the second has gone out by 6 s. A retry in each frame
  // would show up here as a much higher count.
  EXPECT_EQ(Count("login"), 1);
  EXPECT_EQ(panel()->progress, 0);
  std::vector<std::string> fails;
  for (const std::string& e : Events())
    if (e.rfind("load_server_fail", 0) == 0) fails.push_back(e);
  // One failed login gives one report, and its text is the code that LoadFailCategory takes from
  // the front of the message.
  EXPECT_EQ(fails, std::vector<std::string>{R"(load_server_fail {"Error":"10000025"})"});
  // Without the retry a passing server error would hold the bar for good.
  engine_.RunFor(1.5, kStep);
  EXPECT_EQ(Count("login"), 2);
  answers_["login"] = R"({"code":0,"message":"ok","data":{"ID":1001,"is_register":0}})";
  ASSERT_TRUE(RunUntil([&] { return goMain_ > 0; }, 15));
  // The loading panel may already be gone after the hand-over. In that case 7 is put in, as the
  // bar could not have finished with fewer steps.
  EXPECT_EQ(panel() != nullptr ? panel()->index : 7, 7);
  EXPECT_EQ(goMain_, 1);
}

TEST_F(StartupTest, AFirstLoginAsksForConsentAndAgreeingGoesOnOnce) {
  // is_register 1 marks a first login, which puts the consent between the full bar and the
  // hand-over.
  answers_["login"] = R"({"code":0,"message":"ok","data":{"ID":1001,"is_register":1}})";
  Launch();
  ASSERT_TRUE(RunUntil([&] { return panel() != nullptr && panel()->finished(); }, 5));
  engine_.RunFor(1, kStep);
  EXPECT_TRUE(HasEvent("new_Reg"));
  EXPECT_TRUE(candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogRequest));
  // The bar is finished, yet nothing has been handed over: the dialog holds the launch until the
  // player answers.
  EXPECT_EQ(goMain_, 0);
  EXPECT_FALSE(PanelMainAsked());
  ASSERT_TRUE(Press(DialogName::DialogRequest, "Btn_Yes"));
  engine_.RunFor(1, kStep);
  EXPECT_EQ(goMain_, 1);
  EXPECT_TRUE(HasEvent("ysxy_agree"));
  EXPECT_TRUE(HasEvent("home_show_first"));
  EXPECT_TRUE(PanelMainAsked());
  EXPECT_FALSE(candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogRequest));
  // A second hand-over would set the board up again under the player.
  candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::GO_MAIN);
  // The message was sent a second time by hand, and the record must still hold a single switch to
  // the main panel.
  EXPECT_EQ(std::count_if(candrel::PanelMgr::Instance().switchRecoders().begin(),
                          candrel::PanelMgr::Instance().switchRecoders().end(),
                          [](const auto& r) { return r.panelType == PanelName::PanelMain; }),
            1);
}

TEST_F(StartupTest, DisagreeingQuitsTheGame) {
  answers_["login"] = R"({"code":0,"message":"ok","data":{"ID":1001,"is_register":1}})";
  int quits = 0;
  // Counts the request to quit in place of ending the process that runs the tests.
  candrel::ApplicationQuit::SetHandler([&] { ++quits; });
  Launch();
  ASSERT_TRUE(
      RunUntil([&] { return candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogRequest); }, 5));
  // Gives the dialog a second to settle before its button is pressed at its place on the canvas.
  engine_.RunFor(1, kStep);
  ASSERT_TRUE(Press(DialogName::DialogRequest, "Btn_Close"));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(HasEvent("ysxy_disagree"));
  EXPECT_EQ(goMain_, 0);
  // The handler is shared by the process and refers to the local `quits`, so it has to be taken
  // out before this function returns.
  candrel::ApplicationQuit::SetHandler({});
}

TEST_F(StartupTest, FlightModeDuringLoadingShowsTheBlockerThenRestartsTheChain) {
  held_ = {"login"};
  Launch();
  device_->reachability = engine::NetworkReachability::NotReachable;
  // Time enough for the watcher to notice the change and open the blocker.
  engine_.RunFor(0.6, kStep);
  candrel::DialogMgr& dialogs = candrel::DialogMgr::Instance();
  EXPECT_TRUE(dialogs.IsShowDialog(DialogName::DialogNoNetwork));
  EXPECT_TRUE(candrel::NetWorkeTemp::Instance().IsNoNetwork());
  engine_.RunFor(1, kStep);
  // No new login is tried during the outage; the chain waits for the network.
  EXPECT_EQ(Count("login"), 1);
  // Only lets new requests through. The first login stays unanswered, so what completes the launch
  // is the one the restarted chain sends.
  held_.clear();
  device_->reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  engine_.RunFor(0.6, kStep);
  EXPECT_FALSE(dialogs.IsShowDialog(DialogName::DialogNoNetwork));
  // The blocker is gone from the manager altogether and not merely hidden.
  EXPECT_EQ(dialogs.Get(DialogName::DialogNoNetwork), nullptr);
  EXPECT_FALSE(candrel::NetWorkeTemp::Instance().IsOpen());
  EXPECT_EQ(Count("login"), 2);
  ASSERT_TRUE(RunUntil([&] { return goMain_ > 0; }, 5));

  // On the main screen an outage only shows and closes the blocker.
  engine_.RunFor(0.5, kStep);
  device_->reachability = engine::NetworkReachability::NotReachable;
  engine_.RunFor(0.6, kStep);
  EXPECT_TRUE(dialogs.IsShowDialog(DialogName::DialogNoNetwork));
  device_->reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  engine_.RunFor(0.6, kStep);
  EXPECT_FALSE(dialogs.IsShowDialog(DialogName::DialogNoNetwork));
  // Still the two logins from the loading phase: once the game has been handed over, a network
  // that returns starts no chain.
  EXPECT_EQ(Count("login"), 2);
  EXPECT_EQ(goMain_, 1);
}

TEST_F(StartupTest, AnUpdateRequestWhileOneDownloadsIsIgnored) {
  Launch();
  // Keeps the download open, so that the second request meets one that is still loading.
  held_ = {"update.apk"};
  const std::string url = "https://cdn.example/update.apk";
  candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::START_LOAD, {url});
  ASSERT_NE(main_->download(), nullptr);
  EXPECT_EQ(main_->download()->loadStause, candrel::LoadStatus::Loading);
  // No time is stepped between the two messages, so the loading chain cannot add requests of its
  // own and an equal count means that the second message sent nothing.
  const size_t sent = http_->sent.entries().size();
  candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::START_LOAD, {url});
  EXPECT_EQ(http_->sent.entries().size(), sent);
  EXPECT_EQ(main_->download()->loadStause, candrel::LoadStatus::Loading);
}

}  // namespace
