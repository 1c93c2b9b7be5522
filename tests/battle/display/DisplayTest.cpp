// The battle display: the health bar's two fills and its flying numbers, and the full-screen
// overlay's banners and skill cards. Bars and overlays are built from small node documents here, the
// skeletons from in-memory data; time advances in frames of 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "battle/display/BloodFly.h"
#include "battle/display/BloodSlider.h"
#include "battle/display/FullScreenAnim.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/singletons/ProcessState.h"
#include "framework/tables/LanguageUtil.h"
#include "framework/util/DebugUtil.h"
#include "game/GameMgr.h"
#include "support/LogCapture.h"

namespace {

using candrel::BloodSlider;
using candrel::FullScreenAnim;
using candrel::FullScreenState;
using candrel::GameMgr;
using candrel::MsgDispatcher;
using candrel::ParamList;
namespace msg = candrel::MsgNameDefine;

constexpr float kFrame = 1.0f / 60.0f;
// Absorbs rounding: 1/60 has no exact float form, so sums of frames can land a hair beside the
// time they stand for.
constexpr double kSlack = 1e-6;

// ImgBlood holds the health and Effect the fill that trails behind it. EffectBlood is an inactive
// template for the flying numbers; its green of 0.3 is the starting point for the whitening
// checked below.
constexpr const char* kBar = R"({
  "name": "HpFrame",
  "components": [{"$type": "BloodSlider"}],
  "children": [
    {"name": "Effect", "components": [{"$type": "Image", "type": "Filled", "fillMethod": "Horizontal"}]},
    {"name": "ImgBlood", "components": [{"$type": "Slider", "value": 1}]},
    {"name": "BloodPos"},
    {"name": "RedBagPos"},
    {"name": "EffectBlood", "active": false, "components": [
      {"$type": "Text", "text": "-0", "color": [1, 0.3, 0.2, 1]}, {"$type": "BloodFly"}]}
  ]
})";

// The canvas starts with sorting order 3, so the order of 70 found after set-up can only have been
// put there by the overlay. The labels are empty, and the skeletons have no data until the fixture
// supplies it.
constexpr const char* kOverlay = R"({
  "name": "FullScreenAnim",
  "components": [{"$type": "Canvas", "sortingLayer": 0, "sortingOrder": 3}, {"$type": "FullScreenAnim"}],
  "children": [
    {"name": "MissionAnim", "components": [{"$type": "SkeletonAnimation"}],
     "children": [{"name": "Label", "components": [{"$type": "Text"}]}]},
    {"name": "SkillCardAnim", "components": [{"$type": "SkeletonAnimation"}],
     "children": [{"name": "Label", "components": [{"$type": "Text"}]}]},
    {"name": "StartParticle"}, {"name": "WinParticleLeft"}, {"name": "WinParticleRight"},
    {"name": "SkillCardParticle"}
  ]
})";

// These durations set the waits in the overlay tests: 1.0 s for the start banner, 1.5 s for the
// win and 0.8 s for the card. No other card exists, which the missing-card test depends on.
constexpr const char* kOverlaySkeleton = R"({
  "animations": {
    "animation01": {"duration": 1.0, "pose": "banner"},
    "animation02": {"duration": 1.5, "pose": "banner"},
    "card_fire": {"duration": 0.8, "pose": "card"}
  }
})";

constexpr const char* kStartSound = "Sound/Combat/Mission/Start";
constexpr const char* kWinSound = "Sound/Combat/Mission/Win";
constexpr const char* kIntroSound = "Sound/Combat/Mission/SkCardIntro";
constexpr const char* kOutroSound = "Sound/Combat/Mission/SkCardOutro";
// The fixture registers this clip itself, so the card tests do not depend on a shipped voice file.
constexpr const char* kCardVoice = "Sound/Test/CardVoice";

// Counts the level's win message.
class WinListener : public engine::Object, public candrel::MsgAutoCancel {
 public:
  WinListener() {
    MsgDispatcher::RegisterMsg(this, msg::MSG_ON_GAME_WIN, [this](const ParamList&) { ++wins; });
  }
  int wins = 0;
};

