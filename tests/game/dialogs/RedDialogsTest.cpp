// The red packet dialogs over their shipped skins, with the scripted advert service and the local
// game server's own call handling in-process behind the fake HTTP client (real cipher, real storage),
// so that every amount a test sees is one the server credited. Time advances in fixed steps.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/calls/RequestHandler.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/GameSettings.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogGetPrize.h"
#include "game/dialogs/DialogRed.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CallServer.h"
#include "support/DialogGame.h"
#include "support/ProcessReset.h"
#include "support/Shown.h"
#include "support/SourceFile.h"
#include "support/Standins.h"
#include "support/World.h"

namespace {

using candrel::DialogMgr;
using candrel::DialogName;
using candrel::RewardLocation;
using engine::Decimal;
namespace dev = candrel::devserver;

// The local server's own app id, needed where a test writes to the storage directly: a credit
// under another id would not concern the player in the test.
constexpr int kAppId = testsupport::CallServer::kAppId;
const candrel::CipherKeys kKeys = testsupport::CallServer::kKeys;
const std::string kBaseUrl = testsupport::CallServer::kBaseUrl;

using LocalServer = testsupport::CallServer;

/// The shipped skins over a root canvas, a logged-in player known to the local server, the advert
/// manager on the scripted service, and the red packet section's ratios as a test sets them.
class RedWorld {
 public:
  // Settings() fills standins_ and sdk_ while engine_ is initialised, and server_ then attaches to
  // the HTTP client from standins_. The ratios are set to 0 before a dialog opens, so adverts that
  // depend on chance stay away unless a test asks for them. Messages are recorded before the first
  // frames run.
  RedWorld() : engine_(Settings()), server_(*standins_.http) {
    testsupport::SetUpDialogGame(engine_, standins_, server_);
    std::string error;
    EXPECT_TRUE(candrel::DataManager::Instance().LoadCommConfig(testsupport::FixtureCommonConfig(), error))
        << error;
    SetRatios(0);
    ads_ = engine_.CreateNode("Ads")->AddComponent<candrel::AdManager>();
    ads_->Init("test-channel");
    testsupport::RecordMessages(
        engine_,
        {candrel::MsgNameDefine::LOAD_NEXT_LEVEL, candrel::MsgNameDefine::MSG_ADD_MONEY,
         candrel::MsgNameDefine::MSG_REFRESH_HOME_NUM, candrel::MsgNameDefine::MSG_REFRESH_HOME_MONEY,
         candrel::MsgNameDefine::MSG_MATCH_RED_BAG, candrel::MsgNameDefine::MSG_GUIDE_SHOW,
         candrel::MsgNameDefine::MSG_GUIDE_HIDE},
        sent);
    Run(0.5);
  }

