// The main screen over the real board and battle: its buttons' rules, badges, balance and tier bar,
// floating packets, the fly to the balance, the piggy bank feed, the day's task list and the start-up
// checks. Dialogs that are not part of this build are counted as asked for when the dialog manager
// reports that it has no view for them.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "framework/views/PanelMgr.h"
#include "game/GameMgr.h"
#include "game/ads/RewardLocation.h"
#include "game/dialogs/DialogUpdate.h"
#include "game/main/HomeRules.h"
#include "game/main/PanelMain.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using candrel::DataManager;
using candrel::DialogName;
using candrel::PanelMain;
using candrel::RewardLocation;
using candrel::UserNetData;
using engine::Decimal;
namespace msg = candrel::MsgNameDefine;

/// Hands out the queued integers first, then draws as usual.
class ScriptedRandom : public engine::Random {
 public:
  // Filled by the tests through random_, one number for each expected draw.
  std::deque<int> next;
  // A scripted number is returned as it is, without a check against min and max. Any integer draw
  // made through the engine's generator takes the next one, whoever asks, so a number should be
  // queued right before the action it is meant for.
  int Range(int min, int maxExclusive) override {
    if (next.empty()) return Random::Range(min, maxExclusive);
    const int v = next.front();
    next.pop_front();
    return v;
  }
};

/// Counts the messages the tests watch.
class Watch : public engine::Object, public candrel::MsgAutoCancel {
 public:
  // Each handler keeps `this` and the bare name pointer, so the object must stay where it is while
  // registered and the names must outlive it. The tests pass message constants, which do.
  explicit Watch(std::vector<const char*> names) {
    for (const char* name : names)
      candrel::MsgDispatcher::RegisterMsg(this, name, [this, name](const candrel::ParamList& args) {
        // Stores a copy of the arguments, so a test can look into them after the send has
        // returned.
        seen.push_back({name, args});
      });
  }
  int Count(std::string_view name) const {
    int n = 0;
    // Adds the result of the comparison, which counts as 1 for a match and 0 otherwise.
    for (const auto& s : seen) n += s.first == name;
    return n;
  }
  // One list for all watched names, in order of arrival. Tests that index into it check the order
  // between different messages as well.
  std::vector<std::pair<std::string, candrel::ParamList>> seen;
};

class PanelMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::GameWorld::Options options;
    options.winLoadsNextLevel = false;  // the panel's own flow is under test
    world_ = std::make_unique<testsupport::GameWorld>(options);
    auto random = std::make_unique<ScriptedRandom>();
    // The plain pointer is taken before the generator is moved into the engine, which owns it from
    // then on. It is valid only as long as world_ lives.
    random_ = random.get();
    world_->engine().SetRandom(std::move(random));
    // Drops toasts left from building the world or from an earlier test, so that a check for an
    // empty list speaks only of this test.
    candrel::LogicTips::Clear();
  }

  /// Changes the held remote configuration; the panel reads the same record.
  void Configure(const std::function<void(candrel::CommConfigBean&)>& change) {
    candrel::CommConfigBean config = DataManager::Instance().CommConfig();
    change(config);
    DataManager::Instance().SetCommConfig(std::move(config));
  }

  // Switching to the panel is followed by a frame of no length, so that start-up work is done
  // while tweens are still at their beginning. Settings the start-up checks depend on must be made
  // before this call.
  PanelMain& Show() {
    candrel::PanelMgr::Instance().SwitchingPanel(candrel::PanelName::PanelMain);
    auto* panel = dynamic_cast<PanelMain*>(candrel::PanelMgr::Instance().current());
    EXPECT_NE(panel, nullptr);
    world_->Step(0);
    return *panel;
  }

  // Records a failure and returns null when the panel has no such node, so the message names the
  // missing button.
  engine::Node* Button(PanelMain& panel, std::string_view name) {
    for (engine::Node* n : panel.transList)
      if (n->name() == name) return n;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }

  /// The dialog was asked for: it is open, or the manager said it has no view for it.
  bool Asked(DialogName name) const {
    // The second half reads the captured log, which keeps its lines after a dialog is gone. A test
    // that asks again about the same dialog has to close it and clear log_ first, or the old
    // request still counts.
    return candrel::DialogMgr::Instance().IsShowDialog(name) ||
           log_.Contains("registered as " + std::string(candrel::NameOf(name)));
  }

  engine::RecordingAnalytics& analytics() {
    return static_cast<engine::RecordingAnalytics&>(world_->engine().analytics());
  }
  // Returns the properties of each event with this name in the order they were recorded; an event
  // that was never sent gives an empty list.
  std::vector<std::string> Events(std::string_view name) {
    std::vector<std::string> out;
    for (const auto& e : analytics().events.entries())
      if (e.name == name) out.push_back(e.properties);
    return out;
  }

  // Counts the slots that hold something, not the packets themselves. The template under the same
  // parent has no children and so is not counted.
  int FloatingPackets(PanelMain& panel) {
    int n = 0;
    for (size_t i = 0; i < panel.RedPackagePos->childCount(); ++i)
      n += panel.RedPackagePos->GetChild(i)->childCount() > 0;
    return n;
  }
  engine::Node* FirstFloatingPacket(PanelMain& panel) {
    for (size_t i = 0; i < panel.RedPackagePos->childCount(); ++i)
      if (panel.RedPackagePos->GetChild(i)->childCount() > 0)
        return panel.RedPackagePos->GetChild(i)->GetChild(0);
    return nullptr;
  }
  // Queues the draw and then sends the message that uses it. The queue has to be empty beforehand:
  // a leftover number would be drawn first and this one would wait for the next throw.
  void Throw(int draw) {
    random_->next.push_back(draw);
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_AFLOAT_RED_PACKAGE, {engine::Vec3{1, 1, 0}});
  }

  // Declared before world_ so that the log is captured from before the world exists until after it
  // is gone.
  testsupport::LogCapture log_;
  std::unique_ptr<testsupport::GameWorld> world_;
  ScriptedRandom* random_ = nullptr;
};

