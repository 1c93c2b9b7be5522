// Adverts headless: the scripted advert service calls back from threads of its own, ThreadManager
// hands each callback to the main thread, and the fake HTTP client answers the server check through
// the real cipher and envelope.

#include "game/ads/AdManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/ProcessReset.h"
#include "support/Shown.h"
#include "support/SourceFile.h"
#include "support/Standins.h"
#include "support/World.h"

namespace {

using candrel::AdManager;
using candrel::RewardLocation;
using engine::Decimal;
using Show = engine::ScriptedAdSdk::ShowResult;

// The constructor hands this pair to AesCbcUtil, and the scripted handler uses the same pair to
// read requests and seal answers. Both directions must share it, or the recorded checks could not
// be searched as JSON text.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
const candrel::CommHttpConfig kServer{"https://game.example", 72, "com.candrel.test"};
const std::string kCheckPath = "https://game.example/en/check/imp_callback";

// Builds the plain text of a server check answer. The two amounts are spliced in without quotes,
// so the caller must pass valid JSON numbers: "0.0123" arrives as the number 0.0123. The user ID
// matches the one the fixture logs in with.
std::string CheckAnswer(bool valid, const std::string& money, const std::string& balance) {
  return std::string(R"({"code":0,"message":"ok","data":{"isValid":)") + (valid ? "true" : "false") +
         R"(,"money":)" + money + R"(,"red_envelope_val":0,"user_info":{"ID":1001,"money":)" + balance +
         "}}}";
}

// Runs one AdManager on a full engine whose advert service, HTTP client and analytics are
// scripted. GoogleTest builds a new fixture for each test, so a test may change the scripts
// freely; within one test, however, the manager and the scripts keep their state from one video to
// the next.
class AdManagerTest : public ::testing::Test {
 public:
  // The order matters: configuration, HTTP client, keys and user are in place before the manager's
  // Init, and the handler is set before a check can be sent. Settings() has already run by the
  // first line of the body, so sdk_ and http_ can be used there.
  explicit AdManagerTest(int rvLimit = 50) : engine_(Settings()) {
    testsupport::UseShippedSettings();
    std::string error;
    std::string config = testsupport::FixtureCommonConfig();
    const std::string limit = R"("rv_amount_limit": 50)";
    // The limit is changed in the text of the configuration, before it is parsed. The search needs
    // the exact spelling and spacing of the fixture; if the text were not found, replace would
    // throw std::out_of_range. With rvLimit 20 the entry reads "rv_amount_limit": 20.
    config.replace(config.find(limit), limit.size(), R"("rv_amount_limit": )" + std::to_string(rvLimit));
    EXPECT_TRUE(candrel::DataManager::Instance().LoadCommConfig(config, error)) << error;
    engine_.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>()->SetConfig(kServer);
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(kKeys), "");
    candrel::CommLoginResponse user;
    user.ID = 1001;
    candrel::DataManager::Instance().SetUserInfo(user);
    // This revenue is what the server check is later expected to report as rv_value.
    sdk_->impression.publisherRevenue = "0.0456";
    // Requests outside the check path fail as unscripted. A check is recorded before its answer is
    // chosen, so checks_ also counts those that end in a refused connection. The answer is read
    // from checkAnswer_ at the time of the request, which lets a test change it after
    // construction.
    http_->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
      if (request.url.rfind(kCheckPath, 0) != 0) return engine::HttpResponse{std::nullopt, "", "unscripted"};
      checks_.push_back(candrel::AesCbcUtil::Decipher(*request.body, kKeys).text);
      if (!checkAnswer_) return engine::HttpResponse{std::nullopt, "", "connection refused"};
      return engine::HttpResponse{200, candrel::AesCbcUtil::Encrypt(*checkAnswer_, kKeys).text, ""};
    });
    // Taken on the thread that builds the fixture and steps the engine; each callback compares its
    // own thread with it.
    mainThread_ = std::this_thread::get_id();
    ads_ = engine_.CreateNode("Ads")->AddComponent<AdManager>();
    ads_->Init("test-channel");
    // Lets what Init started come back before the test body begins, so that tests start with a
    // loaded video.
    Settle();
  }

  // Called while engine_ is being initialised, and fills the raw pointers as a side effect. The
  // settings take ownership of the service, so its pointer is saved before the move, which leaves
  // the local one empty.
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    testsupport::Standins standins;
    standins.Install(s);
    http_ = standins.http;
    analytics_ = standins.analytics;
    auto sdk = std::make_unique<engine::ScriptedAdSdk>();
    sdk_ = sdk.get();
    s.adSdk = std::move(sdk);
    return s;
  }

  // Long enough for every queued callback (one per frame) and HTTP answer.
  void Settle() { engine_.RunFor(0.5); }

  const std::string& rewardId() const { return candrel::Config::Instance().Settings().ads.reward_id; }
  // Counts the loads recorded since the start, including those from Init, so tests compare a count
  // before with a count after.
  int Loads(const std::string& id) const {
    int n = 0;
    for (const auto& load : sdk_->loads.entries()) n += load.placementId == id;
    return n;
  }
  bool Toasted(std::string_view text) const { return testsupport::Toasted(text); }
  // The properties are compared as whole text, so key order and spacing count as well as the
  // values.
  bool Tracked(const std::string& event, const std::string& properties) const {
    for (const auto& e : analytics_->events.entries())
      if (e.name == event && e.properties == properties) return true;
    return false;
  }

  bool TrackedName(const std::string& event) const {
    for (const auto& e : analytics_->events.entries())
      if (e.name == event) return true;
    return false;
  }

  // Successes and failures are counted apart because a video can end with neither, as when it is
  // closed early. offMainThread is only ever raised, so one call on a wrong thread is not hidden
  // by later ones on the right thread.
  struct Outcome {
    int successes = 0;
    int failures = 0;
    std::vector<Decimal> rewards;
    bool offMainThread = false;
  };
  // Plays one video through the server check and returns what the caller was told. Old tips are
  // cleared first, so a later Toasted sees those of this video. The callbacks write to a local by
  // reference, so they must have run by the end of Settle; tests that hold a show open call the
  // manager directly instead.
  Outcome CheckAd() {
    Outcome out;
    candrel::LogicTips::Clear();
    ads_->checkAd(
        [&](const Decimal& reward) {
          ++out.successes;
          out.rewards.push_back(reward);
          out.offMainThread |= std::this_thread::get_id() != mainThread_;
        },
        [&] {
          ++out.failures;
          out.offMainThread |= std::this_thread::get_id() != mainThread_;
        },
        RewardLocation::通关奖励);
    Settle();
    return out;
  }

  // Declared first, so it is constructed before the engine and destroyed after it.
  testsupport::ProcessReset reset_;
  // These three pointers must stay declared before engine_. Members are initialised in declaration
  // order, so the nulls are set first and Settings() then overwrites them; declared after engine_,
  // they would be set back to null.
  engine::FakeHttpClient* http_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::ScriptedAdSdk* sdk_ = nullptr;
  engine::Engine engine_;
  AdManager* ads_ = nullptr;
  // By default the server accepts the video, credits 0.0123 and reports a balance of 1.5123. An
  // empty optional makes the check fail in transport.
  std::optional<std::string> checkAnswer_ = CheckAnswer(true, "0.0123", "1.5123");
  std::vector<std::string> checks_;
  std::thread::id mainThread_;
};