class DisplayTest : public testing::Test {
 protected:
  // The log switch is saved before anything changes it, and process state is cleared before the
  // engine exists. Component types must be registered before a test builds a document, since the
  // documents name them by "$type". Logging is turned on because several tests look for messages
  // in the capture.
  DisplayTest() : wasOpen_(candrel::DebugUtil::isOpenLog()) {
    Reset();
    engine::EngineSettings settings;
    settings.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    engine = std::make_unique<engine::Engine>(std::move(settings));
    engine->random().Seed(3);
    candrel::RegisterGame(engine->components());
    audio().AddClip(kCardVoice, 0.5f);
    candrel::DebugUtil::SetOpenLog(true);
    canvas = engine->CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // The engine goes first, so its components are torn down while the process-wide state they may
  // use still exists. Only then is that state cleared and the earlier log switch put back.
  ~DisplayTest() override {
    engine.reset();
    Reset();
    candrel::DebugUtil::SetOpenLog(wasOpen_);
  }

  static void Reset() { candrel::ProcessState::ResetAll(); }

  // Parses the document, builds a detached tree and hands ownership to the engine under the
  // canvas; the returned pointer is only borrowed. EXPECT is used because gtest's ASSERT macros
  // need a function that returns void.
  engine::Node* Build(const char* document) {
    engine::JsonValue json;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(document, json, error)) << error;
    std::unique_ptr<engine::Node> tree = engine->resources().BuildTree(json, error);
    EXPECT_NE(tree, nullptr) << error;
    return engine->Adopt(std::move(tree), canvas);
  }

  void Step(double seconds) { engine->RunFor(seconds, kFrame); }

  engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine->audio()); }
  // Lists the clips played since the record was last cleared, oldest first, so tests can check
  // order as well as presence.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& p : audio().plays.entries()) out.push_back(p.clip);
    return out;
  }

  bool wasOpen_;
  // Members are destroyed in reverse order of declaration, so this must stay above the engine.
  testsupport::LogCapture logs;  // outlives the engine, whose teardown may still log
  std::unique_ptr<engine::Engine> engine;
  engine::Node* canvas = nullptr;
};

// ---- health bar ----

class BarTest : public DisplayTest {
 protected:
  // One frame runs before a test begins, so each test starts from a bar that has already been
  // through its first update.
  BarTest() {
    engine::Node* node = Build(kBar);
    bar = node->GetComponent<BloodSlider>();
    Step(kFrame);
  }
  float Health() const { return bar->ImgBlood()->value(); }
  float Trail() const { return bar->Effect()->fillAmount; }

  // Steps frame by frame for `seconds`, noting when the trailing fill first moves below `from`
  // and when it first reaches `to` (seconds from now; -1 when it did not).
  struct Drain {
    // -1 marks an event that never happened; real times start at one frame, so the two cannot be
    // confused, and a missing event fails the NEAR checks.
    double starts = -1;
    double ends = -1;
  };
  // Samples the trail once per frame, so each time is exact only to one frame, which is why
  // callers allow kFrame of error. It also checks on every frame that the trail never rises.
  Drain WatchTrail(double seconds, float from, float to) {
    Drain t;
    float last = Trail();
    for (int frame = 1; frame * kFrame <= seconds + kSlack; ++frame) {
      Step(kFrame);
      const double now = frame * static_cast<double>(kFrame);
      EXPECT_LE(Trail(), last) << "the trailing fill only drains, at " << now;
      last = Trail();
      if (t.starts < 0 && Trail() < from) t.starts = now;
      // Exact equality works only if the drain finishes on its target value instead of merely
      // coming near it.
      if (t.ends < 0 && Trail() == to) t.ends = now;
    }
    return t;
  }

  BloodSlider* bar = nullptr;
};