TEST_F(PanelMainTest, ButtonsFollowTheGiveRedTutorialAndSkillRules) {
  struct Case {
    const char* button;
    // True for buttons that refuse a player whose isGiveRed is off; Btn_Setting is the one that
    // does not.
    bool needsGiveRed;
    DialogName opens;
    const char* location;
  };
  const Case cases[] = {
      {"Btn_Chanllenge", true, DialogName::DialogLottery, "Chanllenge"},
      {"Btn_Task", true, DialogName::DialogTask, "Task"},
      {"Btn_Setting", false, DialogName::DialogSetting, "Setting"},
      {"Btn_Egg", true, DialogName::DialogEgg, "Egg"},
      {"Btn_PigRed", true, DialogName::DialogRedPig, "PigRed"},
      {"Btn_Turntable", true, DialogName::DialogTurntable, "Turntable"},
      {"Btn_PassRed", true, DialogName::DialogRed, "PassRed"},
      {"Btn_WithDraw", true, DialogName::DialogWithDraw, "WithDraw"},
  };
  enum class Mode { kPlain, kFlagged, kGuide, kSkilling };
  PanelMain& panel = Show();
  // The level-clear button needs a saved packet to open its dialog, so without this its plain case
  // would fail. The case with none is checked after the loop.
  UserNetData::Instance().userNetInfo().passRedNum = 2;
  candrel::GameMgr& game = candrel::GameMgr::Instance();
  for (const Case& c : cases) {
    for (Mode mode : {Mode::kPlain, Mode::kFlagged, Mode::kGuide, Mode::kSkilling}) {
      SCOPED_TRACE(std::string(c.button) + " mode " + std::to_string(static_cast<int>(mode)));
      // Each pass must start clean. Dialogs get 0.6 s to close, and the log, the events and the
      // toasts are emptied, because Asked() and the checks below would otherwise still see the
      // previous pass.
      candrel::DialogMgr::Instance().CloseAllDialog();
      world_->RunFor(0.6);
      log_.Clear();
      analytics().events.Clear();
      candrel::LogicTips::Clear();
      candrel::Config::Instance().isGiveRed = mode != Mode::kFlagged;
      game.IsGuide = mode == Mode::kGuide;
      game.IsSkilling = mode == Mode::kSkilling;
      panel.OnClick(Button(panel, c.button));
      const bool withdraw = std::string_view(c.button) == "Btn_WithDraw";
      // The tutorial's withdraw tap outside steps 2 and 10 opens nothing; a skill never stops it.
      const bool ignored = (mode == Mode::kGuide || mode == Mode::kSkilling) && !withdraw;
      // Traced for two buttons: Btn_Setting opens in the flagged mode because it does not need
      // isGiveRed, while Btn_WithDraw opens during a skill but not in the tutorial, where its tap
      // is taken without opening anything.
      const bool opens = !ignored && !(mode == Mode::kGuide) && (mode != Mode::kFlagged || !c.needsGiveRed);
      EXPECT_EQ(Asked(c.opens), opens);
      // A tap is reported even when it is then refused, as for a flagged player. Only taps that
      // are ignored altogether, during the tutorial or a skill, leave no event.
      EXPECT_EQ(
          Events("home_page_click"),
          ignored ? std::vector<std::string>{}
                  : std::vector<std::string>{std::string(R"({"home_page_location":")") + c.location + "\"}"});
      // The toast belongs to the flagged refusal alone; ignored taps stay silent.
      EXPECT_EQ(!candrel::LogicTips::Shown().empty(),
                !ignored && mode == Mode::kFlagged && c.needsGiveRed && !(withdraw && mode == Mode::kGuide));
    }
  }
  game.IsGuide = game.IsSkilling = false;
  candrel::Config::Instance().isGiveRed = true;

  // No saved level-clear packet: nothing opens.
  candrel::DialogMgr::Instance().CloseAllDialog();
  world_->RunFor(0.6);
  log_.Clear();
  UserNetData::Instance().userNetInfo().passRedNum = 0;
  panel.OnClick(Button(panel, "Btn_PassRed"));
  EXPECT_FALSE(Asked(DialogName::DialogRed));
  // The level plate reports nothing.
  analytics().events.Clear();
  panel.OnClick(Button(panel, "Btn_Level"));
  EXPECT_TRUE(Events("home_page_click").empty());
}

