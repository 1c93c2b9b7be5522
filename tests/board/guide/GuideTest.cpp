// The tutorial overlay over the real game scene: what each step shows (tip, text by test group, hand,
// hole, voice), what hiding a step does to GuideStep and analytics, the taps on the mask and on the
// board's target through the real pointer path, the end of the tutorial, and targets that are
// missing or die while shown.

#include "board/guide/Guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "support/DialogGame.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using candrel::Guide;
using engine::Vec2;
namespace msg = candrel::MsgNameDefine;

// ShownTips returns names in this order and looks up nothing else, so a panel missing from this
// list would go unseen by it and by NothingShown.
constexpr const char* kTips[] = {"WithdrawTips", "RedpackTips", "ToolbarTips", "BlockTips", "EnergyTips"};

/// Counts the clicks that reach it: what lies below the overlay.
struct Clicks {
  int count = 0;
};

// Googletest builds a new fixture object for each test, so the click counter and the recorded
// messages start empty. The game manager and the config are reached through static instances
// instead, so SetUp and TearDown have to put their state back by hand.
class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::GameWorld::Options options;
    options.winLoadsNextLevel = false;
    world_ = std::make_unique<testsupport::GameWorld>(options);
    ASSERT_TRUE(world_->ready());
    guide_ = world_->engine().FindObjectOfType<Guide>(true);
    ASSERT_NE(guide_, nullptr);
    // Recording starts before any step is shown, so the counts in sent_ cover the whole test.
    testsupport::RecordMessages(world_->engine(), {msg::MSG_GUIDE_MATCH_CLICK, msg::MSG_GUIDE_DONE}, sent_);
    // A highlighted element inside a holder, away from the holder's centre, on the scene's canvas, with
    // a button that counts the taps reaching it.
    engine::Node* canvas = world_->engine().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    holder_ = world_->engine().CreateNode("Holder", canvas);
    auto* holderRect = holder_->AddComponent<engine::RectTransform>();
    holderRect->SetSize({400, 200});
    holderRect->SetCanvasPosition({700, 1500});
    engine::Node* target = world_->engine().CreateNode("Target", holder_);
    target_ = target->AddComponent<engine::RectTransform>();
    target_->SetSize({200, 100});
    // The offset keeps the target's point apart from the holder's, so a hand or hole placed from
    // the wrong one of the two fails the checks of steps 3 and 11.
    target_->SetAnchoredPosition({60, -30});
    target->AddComponent<engine::Image>()->color = {1, 1, 1, 1};
    target->AddComponent<engine::Button>()->onClick.AddListener([this] { ++targetClicks_.count; });
    // The step is set here because the manager is not rebuilt with the fixture; a step left over
    // from another test would change which hides count as progress.
    game().SetGuideStep(0);
    game().IsGuide = true;
    world_->Step(0);
  }
  // The test for both groups ends its loop with isABTest at false. Without the reset here, tests
  // that run later in the same process would start in group B.
  void TearDown() override {
    candrel::Config::Instance().isABTest = true;
    game().IsGuide = false;
  }

  candrel::GameMgr& game() { return candrel::GameMgr::Instance(); }
  // The cast is unchecked: it holds only while the test world runs its engine on the recording
  // audio. The same goes for analytics() below.
  engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(world_->engine().audio()); }
  engine::RecordingAnalytics& analytics() {
    return static_cast<engine::RecordingAnalytics&>(world_->engine().analytics());
  }
  // Returns the raw property strings, such as {"tutorial_step":3}, in the order they were recorded
  // since the last Clear. Comparing the whole list therefore also catches a step reported twice.
  std::vector<std::string> TutorialEvents() {
    std::vector<std::string> out;
    for (const auto& e : analytics().events.entries())
      if (e.name == "tutorial_start") out.push_back(e.properties);
    return out;
  }
  // The match is case-sensitive and hits the folder in "Sound/Newbie/newbie_vo_1", not the file
  // name. Other sounds, such as "Sound/BGM", are left out.
  std::vector<std::string> Voices() {
    std::vector<std::string> out;
    for (const auto& p : audio().plays.entries())
      if (p.clip.find("Newbie") != std::string::npos) out.push_back(p.clip);
    return out;
  }

  // The target always travels as a typed second argument, even when it is null. That is a
  // different message from one with the step alone, which a test has to send itself. The frame
  // afterwards lets the overlay settle before anything is checked.
  void Show(int step, engine::RectTransform* target) {
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_SHOW, {step, target});
    world_->Step(1.0f / 60);
  }
  void Hide(int step) {
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_HIDE, {step});
    world_->Step(1.0f / 60);
  }
  // Both events are queued before a single frame runs, so press and release are handled by the
  // time this returns and the caller can check the result at once.
  void Tap(Vec2 p) {
    world_->engine().input().Push({engine::PointerPhase::Down, p, 0});
    world_->engine().input().Push({engine::PointerPhase::Up, p, 0});
    world_->Step(1.0f / 60);
  }

  // Null counts as not shown, so the result of a failed Find can be passed straight in. A node
  // that is switched on under a hidden parent is not shown either.
  bool Active(const engine::Node* n) const { return n != nullptr && n->activeInHierarchy(); }
  bool MaskShown() const { return Active(guide_->Mask->node()); }
  /// The names of the tip panels on screen.
  std::vector<std::string> ShownTips() const {
    std::vector<std::string> out;
    for (const char* name : kTips)
      if (Active(guide_->node()->Find(std::string("Group/") + name))) out.push_back(name);
    return out;
  }
  // The four highlight targets are held to a stricter rule than the rest: they are tested with
  // activeSelf, so one left switched on beneath a hidden parent still fails here.
  bool NothingShown() const {
    if (Active(guide_->Group) || MaskShown() || Active(guide_->Hand->node()) || !ShownTips().empty())
      return false;
    for (const engine::RectTransform* t :
         {guide_->EnergyTarget, guide_->BlockTarget1, guide_->BlockTarget2, guide_->BlockTarget3})
      if (t->node()->activeSelf()) return false;
    return true;
  }
  Vec2 HandPoint() const { return guide_->Hand->canvasPosition(); }
  Vec2 HolderPoint() const { return holder_->GetComponent<engine::RectTransform>()->canvasPosition(); }
  /// A point on the screen far from every highlight used here.
  static Vec2 Outside() { return {540, 300}; }

  // The world owns the engine and its nodes; guide_, holder_ and target_ are plain pointers into
  // it and are valid only while those nodes live.
  std::unique_ptr<testsupport::GameWorld> world_;
  Guide* guide_ = nullptr;
  engine::Node* holder_ = nullptr;
  engine::RectTransform* target_ = nullptr;
  Clicks targetClicks_;
  // Looked up by message name. Each entry is one sending, held as its list of arguments, so
  // sent_[name][0][0] is the first argument of the first sending.
  testsupport::SentMessages sent_;
};

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(GuideTest, EachStepShowsItsTipTextHandHoleAndVoiceForBothGroups) {
  // Where the fingertip must land. Up50 and Up5 are offsets in y from the target's own point;
  // Holder is measured from the target's parent; Block and Energy use the overlay's own targets
  // and not the one passed in.
  enum class HandAt { TargetUp50, TargetUp5, Holder, Block, Energy, Target };
  struct Case {
    int step;
    const char* tips;
    std::string textA, textB;  // empty: the panel's own text
    HandAt hand;
    bool mask;
    const char *voiceA, *voiceB;
  };
  // Read before any step is shown, because steps 2, 9 and 10 write their own text into this same
  // panel and the original could not be read afterwards.
  const std::string ownText = Guide::TipText(guide_->RedpackTips);
  ASSERT_FALSE(ownText.empty());
  const std::vector<Case> cases = {
      {1, "RedpackTips", ownText, ownText, HandAt::TargetUp50, false, "newbie_vo_1", "newbie_vo_1"},
      {2, "RedpackTips", "获得新人奖励，点击领取", "获得新人奖励，点击领取", HandAt::TargetUp5, false,
       "newbie_vo_2", "newbie_vo_2"},
      {3, "ToolbarTips", "集满0.3元进度条就可以\n立即提现到微信钱包",
       "进度条集满之后，就可以立即\n提现到微信钱包啦", HandAt::Holder, true, "newbie_vo_3", "newbie_vo_3_B"},
      {4, "BlockTips", "点击2个以上相邻棋子即可消除", "点击2个以上相邻棋子即可消除", HandAt::Block, true,
       "newbie_vo_4", "newbie_vo_4"},
      {8, "EnergyTips", "当前目标棋子进度已集满，\n战斗开始！", "当前目标棋子进度已集满，\n战斗开始！",
       HandAt::Energy, true, "newbie_vo_8", "newbie_vo_8"},
      {9, "RedpackTips", "哇塞，战斗胜利了。奖励你\n过关奖励，快快拆开吧",
       "哇塞，战斗胜利了。奖励你\n过关奖励，快快拆开吧", HandAt::TargetUp50, false, "newbie_vo_9",
       "newbie_vo_9"},
      {10, "RedpackTips", "点击领取，就可以提现0.3元", "点击领取，就可以提取现金了", HandAt::TargetUp5, false,
       "newbie_vo_10", "newbie_vo_10_B"},
      {11, "ToolbarTips", "好厉害呢，0.3元进度条已经\n集满，快去提现吧",
       "当进度条集满就可以提取\n现金啦，赶快点击吧！", HandAt::Holder, true, "newbie_vo_11",
       "newbie_vo_11_B"},
      {12, "WithdrawTips", "点击立即提现按钮成功登陆微信\n后，0.3元就会自动到账啦",
       "点击立即提现按钮成功登陆微信\n后，现金就会自动到账啦", HandAt::Target, true, "newbie_vo_12",
       "newbie_vo_12_B"},
  };
  const engine::UiRect screen{0, 0, 1080, 1920};
  // The second pass is what proves that the panel's own text comes back: in group B, step 1 runs
  // after step 10 of the group A pass has written into RedpackTips.
  for (const bool ab : {true, false}) {
    candrel::Config::Instance().isABTest = ab;
    // Step 1's text comes back after a step that wrote its own into the same panel.
    for (const Case& c : cases) {
      const std::string label = "step " + std::to_string(c.step) + (ab ? " (A)" : " (B)");
      audio().plays.Clear();
      // Cleared so that the check after Show proves that showing the step sets it. No Hide is sent
      // between cases, so each step also has to clear away the one before it.
      game().IsGuide = false;
      Show(c.step, target_);
      EXPECT_TRUE(game().IsGuide) << label;
      EXPECT_TRUE(Active(guide_->Group)) << label;
      EXPECT_EQ(ShownTips(), std::vector<std::string>{c.tips}) << label;
      engine::Node* tips = guide_->node()->Find(std::string("Group/") + c.tips);
      EXPECT_EQ(Guide::TipText(tips), ab ? c.textA : c.textB) << label;
      const engine::UiRect tipRect = tips->GetComponent<engine::RectTransform>()->Rect();
      EXPECT_TRUE(tipRect.x >= screen.x && tipRect.y >= screen.y && tipRect.xMax() <= screen.xMax() &&
                  tipRect.yMax() <= screen.yMax())
          << label << ": the tip leaves the screen";
      ASSERT_TRUE(Active(guide_->Hand->node())) << label;
      // Stays null for steps without a mask. The mask check below dereferences it, so a new case
      // with mask set to true must also assign it in this switch.
      engine::RectTransform* hole = nullptr;
      switch (c.hand) {
        case HandAt::TargetUp50:
          ExpectNear(HandPoint(), target_->canvasPosition() + Vec2{0, 50}, label);
          break;
        case HandAt::TargetUp5:
          ExpectNear(HandPoint(), target_->canvasPosition() + Vec2{0, 5}, label);
          break;
        case HandAt::Holder:
          // The holder sits at (700, 1500), so the fingertip is expected at (745, 1460), while the
          // hole still lies over the target inside the holder.
          ExpectNear(HandPoint(), HolderPoint() + Vec2{45, -40}, label);
          hole = target_;
          break;
        case HandAt::Block: {
          hole = guide_->BlockTarget1;
          ExpectNear(hole->canvasPosition(), world_->scene().CellScreenPoint(Guide::kBlockTargetCell),
                     label + ": the board target is not on cell 5");
          // The position check alone would pass for a target that has shrunk to nothing but is
          // still centred on the cell.
          EXPECT_GT(hole->size().x, 50) << label;
          ExpectNear(HandPoint(), hole->canvasPosition() - Vec2{1.5f, 0.3f}, label);
          EXPECT_NEAR(tipRect.center().y, hole->canvasPosition().y + 141, 0.01f) << label;
          break;
        }
        case HandAt::Energy: {
          hole = guide_->EnergyTarget;
          // The hole's corner and width are compared with the live bar in the scene, so moving the
          // bar in the layout does not break this test as long as the overlay follows it.
          const engine::UiRect bar = world_->engine()
                                         .Find("Canvas")
                                         ->Find("EnergyBar")
                                         ->GetComponent<engine::RectTransform>()
                                         ->Rect();
          const engine::UiRect r = hole->Rect();
          EXPECT_NEAR(r.x, bar.x, 0.01f) << label;
          EXPECT_NEAR(r.y, bar.y, 0.01f) << label;
          EXPECT_NEAR(r.width, bar.width, 0.01f) << label;
          ExpectNear(HandPoint(), hole->canvasPosition(), label);
          EXPECT_NEAR(tipRect.center().y, hole->canvasPosition().y - 200, 0.01f) << label;
          break;
        }
        case HandAt::Target:
          ExpectNear(HandPoint(), target_->canvasPosition(), label);
          hole = target_;
          break;
      }
      EXPECT_EQ(MaskShown(), c.mask) << label;
      if (c.mask) {
        engine::UiRect got;
        ASSERT_TRUE(guide_->Mask->Hole(got)) << label;
        const engine::UiRect want = hole->Rect();
        EXPECT_NEAR(got.center().x, want.center().x, 0.01f) << label;
        EXPECT_NEAR(got.center().y, want.center().y, 0.01f) << label;
        // Padding is added on both sides, hence twice: a target 200 wide gives a hole of 200 plus
        // two times padding.x. The centre does not move.
        EXPECT_NEAR(got.width, want.width + 2 * guide_->Mask->padding.x, 0.01f) << label;
      }
      // Has to be an ASSERT: the lines below index the first entry, which would be undefined on an
      // empty list. Exactly one also rules out a voice started twice.
      ASSERT_EQ(Voices().size(), 1u) << label;
      EXPECT_EQ(Voices()[0], std::string("Sound/Newbie/") + (ab ? c.voiceA : c.voiceB)) << label;
      for (const auto& p : audio().plays.entries()) {
        if (p.clip != Voices()[0]) continue;
        EXPECT_FALSE(p.loop) << label;
        EXPECT_FLOAT_EQ(p.volume, 1.0f) << label;
      }
    }
  }
}