// Hits in the same frame, or while the first step still plays: the steps queue one behind the other.
TEST_F(BarTest, QuickHitsStepTheHealthDownInTurnAndTheTrailFollowsOnceAfterTheLast) {
  for (int gapFrames : {0, 1, 2}) {
    SCOPED_TRACE(gapFrames);
    // Full health sets both fills at once, which wipes out the previous pass's result before the
    // next gap is tried.
    bar->SetPercentage(1);
    Step(kFrame);
    bar->SetPercentage(0.8f);
    Step(gapFrames * kFrame);
    bar->SetPercentage(0.6f);
    // Whatever the gap, three frames have passed since the first hit: with a gap of 1 it is 1 + 2
    // = 3 frames, or 0.05 s, exactly the length of the first step.
    Step((3 - gapFrames) * kFrame);
    EXPECT_FLOAT_EQ(Health(), 0.8f) << "the first step takes 0.05 s";
    EXPECT_EQ(Trail(), 1.0f);
    // Five frames after the first hit (about 0.083 s) the second step, which runs from 0.05 to 0.1
    // s, is still on its way from 0.8 to 0.6.
    Step(2 * kFrame);
    EXPECT_GT(Health(), 0.6f);
    EXPECT_LT(Health(), 0.8f);
    Step(kFrame);
    EXPECT_FLOAT_EQ(Health(), 0.6f) << "the second step takes the next 0.05 s";

    // From here (0.1 s after the hits) the trail waits 0.2 s, then drains to 0.55 over 1 s.
    const Drain t = WatchTrail(1.5, 1.0f, 0.6f - 0.05f);
    // Both times count from the end of the second step. A drain started by the first hit would
    // begin about 0.05 s sooner, more than the one frame allowed.
    EXPECT_NEAR(t.starts, 0.2, kFrame + kSlack);
    EXPECT_NEAR(t.ends, 1.2, kFrame + kSlack);
    EXPECT_NEAR(t.ends - t.starts, 1.0, kFrame + kSlack);
    EXPECT_FLOAT_EQ(Health(), 0.6f);
  }
}

TEST_F(BarTest, HealingRaisesTheHealthOverTheSlowTimeThenSetsTheTrailBelowIt) {
  bar->SetPercentage(0.5f);
  // A hit needs 0.05 s of step, 0.2 s of pause and 1 s of drain, 1.25 s in all, so after 2 s the
  // bar is at rest with its trail at 0.5 - 0.05.
  Step(2);
  ASSERT_FLOAT_EQ(Trail(), 0.45f);

  bar->SetPercentage(0.7f);
  Step(0.5);
  EXPECT_GT(Health(), 0.5f);
  EXPECT_LT(Health(), 0.7f);
  EXPECT_FLOAT_EQ(Trail(), 0.45f) << "the trail waits for the rise";
  // This stops one frame short of the full second, so together with the next step it pins the
  // length of the rise to within a frame.
  Step(0.5 - kFrame);
  EXPECT_LT(Health(), 0.7f);
  Step(kFrame);
  EXPECT_FLOAT_EQ(Health(), 0.7f);
  // The trail jumps from 0.45 straight to 0.65 when the rise ends; it has no drain of its own
  // after a heal.
  EXPECT_FLOAT_EQ(Trail(), 0.7f - 0.05f);

  // A heal that arrives while a damage step plays drops that step and its trail.
  bar->SetPercentage(0.3f);
  // One frame is a third of the 0.05 s damage step, so the heal arrives in the middle of it.
  Step(kFrame);
  bar->SetPercentage(0.9f);
  // Three seconds is ample for the dropped hit's trail, had it survived, to drain to 0.25 and
  // spoil the final value.
  Step(3);
  EXPECT_FLOAT_EQ(Health(), 0.9f);
  EXPECT_FLOAT_EQ(Trail(), 0.9f - 0.05f);
}

struct Write {
  double after;  // seconds played before the write
  float value;
};

TEST_F(BarTest, FullHealthFillsBothAtOnceEvenWhileTheTrailIsDraining) {
  // After one hit the step lasts until 0.05 s, the pause until 0.25 s and the drain until 1.25 s,
  // so writes at 0, 0.15 and 0.6 s fall in each phase. In the last case full health comes at 0.2
  // s, while the pauses of both hits are still open.
  const std::vector<std::vector<Write>> cases = {
      {{0, 0.4f}, {0, 1}},                 // during the step
      {{0, 0.4f}, {0.15, 1}},              // during the pause
      {{0, 0.4f}, {0.6, 1}},               // during the drain
      {{0, 0.4f}, {0.1, 0.3f}, {0.1, 1}},  // two pauses waiting
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    for (const Write& w : cases[i]) {
      Step(w.after);
      bar->SetPercentage(w.value);
    }
    // No frame runs between the write and this check, so the fill must happen inside
    // SetPercentage.
    EXPECT_EQ(Health(), 1.0f);
    EXPECT_EQ(Trail(), 1.0f);
    // Any step, pause or drain still alive would pull a fill back down within these two seconds.
    Step(2);
    EXPECT_EQ(Health(), 1.0f);
    EXPECT_EQ(Trail(), 1.0f);
  }
}