// Runs each ending of a video on the same manager. A credit of 0.0123 reaches the caller as
// Decimal(123), which is ten thousand coupons to the yuan.
TEST_F(AdManagerTest, EveryPathOfTheServerCheckedVideoCallsItsCallbacksOnceOnTheMainThread) {
  // An empty toast means that tips are not looked at, not that none may appear.
  struct Case {
    std::string name;
    std::function<void(AdManagerTest&)> arrange;
    int successes, failures;
    std::vector<Decimal> rewards;
    int serverChecks;
    std::string toast;
  };
  // The failure callback belongs to videos that could not be played: not ready, load error, play
  // failed. An early close and both kinds of failed server check call neither callback, and the
  // last two show a tip instead.
  const std::vector<Case> cases = {
      {"watched to the end", [](AdManagerTest&) {}, 1, 0, {Decimal(123)}, 1, ""},
      {"tapped, then closed early",
       [](AdManagerTest& t) { t.sdk_->showResults = {Show::ClickedThenEarly}; },
       1,
       0,
       {Decimal(123)},
       1,
       ""},
      {"reward after an early close",
       [](AdManagerTest& t) { t.sdk_->showResults = {Show::RewardAfterClose}; },
       1,
       0,
       {Decimal(123)},
       1,
       ""},
      {"closed early", [](AdManagerTest& t) { t.sdk_->showResults = {Show::ClosedEarly}; }, 0, 0, {}, 0, ""},
      {"not ready",
       [](AdManagerTest& t) {
         // With loads left unanswered the new load stays open, so the failure has to be reported
         // without waiting for it.
         t.sdk_->SetReady(t.rewardId(), false);
         t.sdk_->answerLoads = false;
       },
       0,
       1,
       {},
       0,
       std::string(candrel::Config::NO_AD_TIP)},
      {"load error",
       [](AdManagerTest& t) {
         // The video is not ready and the load that follows is answered with an error; the caller
         // must still hear of one failure, not two.
         t.sdk_->SetReady(t.rewardId(), false);
         t.sdk_->loadResults = {{false, "4001", "no fill"}};
       },
       0,
       1,
       {},
       0,
       std::string(candrel::Config::NO_AD_TIP)},
      {"play failed",
       [](AdManagerTest& t) { t.sdk_->showResults = {Show::Failed}; },
       0,
       1,
       {},
       0,
       std::string(candrel::Config::NO_AD_TIP)},
      {"server says invalid",
       [](AdManagerTest& t) { t.checkAnswer_ = CheckAnswer(false, "0", "1.5"); },
       0,
       0,
       {},
       1,
       std::string(AdManager::SERVER_CHECK_FAILED_TIP)},
      {"server call fails",
       [](AdManagerTest& t) { t.checkAnswer_ = std::nullopt; },
       0,
       0,
       {},
       1,
       std::string(AdManager::SERVER_CHECK_FAILED_TIP)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager and one service, so what an earlier case switched off is
    // restored before the next one arranges its own fault.
    checkAnswer_ = CheckAnswer(true, "0.0123", "1.5123");
    sdk_->answerLoads = true;
    sdk_->SetReady(rewardId(), true);
    ads_->mRewardAd->isLoading = false;  // a load a case above left waiting is forgotten
    checks_.clear();
    c.arrange(*this);
    // Counted after arrange, so that the increase comes from the video itself.
    const int loadsBefore = Loads(rewardId());
    const Outcome out = CheckAd();
    EXPECT_EQ(out.successes, c.successes);
    EXPECT_EQ(out.failures, c.failures);
    EXPECT_EQ(out.rewards, c.rewards);
    EXPECT_FALSE(out.offMainThread);
    EXPECT_EQ(static_cast<int>(checks_.size()), c.serverChecks);
    if (!c.toast.empty()) {
      EXPECT_TRUE(Toasted(c.toast));
    }
    EXPECT_GT(Loads(rewardId()), loadsBefore) << "a new video is asked for";
  }
}

TEST_F(AdManagerTest, TheServerCheckSendsThisImpressionsIdAndRevenueAndTheBalanceFollowsTheServer) {
  // Copied before the video is played, because the manager asks for another video afterwards and
  // the object may then describe that one.
  const std::string uuId = ads_->mRewardAd->uuId;  // the loaded video's
  CheckAd();
  ASSERT_EQ(checks_.size(), 1u);
  ASSERT_EQ(uuId.size(), 32u);
  EXPECT_NE(checks_[0].find(R"("uniq_id":")" + uuId + "\""), std::string::npos) << checks_[0];
  EXPECT_NE(checks_[0].find(R"("rv_value":0.0456)"), std::string::npos) << checks_[0];
  EXPECT_NE(checks_[0].find(R"("is_money":1)"), std::string::npos) << checks_[0];
  // 15123 at scale 4 is 1.5123, the balance in the answer's user_info. The credited 0.0123 is not
  // added on top of it.
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), Decimal::FromScaled(15123, 4));
  EXPECT_EQ(candrel::DataManager::Instance().getRvCount(), 1);
  EXPECT_TRUE(Tracked("ad_show", R"({"ad_location":"通关奖励","ad_type":"RV"})"));
  // The start counts one video for the player; the reward reports the impression's revenue.
  const auto adds = analytics_->userAdds.entries();
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0], R"({"ad_count_rv":1})");
  EXPECT_TRUE(TrackedName("Quvex_ilrd"));
}