TEST_F(GuideTest, EachVoiceStopsTheOneBeforeIt) {
  Show(1, target_);
  ASSERT_FALSE(audio().plays.entries().empty());
  const engine::AudioSourceId first = audio().plays.entries().back().source;
  // Cleared after the first voice has started, so a Stop found below can only come from showing
  // step 2. It must also name the first voice's source; stopping another one does not count.
  audio().requests.Clear();
  Show(2, target_);
  bool stopped = false;
  for (const auto& r : audio().requests.entries())
    stopped = stopped || (r.kind == engine::RecordingAudio::Request::Kind::Stop && r.source == first);
  EXPECT_TRUE(stopped) << "the first voice plays on under the second";
  EXPECT_EQ(Voices().back(), "Sound/Newbie/newbie_vo_2");
  ASSERT_TRUE(guide_->SoundCtrl);
  // Guards against the opposite mistake, where the stop meant for the old voice also silences the
  // new one.
  EXPECT_TRUE(guide_->SoundCtrl->audioSource()->isPlaying());
}

TEST_F(GuideTest, TheHandPressesOnTheSpotWhileShownAndRestsWhenHidden) {
  Show(12, target_);
  const Vec2 tip = HandPoint();
  float smallest = 1;
  // Sixty frames make one second of the press animation. The lowest scale may fall between two
  // frames, so the test accepts a range from 0.88 to 0.9 and not one exact value.
  for (int i = 0; i < 60; ++i) {
    world_->Step(1.0f / 60);
    smallest = std::min(smallest, guide_->Hand->node()->localScale().x);
    // Scaling the hand must not shift its tip, so the position is checked on every frame and not
    // just at the end.
    ExpectNear(HandPoint(), tip, "the fingertip leaves the target");
  }
  EXPECT_LT(smallest, 0.9f);
  EXPECT_GE(smallest, 0.88f - 1e-4f);
  Hide(12);
  // Time passes after the hide so that an animation still running would show up as a scale other
  // than 1.
  world_->RunFor(0.5);
  EXPECT_FLOAT_EQ(guide_->Hand->node()->localScale().x, 1.0f);
}