  /// Every ratio of the red packet section at `percent`.
  void SetRatios(int percent) {
    // Works on a copy of the configuration and stores it back, so the change takes effect with
    // SetCommConfig. The section is replaced as a whole, and its other fields keep their defaults.
    // Tests pass 0 or 100, which makes each outcome certain without scripting the random draws.
    candrel::DataManager& data = candrel::DataManager::Instance();
    candrel::CommConfigBean config = data.CommConfig();
    auto section = std::make_shared<candrel::CommRedpack_Section>();
    section->banner_ad_ratio = section->inter_ad_ratio = section->native_ad_ratio =
        section->inter_ad_ratio_getreward = percent;
    config.Redpack_Section = section;
    data.SetCommConfig(std::move(config));
  }
  candrel::DialogRed* OpenRed(candrel::ViewArgs args) {
    // Arguments are the kind of packet and, for a won one, whether it was saved earlier and is now
    // opened from home. The cast relies on the name and the class belonging together. One step of
    // 0.1 seconds then runs, which counts towards the delays that tests measure.
    auto* d = static_cast<candrel::DialogRed*>(DialogMgr::Instance().ShowDialog(DialogName::DialogRed, args));
    Run(0.1);
    return d;
  }
  // Tests read a null result as proof that no prize was opened.
  candrel::DialogGetPrize* Prize() const {
    return static_cast<candrel::DialogGetPrize*>(DialogMgr::Instance().Get(DialogName::DialogGetPrize));
  }
  candrel::DialogRed* Red() const {
    return static_cast<candrel::DialogRed*>(DialogMgr::Instance().Get(DialogName::DialogRed));
  }
  // Goes through the dialog's own node list and returns the first node of that name, or null.
  // Callers that use the result directly depend on the name being in the skin.
  static engine::Node* Find(candrel::DialogBase* dialog, const std::string& name) {
    for (engine::Node* n : dialog->transList)
      if (n->name() == name) return n;
    return nullptr;
  }
  /// A tap on a shown button, then half a second (past the tap guard, the callbacks and the answers).
  void Click(candrel::DialogBase* dialog, const std::string& name, double after = 0.5) {
    // An ASSERT in a helper leaves the helper and not the test, so a test goes on after a failed
    // click. That is why tests assert Prize() themselves before they use it. The tap goes straight
    // to OnClick, hence the check that the button can be seen at all.
    ASSERT_NE(dialog, nullptr);
    engine::Node* node = Find(dialog, name);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(node->activeInHierarchy()) << name << " is hidden";
    dialog->OnClick(node);
    Run(after);
  }
  // Steps of 0.1 seconds, so half a second is five frames.
  void Run(double seconds) { engine_.RunFor(seconds, 0.1f); }
  int Count(const std::string& name) const {
    // Looked up with find, so that asking for a message that was not sent adds no empty entry.
    auto it = sent.find(name);
    return it == sent.end() ? 0 : static_cast<int>(it->second.size());
  }
  bool Toasted(std::string_view text) const { return testsupport::Toasted(text); }
  int VideoShows() const { return testsupport::RewardedVideoShows(*sdk_); }

  engine::Engine& engine() { return engine_; }
  LocalServer& server() { return server_; }
  engine::ScriptedAdSdk& sdk() { return *sdk_; }
  // Maps a message name to its sendings in order, each with its list of arguments:
  // sent[name][0][1] is the second argument of the first one.
  testsupport::SentMessages sent;

 private:
  engine::EngineSettings Settings() { return testsupport::DialogEngineSettings(standins_, sdk_); }