TEST_F(BarTest, ABarWithoutItsPartsLogsInsteadOfFailing) {
  engine::Node* empty = canvas->AddChild("Empty");
  auto* broken = empty->AddComponent<BloodSlider>();
  // No frame has run since the component was added, so the missing part must be reported during
  // set-up.
  EXPECT_TRUE(logs.Contains("BloodSlider: no node at 'ImgBlood'"));
  broken->SetPercentage(0.5f);
  broken->FlyBlood(3);
  EXPECT_EQ(broken->Percentage(), 0.0f);
  EXPECT_TRUE(logs.Contains("has no health fill"));
  EXPECT_TRUE(logs.Contains("lacks EffectBlood or BloodPos"));

  // NaN compares false with everything, so a range check alone may let it through; the bar has to
  // refuse it explicitly and keep its last value.
  bar->SetPercentage(NAN);
  EXPECT_TRUE(logs.Contains("not a number"));
  EXPECT_EQ(Health(), 1.0f);
}

// A number drifts sideways by its draw pushed 20 further from the centre: -30 gives -50 and -1
// gives -21, while 0 gives 20 and 29 gives 49. No number therefore lands within 20 of the middle,
// and the cases sit on both sides of the jump at zero.
struct FlyCase {
  int draw;  // the random draw in [-30, 29]
  float x;
};