// Hiding raises the step only when the hidden one is higher. With 2 stored, hiding 3 stores 3 and
// reports {"tutorial_step":3}; with 8 stored, hiding 4 leaves 8 and reports nothing.
TEST_F(GuideTest, HidingAHigherStepRaisesGuideStepOnceAndReportsIt) {
  struct Case {
    int current, hidden;
    int expected;
    bool reported;
  };
  const Case cases[] = {
      {0, 1, 1, true},    {2, 3, 3, true},  {4, 8, 8, true},
      {11, 12, 12, true}, {3, 3, 3, false},  // equal: nothing
      {8, 4, 8, false},                      // lower: nothing, the step never goes down
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.current) + " then hide " + std::to_string(c.hidden);
    game().SetGuideStep(c.current);
    analytics().events.Clear();
    Show(c.hidden == 4 ? 4 : c.hidden, target_);
    Hide(c.hidden);
    EXPECT_TRUE(NothingShown()) << label;
    EXPECT_EQ(game().GuideStep(), c.expected) << label;
    const std::vector<std::string> want =
        c.reported ? std::vector<std::string>{"{\"tutorial_step\":" + std::to_string(c.hidden) + "}"}
                   : std::vector<std::string>{};
    EXPECT_EQ(TutorialEvents(), want) << label;
  }
  // Without a step the overlay goes and nothing else changes.
  Show(3, target_);
  analytics().events.Clear();
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_HIDE);
  EXPECT_TRUE(NothingShown());
  // The 8 is what the last case of the table left behind; changing that case means changing this
  // number too.
  EXPECT_EQ(game().GuideStep(), 8);
  EXPECT_TRUE(TutorialEvents().empty());
}

