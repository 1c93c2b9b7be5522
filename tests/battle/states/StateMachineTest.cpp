/*
 * Builds actors in a headless battle, steps the engine by simulated time, and compares the actors'
 * current state, skeleton track, health, messages and sounds with what each moment should show.
 * State changes go through the actor's state manager: ToState asks and may be refused,
 * ForceToState does not ask, and DoSkill and LickDog's Init reach the manager from outside. Probe
 * states, a counting hit state and a recording skill stand where calls must be counted, while
 * message counters listen on the dispatcher. Durations are added up over successive steps, so
 * changing one step shifts every check after it in that test.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRegistry.h"
#include "battle/actors/ActorBase.h"
#include "battle/actors/LickDog.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/skills/SkillBase.h"
#include "battle/states/Death.h"
#include "battle/states/Hited.h"
#include "battle/states/Idle.h"
#include "battle/states/Lick.h"
#include "battle/states/Run.h"
#include "battle/states/Skill.h"
#include "battle/states/StateMgr.h"
#include "battle/states/StateNames.h"
#include "battle/states/Stuned.h"
#include "battle/states/Win.h"
#include "battle/tables/EnemyTemplate.h"
#include "battle/tables/SkillTemplate.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "support/BattleFixture.h"

namespace {

using namespace candrel;
using battletest::BattleFixture;

// The lowest 32-bit value is not a row id. DoSkill takes it to mean a skill of the caster's own,
// which for the Slime built from enemy row 2 resolves to row 101.
constexpr std::int32_t kFirstOwnSkill = std::numeric_limits<std::int32_t>::min();

/// A state of any class name (so the states table's row for that name applies) that counts its calls.
class ProbeState : public StateBase {
 public:
  // The name is copied into a string because StateType hands out a view of it; that view stays
  // valid only as long as the probe lives.
  explicit ProbeState(std::string_view type) : type_(type) {}
  std::string_view StateType() const override { return type_; }
  bool EnterState(void*) override {
    ++entered;
    return true;
  }
  bool StateTick(float, void*) override { return false; }
  bool EndState(void*) override {
    ++ended;
    return true;
  }
  int entered = 0;
  int ended = 0;

 private:
  std::string type_;
};

/// A Hited that counts how often it is ended.
class CountingHited : public Hited {
 public:
  using Hited::Hited;
  // Counts first and then forwards, so the real end of the hit state still runs and the actor is
  // left as it would be without the counter.
  bool EndState(void* obj) override {
    ++ended;
    return Hited::EndState(obj);
  }
  int ended = 0;
};

/// A skill that records the key frames it receives and calls back when it ends.
class RecordingSkill : public SkillBase {
 public:
  bool EnterSkill(void*) override { return true; }
  bool EndSkill(void*) override {
    ++ended;
    // The callback may be unset, and calling an empty std::function throws, hence the test before
    // the call.
    if (mAfterSkillCallBack) mAfterSkillCallBack();
    return true;
  }
  void Shoot() override { ++shoots; }
  void ShootStart() override { ++shootStarts; }
  void ShootEnd() override { ++shootEnds; }
  int shoots = 0, shootStarts = 0, shootEnds = 0, ended = 0;
};

/// Counts a message and keeps its arguments.
struct MsgCounter : engine::Object, IMsgReceiver {
  // The handler captures this, so a counter has to stay at one address: a copy would register
  // nothing, and messages would still land in the original's list.
  explicit MsgCounter(std::string_view name) {
    MsgDispatcher::RegisterMsg(this, name, [this](const ParamList& args) { received.push_back(args); });
  }
  std::vector<ParamList> received;
};

// Gives "none" for an actor without a current state, so a comparison fails with a readable value
// instead of dereferencing null. The view may point into the state itself, so use it before the
// state can be replaced.
std::string_view TypeOf(const ActorBase* actor) {
  const StateBase* s = actor->GetStateMgr().CurState();
  return s != nullptr ? s->StateType() : std::string_view("none");
}

class StateMachineTest : public BattleFixture {
 protected:
  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
  // missing row is therefore reported and null is still returned. The row belongs to the table, so
  // a setter called on it changes what later lookups see.
  SkillTemplate* SkillRow(int id) {
    SkillTemplate* row = SkillTemplateMgr::Instance().FindItemById(id);
    EXPECT_NE(row, nullptr) << "no skill row " << id;
    return row;
  }

  /// The names of the animations started on track 0, in order, while stepping `seconds`.
  std::vector<std::string> AnimationsOver(engine::SkeletonAnimation* skeleton, double seconds) {
    std::vector<std::string> names;
    // Holding the previous entry as a shared pointer keeps it alive, so a new entry cannot reuse
    // its address and be mistaken for it.
    std::shared_ptr<engine::TrackEntry> last;
    // Rounding guards the frame count against floating-point error: 8.8 s gives 528 frames, where
    // truncating a product slightly below 528 would lose one.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
      engine->Tick(battletest::kFrame);
      std::shared_ptr<engine::TrackEntry> now = skeleton->FirstTrack();
      // Entries are compared by identity, not by name, so the same animation started again counts
      // as a new play. The first entry seen is recorded too, since last starts out null.
      if (now && now != last) names.push_back(now->animationName());
      last = now;
    }
    return names;
  }

  /// A plain actor (the judge's kind) with the test skeleton under the group "Judge".
  ActorBase* MakeJudge() {
    engine::Node* node = Group("Judge")->AddChild("Sheep");
    node->AddComponent<engine::SkeletonAnimation>()->SetData(skeletonData);
    return node->AddComponent<ActorBase>();
  }

  // The cast is to a reference, so an engine with another kind of audio throws std::bad_cast here
  // instead of yielding null.
  engine::RecordingAudio& Audio() { return dynamic_cast<engine::RecordingAudio&>(engine->audio()); }
  bool PlayedClip(const std::string& fragment) {
    for (const auto& play : Audio().plays.entries())
      if (play.clip.find(fragment) != std::string::npos) return true;
    return false;
  }
  /// The clip was asked for (some shipped sounds have no file, so they never play).
  bool AskedForClip(const std::string& fragment) {
    // A load request is enough to count, which lets a test check that a sound was wanted even when
    // no play follows; actual plays are the fallback.
    for (const auto& r : Audio().requests.entries())
      if (r.kind == engine::RecordingAudio::Request::Kind::Load && r.clip.find(fragment) != std::string::npos)
        return true;
    return PlayedClip(fragment);
  }
};

TEST_F(StateMachineTest, IdlePlaysFirstVariantSixTimesThenSecondOnceThenFirstAgain) {
  Player* hero = MakePlayer("Hero", "Player", 1);
  // Six 1.0 s plays, one 1.5 s play, then the next cycle begins.
  const std::vector<std::string> names = AnimationsOver(hero->Skeleton(), 8.8);
  // The six short plays and the long one end at 7.5 s. The next cycle starts idle1 at 7.5 s and
  // again at 8.5 s, and 8.8 s stops before a third start at 9.5 s, which gives nine names.
  const std::vector<std::string> expected = {"idle1", "idle1", "idle1", "idle1", "idle1",
                                             "idle1", "idle2", "idle1", "idle1"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(TypeOf(hero), StateNames::kIdle);
}

TEST_F(StateMachineTest, ToStateWithRunWhileRunIsCurrentIsRefusedAndKeepsTheCurrentRun) {
  Player* hero = MakePlayer("Hero", "Player", 1);
  Step(0.1);
  // The namespace is spelled out because the test body is a member of a class derived from
  // testing::Test, whose own Run member would otherwise be found first.
  auto run = std::make_shared<candrel::Run>();
  ASSERT_TRUE(hero->GetStateMgr().ToState(run));  // Run's priority is at least Idle's
  Step(0.3);
  // Both the entry and its time are kept: the same entry shows that no new animation was started,
  // and the same time shows that the old one was not rewound.
  const std::shared_ptr<engine::TrackEntry> track = hero->Skeleton()->FirstTrack();
  const float playedBefore = track->trackTime();

  EXPECT_FALSE(hero->GetStateMgr().ToState(std::make_shared<candrel::Run>()));
  EXPECT_EQ(hero->GetStateMgr().CurState(), run.get());
  EXPECT_EQ(hero->Skeleton()->FirstTrack(), track) << "the running animation was restarted";
  EXPECT_FLOAT_EQ(track->trackTime(), playedBefore);
  Step(2);
  EXPECT_EQ(hero->GetStateMgr().CurState(), run.get()) << "a Run ends only when replaced";
}

TEST_F(StateMachineTest, ToStateAcceptsANewStateOfAtLeastTheCurrentPriorityAndRefusesOthers) {
  // Each row places a probe named current and then asks for one named next. Skill and Lick share
  // priority 2 and so replace each other in both directions, while Hited over Hited is refused
  // although the priorities are equal.
  struct Case {
    std::string_view current;
    std::string_view next;
    bool accepted;
  };
  // Priorities in the shipped table: Idle 0, Run 1, Skill 2, Lick 2, Hited 3, Stuned 4, Win 5, Death 6.
  const Case cases[] = {
      {StateNames::kIdle, StateNames::kHited, true},   {StateNames::kHited, StateNames::kIdle, false},
      {StateNames::kHited, StateNames::kStuned, true}, {StateNames::kStuned, StateNames::kHited, false},
      {StateNames::kSkill, StateNames::kLick, true},   {StateNames::kLick, StateNames::kSkill, true},
      {StateNames::kDeath, StateNames::kWin, false},   {StateNames::kWin, StateNames::kDeath, true},
      {StateNames::kHited, StateNames::kHited, false},  // same class: the default refuses
  };
  Player* hero = MakePlayer("Hero", "Player", 1);
  Step(0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " -> " + std::string(c.next));
    auto current = std::make_shared<ProbeState>(c.current);
    auto next = std::make_shared<ProbeState>(c.next);
    // Forcing makes each case independent of what the last one left behind. Win to Death leaves
    // Death current, for instance, and ToState could not put Hited over it.
    hero->GetStateMgr().ForceToState(current);
    EXPECT_EQ(hero->GetStateMgr().ToState(next), c.accepted);
    EXPECT_EQ(hero->GetStateMgr().CurState(), c.accepted ? next.get() : current.get());
    // A refusal must leave no trace: the current state is not ended, the new one is not entered,
    // and it is not given a state manager either.
    EXPECT_EQ(current->ended, c.accepted ? 1 : 0);
    EXPECT_EQ(next->entered, c.accepted ? 1 : 0);
    EXPECT_EQ(next->GetStateMgr() != nullptr, c.accepted);
  }
}

// Replaces Death, priority 6, with Idle, priority 0, a change ToState would refuse. The forced
// path must still end the old state exactly once before the new one stands.
TEST_F(StateMachineTest, ForceToStateEndsTheCurrentStateWhateverItsPriority) {
  Player* hero = MakePlayer("Hero", "Player", 1);
  Step(0.1);
  auto death = std::make_shared<ProbeState>(StateNames::kDeath);
  hero->GetStateMgr().ForceToState(death);
  auto idle = std::make_shared<ProbeState>(StateNames::kIdle);
  hero->GetStateMgr().ForceToState(idle);
  EXPECT_EQ(death->ended, 1);
  EXPECT_EQ(idle->entered, 1);
  EXPECT_EQ(hero->GetStateMgr().CurState(), idle.get());
}

TEST_F(StateMachineTest, DoSkillWithASkillTheActorCannotCastDoesNothingAndNeverCallsBack) {
  struct Case {
    const char* what;
    std::int32_t skillId;
    bool mustDo;
    bool unknownClass;
  };
  // The forced rows show that mustDo overrides priority only; it does not let an actor cast a
  // skill that is not its own or does not exist.
  const Case cases[] = {
      {"an enemy's skill", 101, false, false},
      {"an enemy's skill, forced", 101, true, false},
      {"no such skill", 999, true, false},
      {"an own skill naming no skill class", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player* hero = MakePlayer("Hero", "Player", 1);
    Player* enemy = MakePlayer("Slime", "Enemy", 2);
    // Changes the table's own row, which is how DoSkill comes to see the unknown class name; the
    // log check below looks for that same name.
    if (c.unknownClass) SkillRow(c.skillId)->SetTypeName("NoSuchSkill");
    Step(0.1);
    int calls = 0;
    const StateBase* before = hero->GetStateMgr().CurState();
    hero->DoSkill(
        enemy, c.skillId, [&calls] { ++calls; }, c.mustDo);
    EXPECT_EQ(hero->GetStateMgr().CurState(), before);
    // Waiting three seconds gives a delayed callback or state change time to appear, since
    // checking right after the call would miss it.
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TypeOf(hero), StateNames::kIdle);
    if (c.unknownClass) {
      EXPECT_TRUE(logs.Contains("NoSuchSkill"));
    }
    // Both actors go before the next case, so each round starts with one fresh hero and one fresh
    // enemy in their groups.
    engine->DestroyImmediate(hero->node());
    engine->DestroyImmediate(enemy->node());
  }
}

TEST_F(StateMachineTest, ForcedSkillOfAStruckEnemyEndsTheHitStateAndStartsTheSkillAtOnce) {
  Player* hero = MakePlayer("Hero", "Player", 1);
  Player* enemy = MakePlayer("Slime", "Enemy", 2);
  Step(0.1);
  // Row 4 has a hit time of 2 s, so the enemy is still in the hit state when the skills are
  // requested half a second later.
  auto hited = std::make_shared<CountingHited>(SkillRow(4));
  ASSERT_TRUE(enemy->GetStateMgr().ToState(hited));
  Step(0.5);
  ASSERT_EQ(enemy->GetStateMgr().CurState(), hited.get());

  enemy->DoSkill(
      hero, 101, [] {}, false);  // polite: Skill's priority is below Hited's
  EXPECT_EQ(enemy->GetStateMgr().CurState(), hited.get());
  EXPECT_EQ(hited->ended, 0);

  enemy->DoSkill(
      hero, kFirstOwnSkill, [] {}, true);
  EXPECT_EQ(hited->ended, 1);
  ASSERT_EQ(TypeOf(enemy), StateNames::kSkill);
  // The cast is unchecked and relies on the assertion above it, which stops the test unless the
  // current state reports itself as Skill.
  const auto* skill = static_cast<const Skill*>(enemy->GetStateMgr().CurState());
  EXPECT_EQ(skill->SkillTemp(), SkillRow(101));
  EXPECT_EQ(skill->Target(), hero);
  EXPECT_EQ(enemy->Skeleton()->FirstTrack()->animationName(), SkillRow(101)->AnimName());
}

TEST_F(StateMachineTest, HealthDropShowsTheDifferenceAndIsNotClamped) {
  // A row built by hand fixes the maximum at 10, so the numbers can be followed: going from 10 to
  // -5 shows "-15", the full difference, although only 10 health was left.
  EnemyTemplate row;
  row.SetHp(10);
  row.SetNameInConfig("NotInTheConfiguration");
  Player* enemy = MakePlayer("Dummy", "Enemy", &row);
  ASSERT_EQ(enemy->MaxHp(), 10);
  ASSERT_EQ(enemy->CurHp(), 10);
  BloodSlider* blood = enemy->Blood();
  ASSERT_NE(blood, nullptr);
  Step(0.1);
  EXPECT_FLOAT_EQ(blood->Percentage(), 1.0f);

  const auto numbers = [&] {
    std::vector<std::string> texts;
    for (engine::Text* t : blood->BloodPos()->GetComponentsInChildren<engine::Text>(true))
      texts.push_back(t->text);
    return texts;
  };
  enemy->SetCurHp(-5);
  EXPECT_EQ(numbers(), std::vector<std::string>{"-15"});
  EXPECT_EQ(enemy->CurHp(), -5);
  Step(0.5);
  // Health itself stays at -5, but the bar stops at empty rather than going negative.
  EXPECT_FLOAT_EQ(blood->Percentage(), 0.0f);

  // The count is taken right before the rise and compared right after it with no step between, so
  // a number that disappears with time cannot affect the result.
  const size_t shown = numbers().size();
  enemy->SetCurHp(3);  // a rise shows no number
  EXPECT_EQ(numbers().size(), shown);
  EXPECT_EQ(enemy->CurHp(), 3);
  Step(2);
  // 3 of 10 health is a fraction of 0.3, reached from an empty bar once the steps have let it
  // move.
  EXPECT_NEAR(blood->Percentage(), 0.3f, 1e-4);
}

TEST_F(StateMachineTest, KeyFramesReachTheSkillByEventNameOnly) {
  // The document also holds idle1 and idle2 because the hero idles before and after the skill, and
  // its skeleton now has this data alone to play from.
  std::string error;
  engine::JsonValue doc;
  ASSERT_TRUE(engine::ParseJson(R"({"animations": {
      "idle1": {"duration": 1.0}, "idle2": {"duration": 1.5},
      "double": {"duration": 1.0, "events": [{"name": "shoot", "time": 0.2}, {"name": "footstep", "time": 0.4},
                                             {"name": "shoot", "time": 0.6}, {"name": "shoot_end", "time": 0.8}]}}})",
                                doc, error))
      << error;
  auto data = engine::SkeletonData::Parse(doc, error);
  ASSERT_NE(data, nullptr) << error;
  Player* hero = MakePlayer("Hero", "Player", 1);
  hero->Skeleton()->SetData(data);
  Step(0.1);

  SkillTemplate row;
  row.SetAnimName("double");
  row.SetPlayTimeScale(1);
  row.SetShootName("shoot");
  row.SetShootStartName("shoot_start");
  row.SetShootEndName("shoot_end");
  auto owned = std::make_unique<RecordingSkill>();
  // Ownership moves into the Skill state below, so this raw pointer is good only while the machine
  // keeps that state.
  RecordingSkill* skill = owned.get();
  int calls = 0;
  auto state = std::make_shared<Skill>(nullptr, &row, std::move(owned), [&calls] { ++calls; });
  ASSERT_TRUE(hero->GetStateMgr().ToState(state));
  state.reset();  // the machine alone keeps it

  // At 0.5 s the shoot at 0.2 has fired, and the footstep at 0.4 matches none of the row's names.
  // At 0.95 s the shoot at 0.6 and the shoot_end at 0.8 have followed.
  Step(0.5);
  EXPECT_EQ(skill->shoots, 1);
  Step(0.45);
  EXPECT_EQ(skill->shoots, 2);
  EXPECT_EQ(skill->shootEnds, 1);
  EXPECT_EQ(skill->shootStarts, 0);  // the animation has no shoot_start
  EXPECT_EQ(calls, 0);
  // This passes the end of the 1.0 s animation. The skill may be gone once Idle takes over, so
  // from here on the checks read the local call count and not the skill.
  Step(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TypeOf(hero), StateNames::kIdle);
}

TEST_F(StateMachineTest, StruckEnemySendsOneRedPacketPerHitStayAndTheStruckHeroNone) {
  struct Case {
    const char* parent;
    std::string_view hitState;
    int skillId;
    size_t packets;
  };
  const Case cases[] = {
      {"Enemy", StateNames::kHited, 1, 1},
      {"Enemy", StateNames::kStuned, 3, 1},
      {"Player", StateNames::kHited, 1, 0},
      {"Player", StateNames::kStuned, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " " + std::string(c.hitState));
    // A new counter for each case starts at zero, so packets from an earlier actor are not counted
    // again.
    MsgCounter packets(MsgNameDefine::MSG_ADD_AFLOAT_RED_PACKAGE);
    Player* actor = MakePlayer("Actor", c.parent, 2);
    Step(0.1);
    std::string error;
    auto hit = CreateHitState(c.hitState, SkillRow(c.skillId), error);
    ASSERT_NE(hit, nullptr) << error;
    ASSERT_TRUE(actor->GetStateMgr().ToState(hit));
    // Stops 0.1 s short of half the stay. The next step runs well past its end, so the single
    // packet must fall in between and not be repeated.
    Step(SkillRow(c.skillId)->HitedTime() / 2 - 0.1);
    EXPECT_TRUE(packets.received.empty()) << "before half of the stay";
    Step(3);
    EXPECT_EQ(TypeOf(actor), StateNames::kIdle);
    ASSERT_EQ(packets.received.size(), c.packets);
    if (c.packets == 1) {
      // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the
      // stored type must be exactly engine::Vec3 to match.
      const auto* at = std::any_cast<engine::Vec3>(&packets.received[0].at(0));
      ASSERT_NE(at, nullptr);
      const engine::Vec3 bag = actor->Blood()->RedBagPos()->position();
      EXPECT_FLOAT_EQ(at->x, bag.x);
      EXPECT_FLOAT_EQ(at->y, bag.y);
    }
    engine->DestroyImmediate(actor->node());
  }
}

TEST_F(StateMachineTest, HitedHoldsThePoseAtHalfTheAnimationForHitedTimeLessHalfTheLength) {
  Player* enemy = MakePlayer("Slime", "Enemy", 2);
  Step(0.1);
  // Skill 4: HitedTime 2; "hit" lasts 0.6 s, so the pose freezes at 0.3 s for 1.7 s.
  ASSERT_TRUE(enemy->GetStateMgr().ToState(std::make_shared<Hited>(SkillRow(4))));
  const std::shared_ptr<engine::TrackEntry> track = enemy->Skeleton()->FirstTrack();
  ASSERT_EQ(track->animationName(), "hit");
  // The checks fall at 0.25 s, before the freeze at 0.3 s, and at 0.4 s, after it.
  Step(0.25);
  EXPECT_FLOAT_EQ(track->timeScale(), 1);
  Step(0.15);
  EXPECT_FLOAT_EQ(track->timeScale(), 0);
  const float frozenAt = track->trackTime();
  // The freeze can only take effect on a frame, so the pose may overshoot 0.3 s by up to about
  // 0.017 s at 60 frames a second; the tolerance allows just over that.
  EXPECT_NEAR(frozenAt, 0.3f, 0.02f);
  Step(1.5);  // 1.9 s in
  EXPECT_FLOAT_EQ(track->trackTime(), frozenAt);
  EXPECT_EQ(TypeOf(enemy), StateNames::kHited);
  Step(0.2);  // 2.1 s in: the hold is over
  EXPECT_FLOAT_EQ(track->timeScale(), 1);
  EXPECT_GT(track->trackTime(), frozenAt);
  EXPECT_EQ(TypeOf(enemy), StateNames::kHited);
  // The hold ends at 0.3 + 1.7 = 2.0 s and the remaining 0.3 s of animation ends at 2.3 s, so at
  // 2.4 s the actor must be idle again.
  Step(0.3);  // the second half has played
  EXPECT_EQ(TypeOf(enemy), StateNames::kIdle);
}

TEST_F(StateMachineTest, DeathStaysUntilReplacedAndThenCallsBackOnce) {
  Player* enemy = MakePlayer("Slime", "Enemy", 2);
  Step(0.1);
  int calls = 0;
  auto death = std::make_shared<Death>([&calls] { ++calls; });
  ASSERT_TRUE(enemy->GetStateMgr().ToState(death));
  // Long enough for the animation to finish, which shows that finishing neither ends Death nor
  // runs its callback; only being replaced does.
  Step(5);
  EXPECT_EQ(enemy->GetStateMgr().CurState(), death.get());
  EXPECT_TRUE(death->AnimatorIsFinished());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(enemy->GetStateMgr().ToState(std::make_shared<Hited>(SkillRow(1))));
  enemy->GetStateMgr().ForceToState(std::make_shared<Idle>());
  EXPECT_EQ(calls, 1);
}

TEST_F(StateMachineTest, WinOfAPlayerTellsTheJudgeCheersAndShowsTheWinButAJudgesWinSendsNothing) {
  for (const bool isPlayer : {true, false}) {
    SCOPED_TRACE(isPlayer ? "hero" : "judge");
    MsgCounter judgeWin(MsgNameDefine::MSG_SHEEP_JUDGE_WIN);
    MsgCounter showWin(MsgNameDefine::MSG_ON_GAME_SHOWWIN);
    // Both rounds share one engine and its record of plays, so without clearing it the hero's
    // cheer would be counted as the judge's.
    Audio().plays.Clear();
    ActorBase* actor = isPlayer ? static_cast<ActorBase*>(MakePlayer("Hero", "Player", 1)) : MakeJudge();
    Step(0.1);
    int calls = 0;
    ASSERT_TRUE(actor->GetStateMgr().ToState(std::make_shared<Win>([&calls] { ++calls; })));
    EXPECT_EQ(judgeWin.received.size(), isPlayer ? 1u : 0u) << "sent on entering";
    Step(0.5);
    EXPECT_FALSE(PlayedClip("hero_atk_cheerup")) << "before half of the cheer";
    Step(0.3);
    EXPECT_EQ(PlayedClip("hero_atk_cheerup"), isPlayer);
    EXPECT_TRUE(showWin.received.empty());
    Step(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(showWin.received.size(), isPlayer ? 1u : 0u);
    // Checked again at 1.4 s to show that the message sent on entering is not repeated when the
    // state ends.
    EXPECT_EQ(judgeWin.received.size(), isPlayer ? 1u : 0u);
    EXPECT_EQ(TypeOf(actor), StateNames::kIdle);
    engine->DestroyImmediate(actor->node());
  }
}

TEST_F(StateMachineTest, TheShippedDogRunsToItsLickPlaceBesideTheEnemyNotToTheEffectsOrigin) {
  Player* enemy = MakePlayer("Slime", "Enemy", 2);
  Step(battletest::kFrame);  // the battle stands laid out when a skill places its effect
  auto prefab = engine->resources().LoadPrefab("Effects/LickDog");
  ASSERT_TRUE(prefab);
  engine::Node* effect = engine->Instantiate(*prefab->root, Group("Enemy"));
  engine::Node* dogNode = effect->Find("Dog");
  auto* lickPos = effect->Find("LickPos")->GetComponent<engine::RectTransform>();
  ASSERT_TRUE(dogNode != nullptr && lickPos != nullptr);
  dogNode->GetComponent<LickDog>()->Init(nullptr, enemy, SkillRow(5), [] {});
  Step(1.1);  // arrived
  ASSERT_EQ(TypeOf(dogNode->GetComponent<LickDog>()), StateNames::kLick);
  // The positions are compared in canvas space, so the result does not depend on how each node is
  // nested or scaled inside the effect.
  const engine::Vec2 at = dogNode->GetComponent<engine::RectTransform>()->canvasPosition();
  const engine::Vec2 place = lickPos->canvasPosition();
  const engine::Vec2 origin = engine::UiFrameOf(*effect).toCanvas.Apply({0, 0});
  EXPECT_NEAR(at.x, place.x, 0.5f);
  EXPECT_NEAR(at.y, place.y, 0.5f);
  EXPECT_LT(at.x, origin.x - 100) << "the dog licks from the enemy's side, not from its middle";
}

TEST_F(StateMachineTest, LickDogRunsLicksDealsEachStrikeFadesAndCallsBackOnce) {
  Player* enemy = MakePlayer("Slime", "Enemy", 2);
  // The dog starts at x -300 and its goal is at 120, a run of 420 units: at 0.5 s it must be
  // strictly between the two, and by 1.1 s exactly at the goal.
  engine::Node* lickPos = Group("Enemy")->AddChild("LickPos");
  lickPos->SetLocalPosition({120, 0, 0});
  engine::Node* dogNode = Group("Enemy")->AddChild("Dog");
  dogNode->SetLocalPosition({-300, 0, 0});
  dogNode->AddChild("DamagePos");
  dogNode->AddComponent<engine::SkeletonAnimation>()->SetData(skeletonData);
  auto* dog = dogNode->AddComponent<LickDog>();
  // Skill 5: four strikes, the target stunned for 2 s.
  SkillTemplate* row = SkillRow(5);
  int calls = 0;
  dog->Init(nullptr, enemy, row, [&calls] { ++calls; });
  // The dog destroys its own node at the end, which would leave dogNode and dog dangling. The
  // handle can still be asked whether the node exists.
  const engine::Handle<engine::Node> dogAlive(dogNode);
  auto& vibrations = dynamic_cast<engine::RecordingNativeBridge&>(engine->nativeBridge()).vibrations;
  // The total keeps running, so only the difference from this starting value is credited to the
  // dog's strikes.
  const uint64_t vibrationsBefore = vibrations.total();

  Step(0.5);
  EXPECT_EQ(TypeOf(dog), StateNames::kRun);
  EXPECT_FLOAT_EQ(dog->Skeleton()->alpha(), 1);  // faded in over 0.2 s
  EXPECT_GT(dogNode->position().x, -300);
  EXPECT_LT(dogNode->position().x, 120);
  EXPECT_TRUE(AskedForClip(row->EffectSounds().at(1)));

  Step(0.6);  // arrived
  EXPECT_FLOAT_EQ(dogNode->position().x, 120);
  EXPECT_EQ(TypeOf(dog), StateNames::kLick);
  EXPECT_EQ(TypeOf(enemy), StateNames::kStuned);

  int drops = 0;
  std::int32_t hp = enemy->CurHp();
  for (int frame = 0; frame < 150; ++frame) {  // to 3.6 s
    engine->Tick(battletest::kFrame);
    // Health is compared frame by frame, so two strikes landing in one frame would count as a
    // single drop. Matching DamageCount therefore also shows that the strikes are spread over
    // separate frames.
    if (enemy->CurHp() < hp) ++drops;
    hp = enemy->CurHp();
    if (frame == 120) {
      EXPECT_EQ(calls, 0) << "still licking or fading at 3.1 s";
    }
  }
  EXPECT_EQ(drops, row->DamageCount());
  EXPECT_EQ(vibrations.total() - vibrationsBefore, static_cast<uint64_t>(row->DamageCount()));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(dogAlive.IsValid()) << "the dog's node is destroyed after its fade";
  const engine::Vec3 rest = enemy->node()->localPosition();
  EXPECT_FLOAT_EQ(rest.x, 0);
  // Two more seconds after the dog is gone show that nothing left over calls back again or moves
  // the enemy from its place.
  Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(enemy->node()->localPosition().x, 0);
}

TEST_F(StateMachineTest, HitStatesAreMadeByNameFromASkillRowAndOtherNamesFail) {
  struct Case {
    std::string_view name;
    bool made;
    const char* errorFragment;
  };
  const Case cases[] = {
      {StateNames::kHited, true, ""},   {StateNames::kStuned, true, ""}, {StateNames::kIdle, true, ""},
      {StateNames::kWin, false, "Win"}, {"Slapped", false, "Slapped"},   {"", false, "no state class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::shared_ptr<StateBase> state = CreateHitState(c.name, SkillRow(1), error);
    EXPECT_EQ(state != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(state->StateType(), c.name);
    } else {
      EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
  }
  // Hited is built from a skill row, which this factory lookup has no parameter for, so it yields
  // null. For Run it yields something callable, which is invoked to make the state.
  EXPECT_EQ(DefaultStateFactory(StateNames::kHited), nullptr);
  EXPECT_EQ(DefaultStateFactory(StateNames::kRun)()->StateType(), StateNames::kRun);
}

// Forcing Win ends Death, whose callback asks for an Idle probe in the middle of that change. Idle
// is normally refused over Death, so its being entered shows that a state already ending no longer
// blocks others. The outer change then ends the probe and puts Win in place, and Death's callback
// has run once.
TEST_F(StateMachineTest, AStateMayReplaceItselfFromItsOwnEndCallbackWithoutBeingEndedTwice) {
  Player* hero = MakePlayer("Hero", "Player", 1);
  Step(0.1);
  std::shared_ptr<ProbeState> after = std::make_shared<ProbeState>(StateNames::kIdle);
  int calls = 0;
  // The callback captures by reference, so hero, after and calls must all outlive the moment Death
  // is ended.
  auto death = std::make_shared<Death>([&] {
    ++calls;
    hero->GetStateMgr().ToState(after);
  });
  hero->GetStateMgr().ForceToState(death);
  auto win = std::make_shared<ProbeState>(StateNames::kWin);
  hero->GetStateMgr().ForceToState(win);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after->entered, 1);
  EXPECT_EQ(after->ended, 1) << "the state entered from the callback is ended by the outer change";
  EXPECT_EQ(hero->GetStateMgr().CurState(), win.get());
}

}  // namespace