TEST_F(PanelMainTest, TheTutorialsWithdrawTapMovesTheTutorialOn) {
  PanelMain& panel = Show();
  candrel::GameMgr& game = candrel::GameMgr::Instance();
  game.IsGuide = true;
  // Created after the panel is shown, so that messages from the start-up are not in its list.
  Watch watch({msg::MSG_GUIDE_SHOW, msg::MSG_GUIDE_HIDE});
  game.SetGuideStep(2);
  panel.OnClick(Button(panel, "Btn_WithDraw"));
  // Leaving step 2 takes two messages in this order: step 3 is hidden, then step 4 is shown. With
  // exactly two entries, the second can be read without checking its name.
  ASSERT_EQ(watch.seen.size(), 2u);
  EXPECT_EQ(watch.seen[0].first, msg::MSG_GUIDE_HIDE);
  EXPECT_EQ(std::any_cast<int>(watch.seen[0].second[0]), 3);
  EXPECT_EQ(std::any_cast<int>(watch.seen[1].second[0]), 4);
  EXPECT_FALSE(Asked(DialogName::DialogWithDraw));
  // The tutorial overlay has taken step 3 as done.
  EXPECT_EQ(game.GuideStep(), 3);
  watch.seen.clear();
  // At step 10 the same tap hides step 11 and, unlike at step 2, also opens the withdraw dialog.
  // Other tutorial messages may follow, so only the first entry and the number of hides are fixed.
  game.SetGuideStep(10);
  panel.OnClick(Button(panel, "Btn_WithDraw"));
  ASSERT_GE(watch.seen.size(), 1u);
  EXPECT_EQ(watch.seen[0].first, msg::MSG_GUIDE_HIDE);
  EXPECT_EQ(std::any_cast<int>(watch.seen[0].second[0]), 11);
  EXPECT_EQ(watch.Count(msg::MSG_GUIDE_HIDE), 1);
  EXPECT_EQ(game.GuideStep(), 11);
  EXPECT_TRUE(Asked(DialogName::DialogWithDraw));
  game.IsGuide = false;
}