  testsupport::ProcessReset reset_;
  testsupport::Standins standins_;
  engine::ScriptedAdSdk* sdk_ = nullptr;
  engine::Engine engine_;
  LocalServer server_;
  candrel::AdManager* ads_ = nullptr;
};

// A missing node or image gives "?", so a comparison fails with readable text instead of a null
// access.
std::string Sprite(candrel::DialogBase* d, const std::string& node) {
  engine::Node* n = RedWorld::Find(d, node);
  auto* image = n != nullptr ? n->GetComponent<engine::Image>() : nullptr;
  return image != nullptr ? image->sprite : "?";
}

// The open button's picture, the video mark and the close button all follow from one rule, whether
// the packet costs a video. A won packet costs one in normal play and none in the tutorial.
TEST(DialogRedTest, EachKindShowsItsPictureVideoRuleAndCloseDelay) {
  struct Case {
    RewardLocation kind;
    bool guide;
    std::string picture;
    bool video;
  } cases[] = {
      {RewardLocation::新人奖励, true, "img_red_super", false},
      {RewardLocation::通关奖励, false, "img_red_super", true},
      {RewardLocation::通关奖励, true, "img_red_super", false},
      {RewardLocation::悬浮奖励, false, "img_red_large", true},
      {RewardLocation::棋子奖励, false, "img_red_large", true},
      {RewardLocation::消除奖励, false, "img_red_ordinary", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(candrel::RewardLocationName(c.kind)) + (c.guide ? " in the tutorial" : ""));
    // Each case gets a fresh world, so no dialog or tutorial flag carries over.
    RedWorld w;
    // Set before the dialog opens, since the tutorial decides how it is built up.
    candrel::GameMgr::Instance().IsGuide = c.guide;
    candrel::DialogRed* red = w.OpenRed({c.kind});
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(Sprite(red, "Red_Bg"), "Sprites/Dialog/Red/" + c.picture);
    EXPECT_EQ(Sprite(red, "Btn_Open"),
              std::string("Sprites/Dialog/Red/ic_red_open_") + (c.video ? "2" : "1"));
    EXPECT_EQ(RedWorld::Find(red, "WatchRV")->activeSelf(), c.video);
    engine::Node* close = RedWorld::Find(red, "Btn_Close");
    // With the 0.1 seconds from OpenRed this makes 2.9, just short of the delay; the next wait
    // brings it to 3.1. A packet without a video must still have no close button then.
    w.Run(2.8);
    EXPECT_FALSE(close->activeSelf()) << "shown before three seconds";
    w.Run(0.2);
    EXPECT_EQ(close->activeSelf(), c.video);
  }
}

// The guide message carries the step after the current one: step 0 asks for 1 and step 8 for 9.
TEST(DialogRedTest, TutorialStepsPointAtTheOpenButtonAndKeepTheCloseButtonHidden) {
  for (const int step : {0, 8}) {
    RedWorld w;
    candrel::GameMgr::Instance().IsGuide = true;
    candrel::GameMgr::Instance().SetGuideStep(step);
    candrel::DialogRed* red = w.OpenRed({step == 0 ? RewardLocation::新人奖励 : RewardLocation::通关奖励});
    ASSERT_EQ(w.Count("MSG_GUIDE_SHOW"), 1);
    EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_SHOW"][0][0]), step == 0 ? 1 : 9);
    // Past the three seconds after which a packet with a video would show its close button.
    w.Run(3.5);
    EXPECT_FALSE(RedWorld::Find(red, "Btn_Close")->activeSelf());
  }
}

TEST(DialogRedTest, RatiosDecideTheBannerTheInterstitialAndTheNativeAdvert) {
  for (const int ratio : {0, 100}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    RedWorld w;
    w.SetRatios(ratio);
    const std::string banner = candrel::Config::Instance().Settings().ads.banner_id;
    candrel::DialogRed* red = w.OpenRed({RewardLocation::悬浮奖励});
    w.Run(0.7);
    EXPECT_FALSE(w.sdk().bannerShown[banner]) << "the banner waits a second";
    w.Run(0.5);
    EXPECT_EQ(w.sdk().bannerShown[banner], ratio == 100);
    // Brings the time to 3.3 seconds, because Click needs the close button to be visible.
    w.Run(2);
    // Counted just before closing, so the difference is what closing itself shows. The click is
    // followed by 1.5 seconds, as the interstitial comes a second late.
    const size_t showsBefore = w.sdk().shows.entries().size();
    w.Click(red, "Btn_Close", 1.5);
    EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
    EXPECT_FALSE(w.sdk().bannerShown[banner]) << "closing takes the banner away";
    EXPECT_EQ(w.sdk().shows.entries().size() - showsBefore, ratio == 100 ? 1u : 0u) << "the interstitial";

    // Opened directly, without a video, as just the layout matters here. With the native advert
    // the panel moves up to 250, and without it stays at 0.
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize,
                                     {Decimal(500), RewardLocation::悬浮奖励, false});
    w.Run(0.1);
    candrel::DialogGetPrize* prize = w.Prize();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->isShowNative, ratio == 100);
    EXPECT_FLOAT_EQ(prize->Bg->anchoredPosition().y, ratio == 100 ? 250.0f : 0.0f);
  }
}