TEST_F(GuideTest, CallsWithoutAStepAreIgnored) {
  testsupport::LogCapture log;
  game().IsGuide = false;
  // No arguments, then values that hold no int (3.0 and true are not converted), then ints that
  // name no step to show.
  const std::vector<candrel::ParamList> calls = {
      {}, {std::string("3")}, {3.0}, {true}, {5}, {14}, {-1},
  };
  for (const candrel::ParamList& args : calls) {
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_SHOW, args);
    world_->Step(1.0f / 60);
    EXPECT_TRUE(NothingShown()) << candrel::MsgDispatcher::FormatParams(args);
    EXPECT_FALSE(game().IsGuide) << candrel::MsgDispatcher::FormatParams(args);
  }
  EXPECT_TRUE(Voices().empty());
  // A hide with a step that is no int hides and changes nothing else.
  Show(3, target_);
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_HIDE, {std::string("9")});
  EXPECT_TRUE(NothingShown());
  // Would be 9 if the text had been read as a number.
  EXPECT_EQ(game().GuideStep(), 0);
}

TEST_F(GuideTest, AMaskTapAtStepThreeMovesOnToTheBoardOnlyFromStepTwo) {
  // From another step the tap does nothing.
  game().SetGuideStep(1);
  Show(3, target_);
  Tap(Outside());
  EXPECT_EQ(ShownTips(), std::vector<std::string>{"ToolbarTips"});
  EXPECT_EQ(game().GuideStep(), 1);
  // Inside the hole the tap reaches the element below.
  Tap(target_->Rect().center());
  EXPECT_EQ(targetClicks_.count, 1);
  // The step changes while the overlay is already up, so the tap handler has to read the current
  // value when tapped and not one remembered from Show.
  game().SetGuideStep(2);
  Tap(Outside());
  // One tap does two things here: it hides step 3, which raises the stored step from 2 to 3 and
  // reports it, and then shows step 4.
  EXPECT_EQ(game().GuideStep(), 3);
  EXPECT_EQ(ShownTips(), std::vector<std::string>{"BlockTips"});
  EXPECT_TRUE(Active(guide_->BlockTarget1->node()));
  EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"{\"tutorial_step\":3}"});
  // Still 1 from the tap in the hole: the taps outside it were not passed on to the button.
  EXPECT_EQ(targetClicks_.count, 1);
}