TEST_F(PanelMainTest, TheBalanceRefreshPointsTheTutorialAtTheWithdrawEntry) {
  PanelMain& panel = Show();
  candrel::GameMgr& game = candrel::GameMgr::Instance();
  game.IsGuide = true;
  Watch watch({msg::MSG_GUIDE_SHOW});
  // Looked up under the withdraw entry itself, because its parent is checked below too.
  engine::Node* button = panel.WithDraw->Find("Btn_WithDraw");
  ASSERT_NE(button, nullptr);
  for (const int step : {2, 10}) {
    // The list is emptied for each step so that index 0 is the message this refresh caused: step 2
    // has to ask for 3, and step 10 for 11.
    watch.seen.clear();
    game.SetGuideStep(step);
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_REFRESH_HOME_MONEY);
    ASSERT_EQ(watch.Count(msg::MSG_GUIDE_SHOW), 1) << step;
    const candrel::ParamList& args = watch.seen[0].second;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(args[0]), step + 1);
    // The button inside the entry, so that the hand placed at its parent sits on the entry.
    auto* const* target = std::any_cast<engine::RectTransform*>(&args[1]);
    // The pointer form of any_cast returns null for a wrong type instead of throwing. The type
    // must match exactly, so a target sent as a Node pointer would end here with a readable
    // message.
    ASSERT_NE(target, nullptr) << "the target is no RectTransform";
    EXPECT_EQ(*target, button->GetComponent<engine::RectTransform>());
    EXPECT_EQ((*target)->node()->parent(), panel.WithDraw);
  }
  // Outside those steps the refresh asks for nothing.
  watch.seen.clear();
  game.SetGuideStep(4);
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_REFRESH_HOME_MONEY);
  EXPECT_EQ(watch.Count(msg::MSG_GUIDE_SHOW), 0);
  game.IsGuide = false;
  game.SetGuideStep(13);
}

TEST_F(PanelMainTest, BadgesFollowTheDailyRecordAndSingleLocations) {
  // The two limits stand in for a count of -1: the turntable badge must then read 6, and the egg
  // badge 4 once its count is set to -1 further down.
  Configure([](candrel::CommConfigBean& c) {
    c.Lucky_Turntable_Section->daily_limit_times = 6;
    c.Golden_Egg_Section->daily_limit_times = 4;
  });
  UserNetData& data = UserNetData::Instance();
  data.userNetInfo().passRedNum = 3;
  data.userCache0().turntableCount = -1;  // none used today: the day's limit
  // Zero is a real count and not "unused": it hides the badge although the day's limit is 4.
  data.userCache0().eggCount = 0;
  data.userCache0().questsCount = 2;
  PanelMain& panel = Show();
  EXPECT_TRUE(panel.PassRedTip->activeSelf());
  EXPECT_EQ(panel.Text_PassRedTipCount->text, "3");
  EXPECT_TRUE(panel.TurntableTip->activeSelf());
  EXPECT_EQ(panel.Text_TurntableCount->text, "6");
  EXPECT_FALSE(panel.EggTip->activeSelf()) << "no eggs left today";
  EXPECT_EQ(panel.Text_TaskCount->text, "2");

  // The location is passed as std::any and copied into the list as it is, not wrapped a second
  // time. The receiver therefore finds either a RewardLocation or a string, and both forms are
  // tried below.
  const auto send = [](std::any location, int count) {
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_REFRESH_HOME_NUM, {false, location, count});
  };
  send(RewardLocation::砸金蛋, 5);
  EXPECT_TRUE(panel.EggTip->activeSelf());
  EXPECT_EQ(panel.Text_EggCount->text, "5");
  // A count of zero hides the badge of that location.
  send(RewardLocation::通关奖励, 0);
  EXPECT_FALSE(panel.PassRedTip->activeSelf());
  send(std::string("任务"), 4);  // the saved data names the location
  EXPECT_EQ(panel.Text_TaskCount->text, "4");
  send(RewardLocation::储钱罐, 9);  // no badge of its own: nothing changes
  EXPECT_EQ(panel.Text_EggCount->text, "5");
  EXPECT_EQ(panel.Text_TaskCount->text, "4");
  EXPECT_EQ(panel.Text_TurntableCount->text, "6");
  // Midnight redraws every badge from the daily record.
  data.userCache0().eggCount = -1;
  candrel::MsgDispatcher::SendMsg(nullptr, msg::DAY_CLEAR_0);
  EXPECT_EQ(panel.Text_EggCount->text, "4");
  EXPECT_EQ(panel.Text_TaskCount->text, "2");
}

