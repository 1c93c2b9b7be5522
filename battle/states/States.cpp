// The eight states. Timings follow the rows they are built from: a hit state's length comes from
// the striking skill's HitedTime, a lick's damage ticks from its DamageCount. Tween callbacks reach
// their state through weak handles, since a tween may outlive the state that started it.

#include "battle/states/States.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/BattleRegistry.h"
#include "battle/actors/ActorBase.h"
#include "battle/actors/LickDog.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillBase.h"
#include "battle/states/StateMgr.h"
#include "battle/tables/SkillTemplate.h"
#include "battle/tables/StateTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

constexpr const char* kCheerSound = "Sound/Combat/Dog/hero_atk_cheerup";
// Time between entering Lick and the start of its strikes, in the unit of deltaTime.
constexpr float kLickDelay = 0.35f;
// Added to the row's HitedTime before that is divided among the strikes.
constexpr float kLickExtraTime = 0.2f;
constexpr float kShakeTime = 0.1f;
// Local x offset to which a licked target is pushed between strikes; each strike sends it back to
// 0.
constexpr float kShakeOffset = -10;
constexpr float kFadeTime = 0.2f;
constexpr int kVibration = 15;

/// The length of the state's own animation in the actor's skeleton; 0 when either is missing.
float OwnAnimationLength(StateBase& state) {
  StateTemplate* row = state.Template();
  engine::SkeletonAnimation* skeleton = state.SkAnim();
  // A length of 0 also makes the half-way tests in Hited and Win pass as early as they can.
  if (row == nullptr || skeleton == nullptr || skeleton->data() == nullptr) return 0;
  return skeleton->data()->Duration(row->AnimName());
}

/// A struck enemy (an actor whose parent is not the node "Player") lets a red packet float up from
/// its health bar's RedBagPos. Without a health bar or RedBagPos it starts at the actor itself.
void SendRedPackage(StateBase& state) {
  ActorBase* actor = state.Actor();
  if (actor == nullptr || actor->node() == nullptr) return;
  const engine::Node* parent = actor->node()->parent();
  if (parent != nullptr && parent->name() == "Player") return;
  engine::Vec3 position = actor->node()->position();
  if (auto* player = dynamic_cast<Player*>(actor))
    if (BloodSlider* blood = player->Blood())
      if (engine::Node* bag = blood->RedBagPos()) position = bag->position();
  MsgDispatcher::SendMsg(actor, MsgNameDefine::MSG_ADD_AFLOAT_RED_PACKAGE, {position});
}

float HitedTimeOf(const SkillTemplate* row) {
  return row != nullptr ? row->HitedTime() : 0.0f;
}

}  // namespace

// --- Idle ---------------------------------------------------------------------------------------

bool Idle::EnterState(void* /*obj*/) {
  StateTemplate* row = Template();
  const std::string prefix = row != nullptr ? row->AnimName() : std::string();
  // The counter chooses the clip: were cMaxCycleCount 2, entries with counts 0, 1 and 2 would play
  // "1", and the next would play "2" and reset to 0. It survives from entry to entry because the
  // machine re-enters a current default state in place.
  if (mCycleCount <= cMaxCycleCount) {
    SetAnimator(prefix + "1", false, 1);
    ++mCycleCount;
  } else {
    SetAnimator(prefix + "2", false, 1);
    mCycleCount = 0;
  }
  return true;
}

// Returning true makes the machine call EndState and then SetDefaultState, which re-enters this
// same object when Idle is the default.
bool Idle::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return AnimatorIsFinished();
}

bool Idle::EndState(void* /*obj*/) {
  return true;
}

bool Idle::ChangeSameState(std::shared_ptr<StateBase>& newState) {
  if (!AnimatorIsFinished()) return false;
  // The replacement takes over the count, so the rhythm of the two clips goes on across different
  // Idle objects.
  if (auto* next = dynamic_cast<Idle*>(newState.get())) next->SetCycleCount(mCycleCount);
  return true;
}

// --- Run ----------------------------------------------------------------------------------------

bool Run::EnterState(void* /*obj*/) {
  // The empty name selects the states-table row's AnimName.
  SetAnimator("", true, 1);
  return true;
}

// Never finishes by itself; Run lasts until the machine is told to change.
bool Run::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return false;
}