TEST_F(BarTest, AFlyingNumberShowsTheDamagePopsOutDriftsWhitensFadesAndGoes) {
  for (const FlyCase& c : {FlyCase{-30, -50}, FlyCase{-1, -21}, FlyCase{0, 20}, FlyCase{29, 49}}) {
    SCOPED_TRACE(c.draw);
    auto random = std::make_unique<engine::ScriptedRandom>();
    // The scripted source supplies the sideways draw, so the landing place is known exactly. Each
    // pass installs a new source, with nothing left over from the pass before.
    random->QueueInt(c.draw);
    engine->SetRandom(std::move(random));

    // Adding 100 keeps the damage positive for all draws and different in each case (70, 99, 100
    // and 129), so a text left from an earlier number would be noticed.
    bar->FlyBlood(c.draw + 100);
    engine::Node* pos = bar->BloodPos();
    ASSERT_EQ(pos->childCount(), 1u);
    engine::Node* number = pos->GetChild(0);
    auto* text = number->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "-" + std::to_string(c.draw + 100));
    EXPECT_TRUE(number->activeInHierarchy());
    EXPECT_EQ(number->localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(number->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_FALSE(bar->EffectBlood()->activeSelf()) << "the template stays hidden";

    // The flight has three phases, each sampled halfway and at its end: 0.2 s to pop out, 0.5 s to
    // shrink to half size while turning white, and 0.2 s to fade. That makes 0.9 s in all.
    Step(0.1);
    EXPECT_GT(number->localScale().x, 0.5f);
    Step(0.1);
    EXPECT_NEAR(number->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(number->localPosition().x, c.x, 1e-3f);
    EXPECT_NEAR(number->localPosition().y, 50.0f, 1e-3f);

    Step(0.25);
    EXPECT_GT(text->color.g, 0.3f) << "turning white";
    EXPECT_LT(text->color.g, 1.0f);
    Step(0.25);
    EXPECT_NEAR(number->localScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(text->color, (engine::Color{1, 1, 1, 1}));

    Step(0.1);
    EXPECT_GT(text->color.a, 0.0f);
    EXPECT_LT(text->color.a, 1.0f);
    // The handle is taken while the number still exists. After the next step the raw pointers
    // dangle, and only the handle can be asked whether the node is gone.
    engine::Handle<engine::Node> handle(number);
    Step(0.1);
    EXPECT_FALSE(handle.IsValid()) << "the number is destroyed when it has faded";
    EXPECT_EQ(pos->childCount(), 0u);
  }
}

TEST_F(BarTest, NumbersFlyIndependentlyAndDieWithTheirBar) {
  bar->FlyBlood(1);
  Step(0.3);
  bar->FlyBlood(2);
  ASSERT_EQ(bar->BloodPos()->childCount(), 2u);
  // The first number is now 0.95 s old, past its 0.9 s of flight, while the second is only 0.65 s
  // old.
  Step(0.65);
  EXPECT_EQ(bar->BloodPos()->childCount(), 1u) << "the first has gone, the second still flies";
  // This starts a health step just before the bar is destroyed, so a step, its waiting trail and a
  // flying number are all pending. If any of them outlived the bar, the two seconds below would
  // run it against destroyed nodes.
  bar->SetPercentage(0.2f);
  engine->Destroy(bar->node());
  Step(2);  // tweens, the pause and the numbers go with the bar
  EXPECT_EQ(canvas->Find("HpFrame"), nullptr);
}

TEST_F(BarTest, TheShippedBarAndItsNumbersDrawAboveEveryEffectOnItsFighter) {
  // A fighter with its bar, and a skill's effect placed beside it afterwards, as skills place them.
  engine::Node* side = engine->CreateNode("Enemy", canvas);
  side->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 300});
  auto fighter = engine->resources().LoadPrefab("Prefabs/Actors/Goblin");
  auto effect = engine->resources().LoadPrefab("Effects/ThunderRain");
  ASSERT_TRUE(fighter && effect);
  engine::Node* goblin = engine->Instantiate(*fighter->root, side);
  // The effect is added after the fighter, so by sibling order alone it would be drawn over the
  // bar. The bar has to rise above it by other means.
  engine->Instantiate(*effect->root, side);
  goblin->Find("HpFrame")->GetComponent<BloodSlider>()->FlyBlood(25);
  // At 0.3 s the number has fully popped out and has not begun to fade, so it must appear in the
  // draw list.
  Step(0.3);

  engine::UiDrawList list;
  list.Build(*engine);
  // Climbs from a node towards the side node, noting whether the wanted name is met on the way. A
  // node that is not below the side node gives false, so equal names elsewhere on the canvas do
  // not count.
  const auto under = [side](const engine::Node* n, const char* name) {
    bool named = false;
    for (; n != nullptr; n = n->parent()) {
      named = named || n->name() == name;
      if (n == side) return named;
    }
    return false;
  };
  int lastEffect = -1, firstBar = -1, bars = 0, numbers = 0;
  // Later items are drawn on top. It is therefore enough to compare the highest index of the
  // effect with the lowest index of the bar.
  for (int i = 0; i < static_cast<int>(list.items().size()); ++i) {
    const engine::Node* n = list.items()[i].node;
    if (under(n, "ThunderRain")) lastEffect = i;
    // HitedEffPos hangs under the bar's frame but is left out by its own name, so its place in the
    // order is not judged; nodes below it would still count.
    if (under(n, "HpFrame") && n->name() != "HitedEffPos") {
      if (firstBar < 0) firstBar = i;
      ++bars;
      if (dynamic_cast<const engine::Text*>(list.items()[i].graphic) != nullptr) ++numbers;
    }
  }
  // Without this check lastEffect could stay at -1, and the order test at the end would pass with
  // no effect drawn at all.
  ASSERT_GE(lastEffect, 0) << "the cloud is drawn";
  ASSERT_GT(bars, 0);
  EXPECT_GE(numbers, 1) << "the flying damage number is drawn";
  EXPECT_GT(firstBar, lastEffect) << "the bar and its numbers come after the cloud";
}

// ---- full-screen overlay ----

class OverlayTest : public DisplayTest {
 protected:
  OverlayTest() {
    engine::JsonValue doc;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(kOverlaySkeleton, doc, error)) << error;
    skeleton = engine::SkeletonData::Parse(doc, error);
    EXPECT_NE(skeleton, nullptr) << error;
    root = Build(kOverlay);
    overlay = root->GetComponent<FullScreenAnim>();
    // The document gives its skeletons no data, so it is set here, before the first frame. The
    // fixture keeps the shared data alive for as long as the test runs.
    overlay->MissionAnim()->SetData(skeleton);
    overlay->SkillCardAnim()->SetData(skeleton);
    Step(kFrame);
    // Sounds from set-up are discarded, so each test sees only those it causes.
    audio().plays.Clear();
  }

  // What is switched on: the overlay, then its parts in a fixed order.
  std::string Shown() const {
    std::string out = root->activeSelf() ? "overlay" : "-";
    const std::pair<const char*, engine::Node*> parts[] = {
        {"mission", &overlay->MissionAnim()->gameObject()},
        {"card", &overlay->SkillCardAnim()->gameObject()},
        {"start", overlay->StartParticle()},
        {"winL", overlay->WinParticleLeft()},
        {"winR", overlay->WinParticleRight()},
        {"cardFx", overlay->SkillCardParticle()},
    };
    for (const auto& [name, node] : parts)
      if (node->activeSelf()) out += std::string(" ") + name;
    return out;
  }

  // The arguments travel in the order name, sound, action. Taking a std::function parameter
  // matters: an any holds the exact type put in, so a bare lambda would be stored under its
  // closure type and not be found as std::function<void()>.
  static ParamList Card(std::string name, std::string sound, std::function<void()> action) {
    return {std::move(name), std::move(sound), std::move(action)};
  }

  GameMgr& mgr() { return GameMgr::Instance(); }

  std::shared_ptr<const engine::SkeletonData> skeleton;
  engine::Node* root = nullptr;
  FullScreenAnim* overlay = nullptr;
};