TEST_F(PanelMainTest, BalanceShowsTwoPlacesAndTheBarMovesToTheCurrentTierOverOneSecond) {
  // Three tiers with one payout a day each. The counts are stored under the amount written as
  // text, so "0.3" below must match the tier's own spelling.
  candrel::CommConfigWithDraw ladder;
  for (const char* amount : {"0.3", "5", "20"}) {
    candrel::WithdrawConfig tier;
    tier.amount = *Decimal::Parse(amount);
    tier.dayCap = 1;
    ladder.withdrawlist.push_back(tier);
  }
  DataManager& data = DataManager::Instance();
  data.SetCommWDConfig(ladder);
  data.WithDrawCounts()["0.3"] = 1;  // tier 0 is used up today
  candrel::Config::Instance().isABTest = true;
  UserNetData::Instance().userNetInfo().isSetWDTime = false;
  // 1.005 is shown as 1.01, so the half is rounded up. It is more than the first tier asks for but
  // less than the 5 of the current one, so the badge stays hidden and no wait begins.
  data.SetCurMoney(*Decimal::Parse("1.005"));
  PanelMain& panel = Show();
  EXPECT_EQ(panel.Text_Money->text, "1.01元");
  EXPECT_EQ(panel.Text_Gear->text, "5元");
  // The bar counts in ten-thousandths: the tier of 5 gives a maximum of 50000, and the balance of
  // 1.005 an end value of 10050.
  EXPECT_FLOAT_EQ(panel.Slider_WithDramSpeed->maxValue(), 50000);
  EXPECT_FALSE(panel.WithDrawTip->activeSelf());
  // Halfway through, the value must lie strictly between the start and the end, whatever the
  // easing. The further 0.55 s go just past the full second.
  world_->RunFor(0.5);
  EXPECT_GT(panel.Slider_WithDramSpeed->value(), 0);
  EXPECT_LT(panel.Slider_WithDramSpeed->value(), 10050);
  world_->RunFor(0.55);
  EXPECT_FLOAT_EQ(panel.Slider_WithDramSpeed->value(), 10050);
  EXPECT_FALSE(UserNetData::Instance().userNetInfo().isSetWDTime);

  // Reaching a tier past the first one starts the wait for the next withdrawal, once.
  data.SetCurMoney(Decimal(5));
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_REFRESH_HOME_MONEY);
  EXPECT_TRUE(panel.WithDrawTip->activeSelf());
  const candrel::UserNetInfo& info = UserNetData::Instance().userNetInfo();
  EXPECT_TRUE(info.isSetWDTime);
  EXPECT_FALSE(info.lastWDTime.empty());

  // Every tier used up: tier 0 is shown again.
  data.WithDrawCounts()["5"] = 1;
  data.WithDrawCounts()["20"] = 1;
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_REFRESH_HOME_MONEY);
  EXPECT_EQ(panel.Text_Gear->text, "0.3元");
}

TEST(HomeRules, CurrentTierIsTheFirstWithPayoutsLeftElseTierZero) {
  std::vector<candrel::WithdrawConfig> tiers(3);
  tiers[0].amount = *Decimal::Parse("0.3");
  tiers[0].dayCap = 1;
  tiers[1].amount = Decimal(1);
  tiers[1].dayCap = 2;
  tiers[2].amount = Decimal(5);
  // A cap of 0 means that this tier never has a payout left, so the search can run through all
  // three tiers without a hit.
  tiers[2].dayCap = 0;
  EXPECT_EQ(candrel::FindCurrentTier(tiers, {}).index, 0);
  EXPECT_EQ(candrel::FindCurrentTier(tiers, {{"0.3", 1}}).index, 1);
  EXPECT_EQ(candrel::FindCurrentTier(tiers, {{"0.3", 1}}).remaining, 2);
  // The first tier has 3 payouts recorded against a cap of 1, yet the remainder is given as 0 and
  // not as -2. Index 0 with a remainder of 0 therefore means that nothing is left today.
  const candrel::CurrentTier none = candrel::FindCurrentTier(tiers, {{"0.3", 3}, {"1", 2}});
  EXPECT_EQ(none.index, 0);
  EXPECT_EQ(none.remaining, 0);
  // An empty ladder also gives index 0, so the index alone does not prove that a tier exists.
  EXPECT_EQ(candrel::FindCurrentTier({}, {}).index, 0);
  EXPECT_EQ(candrel::HomeButtonLocation("Btn_Task"), "Task");
  // The location is only the part between the first and the second underscore, so "Red" is
  // dropped. A name without the prefix has no location.
  EXPECT_EQ(candrel::HomeButtonLocation("Btn_Pig_Red"), "Pig");
  EXPECT_EQ(candrel::HomeButtonLocation("Setting"), "");
}