bool Run::EndState(void* /*obj*/) {
  return true;
}

// --- Skill --------------------------------------------------------------------------------------

Skill::Skill(Player* target, SkillTemplate* templ, std::function<void()> endCallBack)
    : mTarget(target), mSkillTemp(templ) {
  if (templ == nullptr) {
    engine::LogError("Skill: no skill row given");
    return;
  }
  std::string error;
  mObjectSkill = CreateSkill(templ->TypeName(), error);
  if (!mObjectSkill) {
    engine::LogError("Skill: skill " + std::to_string(templ->Id()) + ": " + error);
    return;
  }
  // The end callback passes to the skill here and the state keeps no copy, so it is the skill that
  // decides when to call it.
  mObjectSkill->Init(target, templ, this, std::move(endCallBack));
}

Skill::Skill(Player* target, SkillTemplate* templ, std::unique_ptr<SkillBase> skill,
             std::function<void()> endCallBack)
    : mTarget(target), mSkillTemp(templ), mObjectSkill(std::move(skill)) {
  // A null skill is accepted: the state then takes the animation-only path in StateTick.
  if (mObjectSkill) mObjectSkill->Init(target, templ, this, std::move(endCallBack));
}

Skill::~Skill() = default;

Player* Skill::Target() const {
  return mTarget.Get();
}

bool Skill::EnterState(void* obj) {
  // SetAnimator subscribes the key-frame callbacks too, so it comes before EnterSkill. Without a
  // row no animation is started.
  if (mSkillTemp != nullptr) SetAnimator(mSkillTemp->AnimName(), false, mSkillTemp->PlayTimeScale());
  return mObjectSkill ? mObjectSkill->EnterSkill(obj) : false;
}

// A skill that could not be made ends with its animation, so the machine is never stuck in it.
bool Skill::StateTick(float deltaTime, void* obj) {
  return mObjectSkill ? mObjectSkill->SkillTick(deltaTime, obj) : AnimatorIsFinished();
}

bool Skill::EndState(void* obj) {
  return mObjectSkill ? mObjectSkill->EndSkill(obj) : true;
}

// Each entry is called for every event of the track, so the three methods compare the name
// themselves. The casts hold because SetAnimator passes the callbacks the same state that listed
// them.
std::vector<StateBase::KeyFrameCallBack> Skill::KeyFrameCallBacks() const {
  return {
      {"Shoot", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).Shoot(e); }},
      {"ShootStart", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).ShootStart(e); }},
      {"ShootEnd", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).ShootEnd(e); }},
  };
}

void Skill::Shoot(const std::string& eventName) {
  // The row chooses the event name, so an animation may use a name other than the method's.
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootName()) mObjectSkill->Shoot();
}

void Skill::ShootStart(const std::string& eventName) {
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootStartName())
    mObjectSkill->ShootStart();
}

void Skill::ShootEnd(const std::string& eventName) {
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootEndName())
    mObjectSkill->ShootEnd();
}

// --- Lick ---------------------------------------------------------------------------------------

Lick::Lick(SkillBase* skill, Player* target, SkillTemplate* templ, std::function<void()> afterCallBack)
    : mParentSkill(skill), mTarget(target), mSkillTemp(templ), mAfterCallBack(std::move(afterCallBack)) {}

bool Lick::EnterState(void* /*obj*/) {
  DamageCount = 0;
  IsStart = false;
  ElaspedTime = 0;
  DelayTime = kLickDelay;
  // The table guarantees at least one strike; a bad row still gets a finite interval.
  const int strikes = mSkillTemp != nullptr ? std::max(1, mSkillTemp->DamageCount()) : 1;
  // Spreads the strikes evenly: a HitedTime of 1.0 with 4 strikes gives (1.0 + 0.2) / 4 = 0.3
  // between strikes.
  EveryDamageTime = (HitedTimeOf(mSkillTemp) + kLickExtraTime) / static_cast<float>(strikes);
  SetAnimator("", true, 1);
  return true;
}