// The refused answer still carries a balance of 1.5, yet the player's money must stay at the
// amount read before the video.
TEST_F(AdManagerTest, ARefusedImpressionCreditsNothing) {
  checkAnswer_ = CheckAnswer(false, "0", "1.5");
  const Decimal before = candrel::DataManager::Instance().CurMoney();
  CheckAd();
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), before);
  EXPECT_TRUE(Tracked("s2s_failed", R"({"reason":"isvalid"})"));
}

// The server may have credited a video whose answer was lost: the record is read again until an
// answer comes, and the balance shown is the server's.
TEST_F(AdManagerTest, ALostCheckAnswerReadsTheBalanceAgainUntilTheServerAnswers) {
  int rereads = 0;
  // Replaces the fixture's handler for the rest of the test, so checks_ and checkAnswer_ play no
  // part here.
  http_->SetHandler([&](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
    if (request.url.rfind(kCheckPath, 0) == 0)
      return engine::HttpResponse{std::nullopt, "", "connection reset"};
    if (request.url.find("en/update/userinfo") == std::string::npos)
      return engine::HttpResponse{std::nullopt, "", "unscripted"};
    // The first read is lost too; the second answers with the credited balance.
    if (++rereads == 1) return engine::HttpResponse{500, "fault", ""};
    return engine::HttpResponse{
        200,
        candrel::AesCbcUtil::Encrypt(
            R"({"code":0,"message":"ok","data":{"user_info":{"ID":1001,"money":1.53}}})", kKeys)
            .text,
        ""};
  });
  const Outcome out = CheckAd();
  EXPECT_EQ(out.successes, 0);
  // The first read of the balance follows the lost check within Settle; the second comes after a
  // wait of kBalanceRereadSeconds.
  EXPECT_EQ(rereads, 1);
  engine_.RunFor(AdManager::kBalanceRereadSeconds + 0.5);
  EXPECT_EQ(rereads, 2);
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), Decimal::FromScaled(153, 2));
  // Runs for as long as a full set of further reads would take, so a retry that was not stopped by
  // the answer would show up in the count.
  engine_.RunFor(AdManager::kBalanceRereadSeconds * AdManager::kBalanceRereads);
  EXPECT_EQ(rereads, 2) << "an answered read is not asked again";
}