TEST_F(PanelMainTest, FloatingPacketsNeedLevelTwoTheDrawAndAFreeSlot) {
  Configure([](candrel::CommConfigBean& c) { c.PK_Section->float_redpack = 30; });
  DataManager::Instance().SetCurrentLevel(1);
  PanelMain& panel = Show();
  Throw(0);
  EXPECT_EQ(FloatingPackets(panel), 0) << "never on level 1";
  EXPECT_EQ(random_->next.size(), 1u) << "not even drawn for";
  // The number was not drawn on level 1 and would otherwise be used by the next throw in place of
  // 30.
  random_->next.clear();
  DataManager::Instance().SetCurrentLevel(2);
  // A packet appears only when the draw is below the configured ratio. With 30, the draw 30 misses
  // and 29 hits.
  Throw(30);
  EXPECT_EQ(FloatingPackets(panel), 0) << "a draw at the ratio misses";
  Throw(29);
  ASSERT_EQ(FloatingPackets(panel), 1);
  EXPECT_EQ(Events("Floating_redpack_show").size(), 1u);
  engine::Node* packet = FirstFloatingPacket(panel);
  // The packet starts at scale 0 and grows while it moves. Its position is local to the slot, so
  // zero means that it has arrived.
  EXPECT_FLOAT_EQ(packet->localScale().x, 0);
  world_->RunFor(1.0);
  EXPECT_NEAR(packet->localScale().x, 1, 1e-4) << "grown in one second";
  EXPECT_NEAR(packet->localPosition().x, 0, 1e-3) << "moved onto its slot";
  world_->RunFor(2.0);
  EXPECT_LT(std::abs(packet->localPosition().y), 0.1f * 200) << "bobbing about the slot";
  EXPECT_TRUE(engine::IsTweening(packet)) << "the bob goes on";

  const size_t slots = panel.RedPackagePos->childCount() - 1;  // less the template
  // Starts at 1 because one packet is already in place. After the loop each slot is taken, and the
  // extra throw must change nothing.
  for (size_t i = 1; i < slots; ++i) Throw(0);
  ASSERT_EQ(FloatingPackets(panel), static_cast<int>(slots));
  Throw(0);
  EXPECT_EQ(FloatingPackets(panel), static_cast<int>(slots)) << "a full set of slots drops it silently";
}

TEST_F(PanelMainTest, ATappedPacketOpensOnlyWhenTheBoardIsFreeAndItsConfirmationFliesIt) {
  // At a ratio of 100 the queued draw of 0 is sure to hit, so the test has its packet without
  // depending on chance.
  Configure([](candrel::CommConfigBean& c) { c.PK_Section->float_redpack = 100; });
  DataManager::Instance().SetCurrentLevel(3);
  PanelMain& panel = Show();
  Throw(0);
  engine::Node* packet = FirstFloatingPacket(panel);
  ASSERT_NE(packet, nullptr);
  auto& audio = static_cast<engine::RecordingAudio&>(world_->engine().audio());
  // Counts by a part of the clip's name, so the folder and the extension do not matter. The count
  // runs over the whole test: 1 after the locked tap and 2 after the free one.
  const auto clicks = [&] {
    int n = 0;
    for (const auto& p : audio.plays.entries()) n += p.clip.find("float_redpack_click") != std::string::npos;
    return n;
  };

  // "MSG_ADD_MONEY" for a floating packet that nobody tapped: no fly.
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_MONEY, {RewardLocation::悬浮奖励});
  EXPECT_FALSE(panel.FlyRedPackage->activeSelf());

  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_BLOCKBOARD_LOCK, {true});
  // Invokes the button's own event, so the tap reaches the handler without a raycast.
  packet->GetComponent<engine::Button>()->onClick.Invoke();
  world_->Step(0.1f);
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(Events("Floating_redpack_click").empty()) << "locked: the sound only";
  EXPECT_FALSE(Asked(DialogName::DialogRed));
  EXPECT_FALSE(panel.curAfloatRedPackage);

  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_BLOCKBOARD_LOCK, {false});
  packet->GetComponent<engine::Button>()->onClick.Invoke();
  world_->Step(0.1f);
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(Events("Floating_redpack_click").size(), 1u);
  EXPECT_TRUE(Asked(DialogName::DialogRed));
  // The panel remembers the tapped packet. This is what lets the later money message find the one
  // to remove, and why the message before any tap had no effect.
  EXPECT_EQ(panel.curAfloatRedPackage.Get(), packet);

  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_MONEY, {RewardLocation::悬浮奖励});
  EXPECT_TRUE(panel.FlyRedPackage->activeSelf());
  // Runs a frame with no time passing before counting, so that the removal has taken effect while
  // the fly is still at its start.
  world_->Step(0);
  EXPECT_EQ(FloatingPackets(panel), 0) << "the confirmed packet is gone";
  EXPECT_FALSE(panel.curAfloatRedPackage);
  world_->RunFor(1.0);
  EXPECT_TRUE(panel.FlyRedPackage->activeSelf());
  // A second reward restarts the fly; a piece reward flies nothing.
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_MONEY, {RewardLocation::大转盘});
  // The scale back at 0 shows that the running fly began again. It then needs its full time from
  // here, so it is checked as over only after another 2.05 s.
  EXPECT_FLOAT_EQ(panel.FlyRedPackage->localScale().x, 0);
  world_->RunFor(2.05);
  EXPECT_FALSE(panel.FlyRedPackage->activeSelf()) << "the fly ends hidden";
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_MONEY, {RewardLocation::棋子奖励});
  EXPECT_FALSE(panel.FlyRedPackage->activeSelf());
}