TEST_F(OverlayTest, SetUpPutsItOnTheUiLayerHiddenAndListening) {
  EXPECT_EQ(overlay->BaseCanvas()->sortingLayer, FullScreenAnim::kUiSortingLayer);
  EXPECT_EQ(overlay->BaseCanvas()->sortingOrder, 70);
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(overlay->State(), FullScreenState::None);
  for (const char* name : {msg::MSG_ON_GAME_PLAY, msg::MSG_ON_GAME_SHOWWIN, msg::MSG_SHOW_SKILL_CARD})
    EXPECT_EQ(MsgDispatcher::HandlerCount(name), 1u) << name;

  // A frame runs after the destroy and before the counts are read, so they show that the
  // registrations ended with the overlay.
  engine->Destroy(root);
  Step(kFrame);
  for (const char* name : {msg::MSG_ON_GAME_PLAY, msg::MSG_ON_GAME_SHOWWIN, msg::MSG_SHOW_SKILL_CARD})
    EXPECT_EQ(MsgDispatcher::HandlerCount(name), 0u) << name << " after the overlay is gone";
}

TEST_F(OverlayTest, StartBannerHoldsTheBoardUntilItHasPlayed) {
  // A non-zero tap count shows that the start banner resets it, rather than finding it at zero.
  mgr().BlockClickCount = 12;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_PLAY);
  EXPECT_EQ(mgr().BlockClickCount, 0);
  EXPECT_TRUE(mgr().IsSkilling);
  EXPECT_EQ(overlay->State(), FullScreenState::Start);
  EXPECT_EQ(Shown(), "overlay mission start");
  Step(kFrame);
  EXPECT_EQ(Sounds(), std::vector<std::string>{kStartSound});

  // Together with the frame above this reaches 1.0 s less one frame, the last moment at which the
  // banner must still hold the board.
  Step(1.0 - 2 * kFrame);
  EXPECT_TRUE(mgr().IsSkilling);
  EXPECT_EQ(Shown(), "overlay mission start");
  Step(2 * kFrame);  // a skeleton sums float frames: its end may land a frame late
  EXPECT_FALSE(mgr().IsSkilling);
  EXPECT_EQ(Shown(), "-");
}