TEST_F(GuideTest, AtStepFourOnlyTheBoardTargetTapIsReported) {
  game().SetGuideStep(3);
  // No target is needed: step 4 highlights the overlay's own target on the board cell.
  Show(4, nullptr);
  const Vec2 cell = world_->scene().CellScreenPoint(Guide::kBlockTargetCell);
  // Elsewhere on the mask (over another tile and over the highlighted element): nothing is sent and
  // nothing below is reached.
  engine::EventSystem& events = world_->engine().eventSystem();
  // Checks that the mask is what the pointer hits there, so the silence after the next taps is not
  // due to a tap that landed on nothing.
  EXPECT_EQ(events.Raycast(world_->scene().CellScreenPoint(30)).node, guide_->Mask->node());
  Tap(world_->scene().CellScreenPoint(30));
  Tap(target_->Rect().center());
  EXPECT_EQ(sent_.count(msg::MSG_GUIDE_MATCH_CLICK), 0u);
  EXPECT_EQ(targetClicks_.count, 0);
  Tap(cell);
  ASSERT_EQ(sent_[msg::MSG_GUIDE_MATCH_CLICK].size(), 1u);
  ASSERT_EQ(sent_[msg::MSG_GUIDE_MATCH_CLICK][0].size(), 1u);
  // any_cast throws if the argument is not exactly an int, which also fails the test.
  EXPECT_EQ(std::any_cast<int>(sent_[msg::MSG_GUIDE_MATCH_CLICK][0][0]), 1);
  // Once hidden the target is gone with its handler.
  Hide(4);
  Tap(cell);
  EXPECT_EQ(sent_[msg::MSG_GUIDE_MATCH_CLICK].size(), 1u);
}