// Closing a won packet saves it and moves the game on, so the count goes 1, 2. Opening one from
// home takes it off again, which leaves 1, and does not move the game on.
TEST(DialogRedTest, GivingUpTwoWonPacketsSavesTwoAndOpeningOneFromHomeLeavesOne) {
  RedWorld w;
  candrel::UserNetData& saved = candrel::UserNetData::Instance();
  for (int won = 1; won <= 2; ++won) {
    candrel::DialogRed* red = w.OpenRed({RewardLocation::通关奖励, false});
    // Waits until the close button has appeared; a click on a hidden button fails the test.
    w.Run(3.1);
    w.Click(red, "Btn_Close");
    EXPECT_EQ(saved.userNetInfo().passRedNum, won);
    EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), won);
    // The third argument of the message is the number of saved packets that home shows.
    EXPECT_EQ(std::any_cast<int>(w.sent["MSG_REFRESH_HOME_NUM"].back()[2]), won);
  }
  EXPECT_GE(w.server().Count("en/user/data"), 2) << "each saved at once";

  candrel::DialogRed* red = w.OpenRed({RewardLocation::通关奖励, true});
  w.Click(red, "Btn_Open");
  ASSERT_NE(w.Prize(), nullptr) << "the video was credited";
  // The saved packet is used up once the video is credited, before the prize is taken.
  EXPECT_EQ(saved.userNetInfo().passRedNum, 1);
  EXPECT_EQ(std::any_cast<int>(w.sent["MSG_REFRESH_HOME_NUM"].back()[2]), 1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
  w.Click(w.Prize(), "Btn_GetPrize");
  // Both of these come from the loop above, one for each packet given up.
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 2) << "a saved packet does not move the game on";
  ASSERT_EQ(w.Count("MSG_ADD_MONEY"), 1);
  EXPECT_EQ(std::any_cast<RewardLocation>(w.sent["MSG_ADD_MONEY"][0][0]), RewardLocation::通关奖励);
  EXPECT_EQ(w.Count("MSG_REFRESH_HOME_MONEY"), 1);
}

// The next level waits for the prize to be taken, not for the packet to be opened: the count is 0
// while the prize shows and 1 after the tap. An opened packet is not saved for later either.
TEST(DialogRedTest, AWonPacketMovesTheGameOnOnceItsRewardIsTaken) {
  RedWorld w;
  w.Click(w.OpenRed({RewardLocation::通关奖励, false}), "Btn_Open");
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 0);
  EXPECT_EQ(candrel::UserNetData::Instance().userNetInfo().passRedNum, 0);
  w.Click(w.Prize(), "Btn_GetPrize");
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogGetPrize));
}

// The won prize owes the game a move to the next level. When another prize takes its place, that
// debt has to pass to the new one, or the game would stay on the finished level.
TEST(DialogRedTest, APrizeArrivingOverAnUntakenWonPrizeStillMovesTheGameOnOnce) {
  RedWorld w;
  w.Click(w.OpenRed({RewardLocation::通关奖励, false}), "Btn_Open");
  ASSERT_NE(w.Prize(), nullptr);
  // The board's clearing packet, released by the last move, is opened while the won prize shows.
  w.Click(w.OpenRed({RewardLocation::消除奖励}), "Btn_Open");
  ASSERT_NE(w.Prize(), nullptr);
  // The same dialog now shows the clearing prize; the money message of the won one was sent when
  // it was replaced.
  EXPECT_EQ(w.Prize()->location, RewardLocation::消除奖励);
  ASSERT_EQ(w.Count("MSG_ADD_MONEY"), 1) << "the replaced prize is announced, not lost";
  EXPECT_EQ(std::any_cast<RewardLocation>(w.sent["MSG_ADD_MONEY"][0][0]), RewardLocation::通关奖励);
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 0);
  w.Click(w.Prize(), "Btn_GetPrize");
  // One move after two prizes: the debt is paid when the second is taken, and the money count
  // reaches 2 because that prize is announced as well.
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 1);
  EXPECT_EQ(w.Count("MSG_ADD_MONEY"), 2);
  // The next prize owes nothing.
  w.Click(w.OpenRed({RewardLocation::悬浮奖励}), "Btn_Open");
  w.Click(w.Prize(), "Btn_GetPrize");
  EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 1);
}