bool Lick::StateTick(float deltaTime, void* /*obj*/) {
  if (!IsStart) {
    ElaspedTime += deltaTime;
    if (ElaspedTime < DelayTime) return false;
    IsStart = true;
    // Preloading a full interval makes the first strike fall on the very next tick instead of one
    // interval later.
    ElaspedTime = EveryDamageTime;
    return false;
  }
  const int strikes = mSkillTemp != nullptr ? mSkillTemp->DamageCount() : 0;
  // Tested before the timer, so the state finishes on the tick after its last strike. The count is
  // not raised to 1 here: a row with 0 strikes ends right after the delay.
  if (DamageCount >= static_cast<float>(strikes)) return true;

  ElaspedTime += deltaTime;
  Player* target = mTarget.Get();
  if (ElaspedTime < EveryDamageTime) {
    // Starts a push only when no tween is running, so the move is not restarted on every tick.
    if (!TweenHited.IsActive() && target != nullptr) MoveTarget(target, {kShakeOffset, 0, 0});
    return false;
  }

  // The outward push is stopped before the move back starts, otherwise two tweens would set the
  // target's position at once.
  TweenHited.Kill();
  TweenHited = {};
  if (target != nullptr) MoveTarget(target, {0, 0, 0});
  // Time beyond the interval is dropped, so a long frame causes one strike at most.
  ElaspedTime = 0;
  DamageCount += 1;
  if (target != nullptr && mSkillTemp != nullptr)
    target->SetCurHp(target->CurHp() - mSkillTemp->EveryDamage());

  ActorBase* dog = Actor();
  engine::Node* damagePos = dog != nullptr ? dog->node()->Find("DamagePos") : nullptr;
  ParticleTemplate* particle = mSkillTemp != nullptr ? mSkillTemp->GetHitedParticle() : nullptr;
  // Sound, vibration and particle go together and need both the dog's DamagePos node and the row's
  // particle; the damage above does not depend on them.
  if (damagePos != nullptr && particle != nullptr) {
    SoundManager::Instance()->PlaySounds(mSkillTemp->HitedSound());
    SdkManager::Instance().vibrator(kVibration);
    ParticleFactory::Instance().CreateParticle<ParticleBase>(particle, damagePos, mParentSkill.Get());
  }
  return false;
}

void Lick::MoveTarget(Player* target, engine::Vec3 localPosition) {
  // Clearing TweenHited on completion lets a later tick see it as inactive and start the next
  // move.
  TweenHited = engine::DOLocalMove(target->node(), localPosition, kShakeTime)
                   .OnComplete([self = engine::Handle<Lick>(this)] {
                     if (Lick* lick = self.Get()) lick->TweenHited = {};
                   });
}

bool Lick::EndState(void* /*obj*/) {
  ActorBase* dog = Actor();
  engine::Handle<engine::Node> dogNode(dog != nullptr ? dog->node() : nullptr);
  // Captures the node's handle and the callback but not this state, because the fade can complete
  // after the state is gone. The dog's node is destroyed first, then the callback runs.
  std::function<void()> done = [dogNode, callback = std::move(mAfterCallBack)] {
    if (engine::Node* n = dogNode.Get()) n->engine().Destroy(n);
    if (callback) callback();
  };
  // A moved-from std::function has an unspecified value, so it is emptied explicitly and a second
  // EndState could not run the callback again.
  mAfterCallBack = {};
  if (engine::SkeletonAnimation* skeleton = SkAnim())
    engine::DOFade(skeleton, 0.0f, kFadeTime).OnComplete(std::move(done));
  else
    done();           // nothing to fade: the dog goes at once
  TweenHited.Kill();  // a shake still under way would pull the target off its place again
  TweenHited = {};
  // The target is put back at once, without a tween, wherever the last push had left it.
  if (Player* target = mTarget.Get()) target->node()->SetLocalPosition({0, 0, 0});
  return true;
}

// --- Hited --------------------------------------------------------------------------------------

Hited::Hited(SkillTemplate* templ) : mSkillTemp(templ) {}

bool Hited::EnterState(void* /*obj*/) {
  mCurrentTime = 0;
  mAllTime = OwnAnimationLength(*this);
  // Length of the pause in mid-animation. With a HitedTime of 1.0 and an animation of 0.4 it is
  // 0.8: the pose freezes at 0.2, resumes about 1.0 after entry and ends near 1.2. When HitedTime
  // is below half the animation the value is negative and the pause ends on the tick it began.
  mHitedTime = HitedTimeOf(mSkillTemp) - 0.5f * mAllTime;
  IsContinued = false;
  SetAnimator("", false, 1);
  return true;
}