// With isGiveRed off the caller gets no signal at all, neither success nor failure, so it must not
// wait for one.
TEST_F(AdManagerTest, AFlaggedDeviceGetsNoVideoAndNoCallback) {
  candrel::Config::Instance().isGiveRed = false;
  const Outcome out = CheckAd();
  EXPECT_EQ(out.successes + out.failures, 0);
  EXPECT_EQ(sdk_->shows.total(), 0u);
}

// The first call starts a load and its clock. At 299 seconds the load still counts as running, and
// at 301 it is stale and asked for again. The call at 299 must not restart the clock, or the last
// one would see a load only two seconds old.
TEST_F(AdManagerTest, AVideoLoadStillRunningIsNotAskedAgainUntilItIsStale) {
  sdk_->answerLoads = false;
  sdk_->SetReady(rewardId(), false);
  // Clears the mark of an earlier load, so that the first hasRewardAd starts a new one.
  ads_->mRewardAd->isLoading = false;
  const int before = Loads(rewardId());
  EXPECT_FALSE(ads_->hasRewardAd());
  EXPECT_EQ(Loads(rewardId()), before + 1);
  engine_.RunFor(299, 0.5f);
  EXPECT_FALSE(ads_->hasRewardAd());
  EXPECT_EQ(Loads(rewardId()), before + 1);
  engine_.RunFor(2, 0.5f);
  EXPECT_FALSE(ads_->hasRewardAd());
  EXPECT_EQ(Loads(rewardId()), before + 2);
}