// The amount is cut to whole coupons and not rounded, so 1234.9 shows 1234 and not 1235. The test
// checks both the function and the text on the open dialog.
TEST(DialogGetPrizeTest, ShowsTheWholeCoupons) {
  EXPECT_EQ(candrel::DialogGetPrize::MoneyText(*Decimal::Parse("1234.9")),
            "红包券×<size=35><color=#FFF000>1234</color></size>");
  EXPECT_EQ(candrel::DialogGetPrize::MoneyText(Decimal(0)),
            "红包券×<size=35><color=#FFF000>0</color></size>");
  RedWorld w;
  DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize,
                                   {*Decimal::Parse("1234.9"), RewardLocation::消除奖励, false});
  EXPECT_EQ(w.Prize()->moneyTxt->text, "红包券×<size=35><color=#FFF000>1234</color></size>");
}

// The newcomer packet is paid locally: no video is shown and no request is sent. 1000 coupons
// stand for 0.1 yuan, at ten thousand to the yuan.
TEST(DialogRedTest, TheNewcomerPacketGivesAThousandCouponsAndATenthOfAYuanWithoutAVideo) {
  RedWorld w;
  candrel::GameMgr::Instance().IsGuide = true;
  candrel::GameMgr::Instance().SetGuideStep(0);
  // Taken before opening, as setting up the world has already talked to the server.
  const size_t requests = w.server().paths.size();
  w.Click(w.OpenRed({RewardLocation::新人奖励}), "Btn_Open");
  EXPECT_EQ(w.VideoShows(), 0);
  EXPECT_EQ(w.server().paths.size(), requests) << "no server call";
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->money, Decimal(1000));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), *Decimal::Parse("0.1"));
  ASSERT_EQ(w.Count("MSG_GUIDE_HIDE"), 1);
  // The hide message names the same step, 1, that opening the packet at step 0 had shown.
  EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_HIDE"][0][0]), 1);
}

TEST(DialogRedTest, TwoQuickTapsOnOpenAskForOneVideo) {
  RedWorld w;
  // The video stays open, so the second tap 0.2 seconds later falls while the first request is
  // still under way.
  w.sdk().showResults.push_back(engine::ScriptedAdSdk::ShowResult::Held);
  candrel::DialogRed* red = w.OpenRed({RewardLocation::消除奖励});
  w.Click(red, "Btn_Open", 0.2);
  w.Click(red, "Btn_Open", 0.2);
  EXPECT_EQ(w.VideoShows(), 1);
}

// The first tap meets a failed video and must leave the packet usable. The second gets a normal
// one, as just one failure was scripted. The board hears of it once over both taps, so the failed
// try did not count as a second message.
TEST(DialogRedTest, APieceTellsTheBoardOnceAndRewardsItsTask) {
  RedWorld w;
  w.sdk().showResults.push_back(engine::ScriptedAdSdk::ShowResult::Failed);
  candrel::DialogRed* red = w.OpenRed({RewardLocation::棋子奖励});
  w.Click(red, "Btn_Open");
  EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed)) << "no video: the packet stays";
  w.Click(red, "Btn_Open");
  EXPECT_EQ(w.Count("MSG_MATCH_RED_BAG"), 1);
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->location, RewardLocation::棋子奖励);
}

// The server credits 0.03 yuan a video unless a test changes it.
TEST(DialogRedTest, AVideoRewardIsWhatTheServerCreditedExactly) {
  RedWorld w;
  w.server().rules.rewards.adReward = *Decimal::Parse("0.1234");
  w.Click(w.OpenRed({RewardLocation::悬浮奖励}), "Btn_Open");
  ASSERT_NE(w.Prize(), nullptr);
  EXPECT_EQ(w.Prize()->money, Decimal(1234));
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.1234"));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), w.server().Balance());
}