bool Hited::StateTick(float deltaTime, void* /*obj*/) {
  std::shared_ptr<engine::TrackEntry> track = CurTrack();
  if (!track) return true;  // no skeleton: nothing to hold
  // The first half plays normally. Once frozen, the track time stays past the midpoint, so later
  // ticks get beyond this test.
  if (track->trackTime() < mAllTime * 0.5f) return false;
  // The flag makes the freeze and the red packet happen once per entry.
  if (!IsContinued) {
    track->SetTimeScale(0);
    IsContinued = true;
    SendRedPackage(*this);
  }
  mCurrentTime += deltaTime;
  // Runs again on each tick after the pause, which merely sets the same speed; the second half
  // then plays out to the finish.
  if (mCurrentTime >= mHitedTime) track->SetTimeScale(1);
  return AnimatorIsFinished();
}

bool Hited::EndState(void* /*obj*/) {
  return true;
}

// --- Stuned -------------------------------------------------------------------------------------

Stuned::Stuned(SkillTemplate* templ) : mSkillTemp(templ) {}

bool Stuned::EnterState(void* /*obj*/) {
  AddRedPackage = false;
  SetAnimator("", true, 1);
  return true;
}

bool Stuned::StateTick(float deltaTime, void* /*obj*/) {
  const float hitedTime = HitedTimeOf(mSkillTemp);
  mCurrentTime += deltaTime;
  // The end is tested before the half-way point. With a HitedTime of 2 the packet goes out at 1
  // and the state ends at 2, but a single tick that jumps past both ends it without a packet. A
  // missing row means a time of 0, so the first tick ends it.
  if (mCurrentTime >= hitedTime) return true;
  if (!AddRedPackage && mCurrentTime >= hitedTime * 0.5f) {
    AddRedPackage = true;
    SendRedPackage(*this);
  }
  return false;
}

bool Stuned::EndState(void* /*obj*/) {
  return true;
}

// --- Death --------------------------------------------------------------------------------------

Death::Death(std::function<void()> endCallBack) : mAfterWinCallBack(std::move(endCallBack)) {}

bool Death::EnterState(void* /*obj*/) {
  SetAnimator("", false, 1);
  return true;
}

// Never finishes by itself, so the callback in EndState runs only when another state replaces this
// one.
bool Death::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return false;
}

bool Death::EndState(void* /*obj*/) {
  // A copy: the callback may drop this state.
  if (std::function<void()> callback = mAfterWinCallBack) callback();
  return true;
}

// --- Win ----------------------------------------------------------------------------------------

Win::Win(std::function<void()> endCallBack) : mAfterWinCallBack(std::move(endCallBack)) {}

bool Win::EnterState(void* /*obj*/) {
  // Only a Player announces the win; other actors just play the animation.
  if (auto* player = dynamic_cast<Player*>(Actor()))
    MsgDispatcher::SendMsg(player, MsgNameDefine::MSG_SHEEP_JUDGE_WIN);
  mAllTime = OwnAnimationLength(*this);
  mPlayedSound = false;
  SetAnimator("", false, 1);
  return true;
}

bool Win::StateTick(float /*deltaTime*/, void* /*obj*/) {
  std::shared_ptr<engine::TrackEntry> track = CurTrack();
  // The cheer sounds once, on the first tick past the middle of the animation, and only for a
  // Player. For a length of 1.0 that is the first tick with a track time above 0.5.
  if (track && track->trackTime() > mAllTime * 0.5f && !mPlayedSound &&
      dynamic_cast<Player*>(Actor()) != nullptr) {
    SoundManager::Instance()->PlaySounds(kCheerSound);
    mPlayedSound = true;
  }
  return AnimatorIsFinished();
}

bool Win::EndState(void* /*obj*/) {
  // The message goes out before the callback, so its receivers are told before the callback can
  // change anything.
  if (auto* player = dynamic_cast<Player*>(Actor()))
    MsgDispatcher::SendMsg(player, MsgNameDefine::MSG_ON_GAME_SHOWWIN);
  // Calls a copy, as Death does, so the function stays valid even if the callback releases this
  // state.
  if (std::function<void()> callback = mAfterWinCallBack) callback();
  return true;
}

}  // namespace candrel