TEST_F(PanelMainTest, ThePiggyBankTakesTenthsOfEachRewardUpToItsCap) {
  Configure([](candrel::CommConfigBean& c) {
    c.Piggy_Bank_Section->piggy_ratio = 5;
    c.Piggy_Bank_Section->piggy_max = 10000;
  });
  Show();
  // A reference to the live record, so the amount is set and read back in place around each
  // message.
  candrel::UserNetInfo& info = UserNetData::Instance().userNetInfo();
  struct Case {
    bool open;
    const char* saved;
    const char* reward;
    const char* expected;
  };
  // The ratio is in tenths: 3000 at 5 adds 1500. With 9000 saved the sum would be 10500 and stops
  // at the cap of 10000. 33.33 gives exactly 16.665, so nothing is rounded, and a closed bank
  // keeps its 100.
  for (const Case& c : {Case{true, "0", "3000", "1500"}, Case{true, "9000", "3000", "10000"},
                        Case{true, "0", "33.33", "16.665"}, Case{false, "100", "3000", "100"}}) {
    SCOPED_TRACE(c.reward);
    UserNetData::Instance().userCache0().isContinueAdd = c.open;
    info.pigMoney = *Decimal::Parse(c.saved);
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ADD_PIG_PACKAGE, {*Decimal::Parse(c.reward)});
    EXPECT_EQ(info.pigMoney, *Decimal::Parse(c.expected));
  }
}

TEST_F(PanelMainTest, TheDaysTaskListIsMadeOnceWithTasksWithoutABarReady) {
  Configure([](candrel::CommConfigBean& c) {
    c.Daily_Quest_Section->quests.clear();
    candrel::Daily_Quest bar;
    bar.type = "quest_enemies";
    bar.hasProgressBar = true;
    bar.maxValue = 3;
    candrel::Daily_Quest ready;
    ready.type = "quest_login";
    c.Daily_Quest_Section->quests = {bar, ready};
  });
  // With no list saved, the panel's start-up has to build one from the two quests configured
  // above. This must happen before Show().
  UserNetData::Instance().userCache0().quests.reset();
  Show();
  // Refers to the saved optional itself, so the later checks see its current state without
  // fetching it again.
  const auto& quests = UserNetData::Instance().userCache0().quests;
  ASSERT_TRUE(quests.has_value());
  ASSERT_EQ(quests->size(), 2u);
  EXPECT_EQ((*quests)[0].status, 0);
  EXPECT_EQ((*quests)[1].status, 1);
  // A won level counts for the enemies task; a second INIT keeps the list as it is.
  candrel::Config::Instance().isGiveRed = true;
  Watch watch({msg::LOAD_NEXT_LEVEL});
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_WIN);
  EXPECT_EQ((*quests)[0].curValue, 1);
  // Were the list rebuilt, the progress of 1 from the won level would be back at 0. The list is
  // then fetched anew through UserNetData, so the check does not rest on the older reference.
  candrel::MsgDispatcher::SendMsg(nullptr, msg::INIT_DAILY_QUEST);
  EXPECT_EQ(UserNetData::Instance().userCache0().quests->at(0).curValue, 1);
}