// The tap acts as a hide of step 8, so the stored step jumps straight from 4 to 8 with a single
// report.
TEST_F(GuideTest, AMaskTapAtStepEightEndsItOnlyFromStepFour) {
  game().SetGuideStep(3);
  Show(8, nullptr);
  Tap(Outside());
  EXPECT_EQ(ShownTips(), std::vector<std::string>{"EnergyTips"});
  game().SetGuideStep(4);
  Tap(Outside());
  EXPECT_TRUE(NothingShown());
  EXPECT_EQ(game().GuideStep(), 8);
  EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"{\"tutorial_step\":8}"});
}

TEST_F(GuideTest, StepThirteenEndsTheTutorialOnce) {
  game().SetGuideStep(12);
  Show(12, target_);
  audio().plays.Clear();
  // The music is stopped and the play list cleared first, so the BGM entry looked for below can
  // only be a start caused by the end of the tutorial.
  if (candrel::SoundManager* sound = candrel::SoundManager::Instance()) sound->StopMuisc();
  Show(13, nullptr);
  EXPECT_TRUE(NothingShown());
  EXPECT_FALSE(game().IsGuide);
  EXPECT_EQ(game().GuideStep(), 13);
  EXPECT_EQ(sent_[msg::MSG_GUIDE_DONE].size(), 1u);
  EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"{\"tutorial_step\":13}"});
  // The music is given half a second to start, so its start need not fall in the same frame as the
  // end.
  world_->RunFor(0.5);
  bool music = false;
  for (const auto& p : audio().plays.entries()) music = music || (p.clip == "Sound/BGM" && p.loop);
  EXPECT_TRUE(music) << "the board music does not start again";
  EXPECT_TRUE(Voices().empty());
  // A second end (a late failure path) does not replace the board again.
  Show(13, nullptr);
  EXPECT_EQ(sent_[msg::MSG_GUIDE_DONE].size(), 1u);
  EXPECT_EQ(TutorialEvents().size(), 1u);
}