// The success comes without a show, and the video still adds to the daily count.
TEST_F(AdManagerTest, WithAdvertsOffAVideoCountsAsWatchedAtOnce) {
  ads_->SetIsShowAd(false);
  const Outcome out = CheckAd();
  EXPECT_EQ(out.successes, 1);
  EXPECT_EQ(sdk_->shows.total(), 0u);
  EXPECT_EQ(candrel::DataManager::Instance().getRvCount(), 1);
}

TEST_F(AdManagerTest, CallbacksOfAShowWhoseManagerHasGoneAreDropped) {
  // A held show reports nothing by itself; the test sends shown, reward and close by hand.
  sdk_->showResults = {Show::Held};
  int successes = 0;
  ads_->showRewardAd([&] { ++successes; }, {}, RewardLocation::任务);
  engine_.Destroy(ads_->node());
  // One frame lets the destruction take effect before the service calls back.
  engine_.Tick(0.1f);
  sdk_->Shown(rewardId());
  sdk_->Reward(rewardId());
  sdk_->Close(rewardId(), true);
  Settle();
  EXPECT_EQ(successes, 0);
}

// The dialog is passed to checkAd as the owner of the callbacks. It goes away after the reward but
// before the close, and the check is still sent and its balance of 1.5123 kept; only the call to
// the owner is dropped.
TEST_F(AdManagerTest, ACallerThatHasGoneIsNotCalledButTheServerCreditIsKept) {
  engine::Node* dialog = engine_.CreateNode("Dialog");
  sdk_->showResults = {Show::Held};
  int successes = 0;
  ads_->checkAd([&](const Decimal&) { ++successes; }, {}, RewardLocation::大转盘, dialog);
  Settle();
  sdk_->Shown(rewardId());
  sdk_->Reward(rewardId());
  engine_.Destroy(dialog);
  sdk_->Close(rewardId(), true);
  Settle();
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(checks_.size(), 1u);
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), Decimal::FromScaled(15123, 4));
}

// With a chance of 30 a draw of 30 shows nothing and a draw of 29 shows the advert. The show is
// still absent after 0.9 seconds and present by 1.4.
TEST_F(AdManagerTest, TheInterstitialWithChanceShowsOneSecondLaterAndNeverInTheTutorial) {
  auto random = std::make_unique<engine::ScriptedRandom>(1);
  // Kept before the move, as the engine owns the generator afterwards and the test still has to
  // queue draws.
  engine::ScriptedRandom* draws = random.get();
  engine_.SetRandom(std::move(random));
  const std::string& pic = candrel::Config::Instance().Settings().ads.interstitial_pic_id;
  int closed = 0;
  candrel::GameMgr::Instance().IsGuide = true;  // no draw is made
  ads_->showInterPicAd(30, "Red", [&] { ++closed; });
  engine_.RunFor(2);
  EXPECT_EQ(sdk_->shows.total(), 0u);
  candrel::GameMgr::Instance().IsGuide = false;
  draws->QueueInt(30);  // not below 30: nothing
  ads_->showInterPicAd(30, "Red", [&] { ++closed; });
  engine_.RunFor(2);
  EXPECT_EQ(sdk_->shows.total(), 0u);
  draws->QueueInt(29);
  ads_->showInterPicAd(30, "Red", [&] { ++closed; });
  engine_.RunFor(0.9);
  EXPECT_EQ(sdk_->shows.total(), 0u);
  engine_.RunFor(0.5);
  ASSERT_EQ(sdk_->shows.total(), 1u);
  EXPECT_EQ(sdk_->shows.entries()[0], pic + "@Red");
  // Three calls were made but one advert shown, so the closing callback does not run for a call
  // that shows nothing.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Tracked("ad_inter_pic", R"({"ad_location":"Red"})"));
  EXPECT_TRUE(TrackedName("Quvex_ilrd"));
  ASSERT_GE(analytics_->userAdds.total(), 1u);
  EXPECT_EQ(analytics_->userAdds.entries().back(), R"({"ad_count_inter":1})");
}