TEST_F(PanelMainTest, AWonLevelOffersThePacketAndAFlaggedPlayerPlaysOn) {
  Show();
  Watch watch({msg::LOAD_NEXT_LEVEL});
  candrel::Config::Instance().isGiveRed = true;
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_WIN);
  EXPECT_TRUE(Asked(DialogName::DialogRed));
  // Closes the first offer and clears the log, since Asked() looks at both and would still report
  // the dialog after the second win.
  candrel::DialogMgr::Instance().CloseAllDialog();
  world_->RunFor(0.6);
  log_.Clear();
  // The check compares with this count and not with a fixed number, so next-level messages from
  // the first half do not matter.
  const int before = watch.Count(msg::LOAD_NEXT_LEVEL);
  candrel::Config::Instance().isGiveRed = false;
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_WIN);
  EXPECT_FALSE(Asked(DialogName::DialogRed));
  EXPECT_EQ(watch.Count(msg::LOAD_NEXT_LEVEL), before + 1) << "no packet, but the next level";
  EXPECT_FALSE(candrel::LogicTips::Shown().empty()) << "the refusal's toast";
}

TEST_F(PanelMainTest, ARequiredUpdateHoldsBackTheNewcomerPacket) {
  // Taken from the running app, so the codes below stay above it whatever version the test world
  // has. With force at version + 1 the update is required.
  const int version = candrel::CommHttpManager::Instance().getVersionCode();
  Configure([version](candrel::CommConfigBean& c) {
    c.GameUpdate = std::make_shared<candrel::CommGameUpdate>();
    c.GameUpdate->force_Code = version + 1;
    c.GameUpdate->latest_Code = version + 2;
  });
  // Set before Show() because the start-up checks read it then. On its own a first run would bring
  // the newcomer packet; the required update must come in its place.
  candrel::GameMgr::Instance().SetGuideStep(0);  // a first run
  Show();
  ASSERT_TRUE(candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogUpdate));
  const auto* update =
      dynamic_cast<candrel::DialogUpdate*>(candrel::DialogMgr::Instance().Get(DialogName::DialogUpdate));
  ASSERT_NE(update, nullptr);
  EXPECT_FALSE(update->IsShowLater) << "the update is required";
  EXPECT_FALSE(Asked(DialogName::DialogRed));
}

TEST_F(PanelMainTest, UpToDateFirstRunsGetTheNewcomerPacketAndLaterOnesThePiggyBank) {
  const int version = candrel::CommHttpManager::Instance().getVersionCode();
  Configure([version](candrel::CommConfigBean& c) {
    c.GameUpdate = std::make_shared<candrel::CommGameUpdate>();
    // Both codes equal the version, which the update rule treats as up to date, so no prompt
    // stands in the way of the packet.
    c.GameUpdate->force_Code = version;
    c.GameUpdate->latest_Code = version;
  });
  // Step 8 still counts as a first run: the tutorial has begun but is not finished, so the
  // newcomer packet is offered and not the piggy bank.
  candrel::GameMgr::Instance().SetGuideStep(8);
  Show();
  EXPECT_TRUE(Asked(DialogName::DialogRed));
  EXPECT_FALSE(candrel::DialogMgr::Instance().IsShowDialog(DialogName::DialogUpdate));
  EXPECT_FALSE(Asked(DialogName::DialogRedPig));
}

TEST_F(PanelMainTest, OnlyThePanelsButtonsTakeTaps) {
  PanelMain& panel = Show();
  engine::EventSystem& events = world_->engine().eventSystem();
  // Over these board cells the raycast must find no UI node at all, otherwise the panel would
  // swallow taps meant for the board. A hit prints the name of the node in the way.
  for (int cell : {0, 24, 48}) {
    const engine::UiHit hit = events.Raycast(world_->scene().CellScreenPoint(cell));
    EXPECT_FALSE(hit) << "cell " << cell << " is under " << (hit ? hit.node->name() : "");
  }
  for (const char* name : {"Btn_Setting", "Btn_WithDraw", "Btn_Egg", "Btn_PassRed"}) {
    // Aims at the centre of the button's rectangle. The hit must be the button itself, so an image
    // or text lying on top that also takes raycasts would fail the check.
    const engine::UiRect r = Button(panel, name)->GetComponent<engine::RectTransform>()->Rect();
    const engine::UiHit hit = events.Raycast({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(hit) << name;
    EXPECT_EQ(hit.node->name(), name);
  }
}

}  // namespace