// Covers two ways for a watched video to earn nothing: the server answers that the impression is
// not valid, or it refuses the device. In both the player keeps the packet and sees the tip, and
// no money is announced.
TEST(DialogRedTest, AFailedOrRefusedCheckCreditsNothingAndKeepsThePacket) {
  enum class Fault { Invalid, Refused };
  for (const Fault fault : {Fault::Invalid, Fault::Refused}) {
    SCOPED_TRACE(fault == Fault::Invalid ? "the impression was credited before" : "the device is refused");
    RedWorld w;
    std::string error;
    if (fault == Fault::Invalid) {
      // The coming impression has been paid already: the server answers it is not valid.
      ASSERT_TRUE(w.server().storage.CreditImpression(kAppId, w.server().userId,
                                                      candrel::AdManager::Instance()->mRewardAd->uuId, 300,
                                                      w.server().now, error))
          << error;
    } else {
      ASSERT_TRUE(w.server().RefuseDevice(error)) << error;
    }
    // Read after the arrangement, because the invalid case has itself credited the impression;
    // from here on the balance must not move.
    const Decimal before = w.server().Balance();
    candrel::DialogRed* red = w.OpenRed({RewardLocation::悬浮奖励});
    w.Click(red, "Btn_Open");
    EXPECT_EQ(w.Prize(), nullptr);
    EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
    EXPECT_TRUE(w.Toasted(candrel::AdManager::SERVER_CHECK_FAILED_TIP));
    EXPECT_EQ(w.server().Balance(), before);
    EXPECT_EQ(w.Count("MSG_ADD_MONEY"), 0);
  }
}

// The credit belongs to the player and not to the dialog. With the dialog gone no prize may open,
// but the 0.03 yuan must still reach the shown balance, and by a single check.
TEST(DialogRedTest, AnAnswerAfterTheDialogClosedRunsNothingOnItAndCreditsOnce) {
  RedWorld w;
  candrel::DialogRed* red = w.OpenRed({RewardLocation::消除奖励});
  // Set before the tap, so the answer to the check is kept back while the dialog closes.
  w.server().hold = true;
  w.Click(red, "Btn_Open");
  DialogMgr::Instance().HideDialog(DialogName::DialogRed);
  // Lets the closing finish before the held answer is released, so that the answer meets a dialog
  // that is gone.
  w.Run(0.2);
  w.server().hold = false;
  w.server().ReleaseHeld();
  w.Run(0.5);
  EXPECT_EQ(w.Prize(), nullptr);
  EXPECT_EQ(w.server().Balance(), *Decimal::Parse("0.03"));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), w.server().Balance());
  EXPECT_EQ(w.server().Count("en/check/imp_callback"), 1);
}

// Without the server's reward the tutorial ends, and the game moves on to the next level: before, the
// battle waited for good for an enemy that only the taken prize would bring.
TEST(DialogRedTest, TheTutorialPacketIsTheServersRewardOrLetsTheTutorialGoOn) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the server call fails" : "the server credits it");
    RedWorld w;
    candrel::GameMgr::Instance().IsGuide = true;
    candrel::GameMgr::Instance().SetGuideStep(8);
    // 0.2 yuan has to appear as 2000 coupons in the prize and as 0.2 in the balance.
    w.server().rules.rewards.redPacket = *Decimal::Parse("0.2");
    std::string error;
    if (fails) {
      ASSERT_TRUE(w.server().RefuseDevice(error)) << error;
    }
    w.Click(w.OpenRed({RewardLocation::通关奖励, false}), "Btn_Open");
    EXPECT_EQ(w.VideoShows(), 0);
    EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
    if (fails) {
      EXPECT_EQ(w.Prize(), nullptr);
      // Opening the packet has already sent one guide message, so the refusal must add at least
      // one more; the last of them is compared.
      ASSERT_GE(w.Count("MSG_GUIDE_SHOW"), 2);
      EXPECT_EQ(std::any_cast<int>(w.sent["MSG_GUIDE_SHOW"].back()[0]), 13);
      EXPECT_EQ(w.Count("LOAD_NEXT_LEVEL"), 1) << "the won level still moves the game on";
    } else {
      ASSERT_NE(w.Prize(), nullptr);
      EXPECT_EQ(w.Prize()->money, Decimal(2000));
      EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), *Decimal::Parse("0.2"));
    }
  }
}

}  // namespace