TEST_F(OverlayTest, DuringTheTutorialTheStartBannerDoesNothing) {
  mgr().IsGuide = true;
  mgr().BlockClickCount = 12;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_PLAY);
  // Two seconds outlast the one-second banner, so a late start or a late end would also be caught.
  Step(2);
  EXPECT_EQ(mgr().BlockClickCount, 12);
  EXPECT_FALSE(mgr().IsSkilling);
  EXPECT_EQ(overlay->State(), FullScreenState::None);
  EXPECT_EQ(Shown(), "-");
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(OverlayTest, WinBannerReportsTheTapsAndSendsTheWinWhenItHasPlayed) {
  WinListener listener;
  auto& analytics = static_cast<engine::RecordingAnalytics&>(engine->analytics());
  mgr().BlockClickCount = 17;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_SHOWWIN);
  // The tap count is reported as soon as the banner starts, not when it ends, because no frame has
  // run yet.
  ASSERT_EQ(analytics.events.total(), 1u);
  EXPECT_EQ(analytics.events.entries().back().name, "game_eliminate");
  EXPECT_EQ(analytics.events.entries().back().properties, "{\"eliminate_number\":17}");
  EXPECT_TRUE(mgr().IsSkilling);
  EXPECT_EQ(overlay->State(), FullScreenState::Win);
  EXPECT_EQ(Shown(), "overlay mission winL winR");
  Step(kFrame);
  EXPECT_EQ(Sounds(), std::vector<std::string>{kWinSound});

  Step(1.5 - 2 * kFrame);
  EXPECT_EQ(listener.wins, 0);
  EXPECT_TRUE(mgr().IsSkilling);
  Step(2 * kFrame);  // a skeleton sums float frames: its end may land a frame late
  EXPECT_EQ(listener.wins, 1);
  EXPECT_FALSE(mgr().IsSkilling);
  EXPECT_EQ(Shown(), "-");
  // Further time must not repeat the win, since each such message would report another won level.
  Step(2);
  EXPECT_EQ(listener.wins, 1);
}

TEST_F(OverlayTest, DuringTheTutorialTheWinIsSentAtOnce) {
  WinListener listener;
  mgr().IsGuide = true;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_SHOWWIN);
  // The listener has already counted the win when SendMsg returns, so with no banner to wait for
  // it is sent within the same call.
  EXPECT_EQ(listener.wins, 1);
  Step(2);
  EXPECT_EQ(listener.wins, 1);
  EXPECT_FALSE(mgr().IsSkilling);
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(static_cast<engine::RecordingAnalytics&>(engine->analytics()).events.total(), 0u);
}

TEST_F(OverlayTest, SkillCardRunsItsActionOnceWhenItHasPlayed) {
  int actions = 0;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_fire", kCardVoice, [&] {
                           ++actions;
                           // The action sees the card and its particles still on: the overlay runs
                           // it first and only then switches itself off.
                           EXPECT_EQ(Shown(), "overlay card winL winR cardFx") << "the action runs first";
                         }));
  EXPECT_EQ(overlay->State(), FullScreenState::SkillCard);
  EXPECT_EQ(Shown(), "overlay card winL winR cardFx");
  Step(kFrame);
  // The card's own voice is started before the common intro, and the list keeps that order.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{kCardVoice, kIntroSound}));

  Step(0.8 - 2 * kFrame);
  EXPECT_EQ(actions, 0);
  Step(2 * kFrame);  // a skeleton sums float frames: its end may land a frame late
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Shown(), "-");
  Step(2);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{kCardVoice, kIntroSound, kOutroSound}));

  // No sound of its own and no action: only the intro and outro.
  audio().plays.Clear();
  // Two arguments are enough for a card. An empty sound plays nothing, and a missing action is
  // simply not called, but the card still plays and closes.
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, {std::string("card_fire"), std::string()});
  Step(1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{kIntroSound, kOutroSound}));
  EXPECT_EQ(Shown(), "-");
}