TEST_F(GuideTest, AMissingOrDeadTargetShowsTheTipWithoutAHole) {
  testsupport::LogCapture log;
  // One step for each way the hand follows a passed target: above it, beside its holder and right
  // on it. Steps 3 and 12 normally show a mask as well.
  for (const int step : {1, 3, 12}) {
    // Sent directly because Show always adds a second argument. The two forms, no target at all
    // and a null one, must end the same way.
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_SHOW, {step});
    world_->Step(1.0f / 60);
    EXPECT_EQ(ShownTips().size(), 1u) << step;
    EXPECT_FALSE(MaskShown()) << step;
    EXPECT_FALSE(Active(guide_->Hand->node())) << step;
    Show(step, static_cast<engine::RectTransform*>(nullptr));
    EXPECT_EQ(ShownTips().size(), 1u) << step;
    EXPECT_FALSE(MaskShown()) << step;
  }
  EXPECT_TRUE(log.Contains("without a live target"));
  // The highlighted element dies while shown: the mask goes with it and taps reach the game again.
  Show(12, target_);
  ASSERT_TRUE(MaskShown());
  // Destroying the holder takes the target with it, so neither holder_ nor target_ may be used
  // from here on.
  world_->engine().Destroy(holder_);
  // Two frames leave room for the node to go and for the overlay to notice it.
  world_->Step(1.0f / 60);
  world_->Step(1.0f / 60);
  EXPECT_FALSE(MaskShown());
  // Only the mask follows the dead target; the tip stays until the step is hidden.
  EXPECT_EQ(ShownTips(), std::vector<std::string>{"WithdrawTips"});
  EXPECT_TRUE(log.Contains("is gone"));
  Tap(Outside());
  Hide(12);
  EXPECT_TRUE(NothingShown());
}

TEST_F(GuideTest, TheOverlayTakesTapsAboveAnOpenDialog) {
  candrel::DialogMgr::Instance().ShowDialog(candrel::DialogName::DialogSetting);
  world_->RunFor(0.7);
  ASSERT_TRUE(candrel::DialogMgr::Instance().IsShowDialog(candrel::DialogName::DialogSetting));
  engine::EventSystem& events = world_->engine().eventSystem();
  const Vec2 middle{540, 960};
  // The control for the check after Show: with only the dialog open, the same point does not hit
  // the mask.
  ASSERT_NE(events.Raycast(middle).node, guide_->Mask->node());
  Show(12, target_);
  // The middle of the screen lies outside the hole, which is over the target further along both
  // axes.
  EXPECT_EQ(events.Raycast(middle).node, guide_->Mask->node());
  // Through the hole the tap goes on below the overlay (here the dialog is what lies there).
  EXPECT_NE(events.Raycast(target_->Rect().center()).node, guide_->Mask->node());
  // The dialog manager is a static instance too, so the dialog is closed here and not left open
  // for the next test.
  candrel::DialogMgr::Instance().CloseAllDialog();
}

}  // namespace