TEST_F(AdManagerTest, TheBannerIsSizedByTheScreenAndShownOnlyIfNotCleanedMeanwhile) {
  const std::string& banner = candrel::Config::Instance().Settings().ads.banner_id;
  // Loads stay open until AnswerLoad, which lets the test clean the banner while its load is still
  // running.
  sdk_->answerLoads = false;
  ads_->loadBanner();
  ads_->cleanBannerAd();
  sdk_->AnswerLoad(banner);
  Settle();
  EXPECT_FALSE(sdk_->bannerShown[banner]);
  ads_->loadBanner();
  const auto& load = sdk_->loads.entries()[sdk_->loads.entries().size() - 1];
  EXPECT_EQ(load.extra.at("width"), "1080");
  EXPECT_EQ(load.extra.at("height"), "100");
  sdk_->AnswerLoad(banner);
  Settle();
  EXPECT_TRUE(sdk_->bannerShown[banner]);
}

// Lowers the daily limit to 20 through the fixture's constructor, since the configuration is
// loaded there.
class AdCapTest : public AdManagerTest {
 protected:
  AdCapTest() : AdManagerTest(20) {}
};

TEST_F(AdCapTest, AtTheDailyCapNoVideoIsShownAndNothingIsCalled) {
  // Raises the count without playing videos. It ends exactly at the limit, so 20 of 20 already
  // blocks the next one.
  for (int i = 0; i < 20; ++i) candrel::DataManager::Instance().addRvCount();
  const Outcome out = CheckAd();
  EXPECT_EQ(out.successes + out.failures, 0);
  EXPECT_EQ(sdk_->shows.total(), 0u);
  EXPECT_TRUE(Toasted(candrel::Config::DOG_USER_RVMAX));
}

// Five pieces of work are posted before the next frame, so the first tick must run 0 alone and the
// four after it 1 to 4.
TEST(ThreadHandOver, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrderOnePerFrame) {
  testsupport::ProcessReset reset;
  engine::Engine engine;
  auto* threads = engine.CreateNode("Threads")->AddComponent<candrel::ThreadManager>();
  engine.Tick(0.1f);
  const auto ticket = threads->Ticket(*threads);
  const candrel::ThreadManager::Poster poster = threads->MakePoster();
  std::vector<int> ran;
  bool offMain = false;
  const auto main = std::this_thread::get_id();
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i)
      poster.Post(ticket, [&, i] {
        ran.push_back(i);
        offMain |= std::this_thread::get_id() != main;
      });
  });
  // Joining first means that all five are queued before a frame runs; otherwise the result would
  // depend on how the threads were scheduled.
  worker.join();
  engine.Tick(0.1f);
  EXPECT_EQ(ran, std::vector<int>{0});
  for (int i = 0; i < 4; ++i) engine.Tick(0.1f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(offMain);
}

// The ticket and the poster outlive the manager, as they do when an advert calls back late.
TEST(ThreadHandOver, PostingAfterTheManagerHasGoneIsSafeAndRunsNothing) {
  testsupport::ProcessReset reset;
  engine::Engine engine;
  auto* threads = engine.CreateNode("Threads")->AddComponent<candrel::ThreadManager>();
  const auto ticket = threads->Ticket(*threads);
  const candrel::ThreadManager::Poster poster = threads->MakePoster();
  engine.DestroyImmediate(threads->node());
  bool ran = false;
  std::thread([&] { poster.Post(ticket, [&] { ran = true; }); }).join();
  // Gives several frames to any work that was queued after all, so that it would set the flag.
  engine.RunFor(0.2);
  EXPECT_FALSE(ran);
}

}  // namespace