TEST_F(OverlayTest, BannersAndCardsSayWhatTheyShow) {
  // The labels are looked up in the language table, so it must be loaded before the first banner
  // shows.
  ASSERT_TRUE(candrel::LanguageUtil::ReadData());
  const auto label = [](engine::SkeletonAnimation* anim) {
    return anim->node()->Find("Label")->GetComponent<engine::Text>()->text;
  };
  candrel::DataManager::Instance().SetCurrentLevel(7);
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_PLAY);
  EXPECT_EQ(label(overlay->MissionAnim()), "第7关");
  // Each wait is a little longer than the animation before it (1.1 for 1.0 s, 1.6 for 1.5 s), so
  // one banner has ended before the next message arrives.
  Step(1.1);
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_SHOWWIN);
  EXPECT_EQ(label(overlay->MissionAnim()), "胜利");
  Step(1.6);

  ParamList named = Card("card_fire", kCardVoice, {});
  // The skill's display name is an optional fourth argument, separate from the first, which picks
  // the animation. The empty action passed by Card must not be called.
  named.emplace_back(std::string("雷雨"));
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, named);
  EXPECT_EQ(label(overlay->SkillCardAnim()), "雷雨");
  Step(1);
  // The label still holds the previous card's name at this point, so the overlay has to clear it
  // actively.
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_fire", kCardVoice, {}));
  EXPECT_EQ(label(overlay->SkillCardAnim()), "") << "a card sent without its skill's name shows none";
}

TEST_F(OverlayTest, ACardWithoutANameShowsNothingAndNeverRunsItsAction) {
  int actions = 0;
  const std::function<void()> action = [&] { ++actions; };
  const std::vector<std::pair<const char*, ParamList>> cases = {
      {"empty name", Card("", kCardVoice, action)},
      {"one argument", {std::string("card_fire")}},
      {"no arguments", {}},
      {"a name that is not text", {7, std::string(), action}},
  };
  // All the cases use the same overlay, so a refused card must leave nothing behind, neither state
  // nor sound, that would show up in the next pass.
  for (const auto& [name, args] : cases) {
    SCOPED_TRACE(name);
    MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, args);
    Step(2);
    EXPECT_EQ(overlay->State(), FullScreenState::None);
    EXPECT_EQ(Shown(), "-");
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(Sounds().empty());
  }
}

TEST_F(OverlayTest, ACardTheSkeletonLacksIsLoggedAndStillRunsItsActionOnce) {
  int actions = 0;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_missing", "", [&] { ++actions; }));
  EXPECT_TRUE(logs.Contains("card_missing"));
  EXPECT_EQ(actions, 0) << "not inside the sender's call";
  // The action waits for the next frame even with no animation to play, so the sender never has
  // its own callback run before SendMsg returns.
  Step(kFrame);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Shown(), "-");
  Step(2);
  EXPECT_EQ(actions, 1);
}

TEST_F(OverlayTest, ACardDuringTheStartBannerCancelsTheBannersEnd) {
  int actions = 0;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_ON_GAME_PLAY);
  Step(0.5);
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_fire", "", [&] { ++actions; }));
  EXPECT_EQ(Shown(), "overlay card winL winR cardFx");

  // The banner's entry plays through while the card shows: its end finds the card and does nothing.
  overlay->MissionAnim()->Advance(1.0f);
  EXPECT_TRUE(logs.Contains("FullScreenState"));
  EXPECT_TRUE(mgr().IsSkilling) << "the banner's end must not free the board";
  EXPECT_EQ(Shown(), "overlay card winL winR cardFx");

  // One frame beyond the card's 0.8 s allows for a late end caused by summing float frames.
  Step(0.8 + kFrame);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Shown(), "-");
  // The start banner had set this flag, and neither its cancelled end nor the card's end clears
  // it.
  EXPECT_TRUE(mgr().IsSkilling) << "a card's end leaves the board to the battle";
}

TEST_F(OverlayTest, AnOverlayDestroyedMidCardNeverRunsTheAction) {
  int actions = 0;
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_fire", "", [&] { ++actions; }));
  // At 0.3 s the card is well short of its 0.8 s end, so the action is still pending when the
  // overlay is destroyed.
  Step(0.3);
  engine->Destroy(root);
  Step(2);
  EXPECT_EQ(actions, 0);
  // With the overlay gone its handler is gone too, so this card reaches no one and its action is
  // dropped.
  MsgDispatcher::SendMsg(nullptr, msg::MSG_SHOW_SKILL_CARD, Card("card_fire", "", [&] { ++actions; }));
  Step(2);
  EXPECT_EQ(actions, 0);
}

}  // namespace
