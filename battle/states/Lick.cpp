// A dog licking its target. Tween callbacks reach the state through weak handles, since a tween
// may outlive the state that started it.

#include "battle/states/Lick.h"

#include <algorithm>
#include <utility>

#include "battle/actors/ActorBase.h"
#include "battle/actors/HitShake.h"
#include "battle/actors/Player.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/states/StateHelpers.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "framework/audio/SoundManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

constexpr float kLickDelay = 0.35f;
constexpr float kLickExtraTime = 0.2f;
constexpr float kFadeTime = 0.2f;

}  // namespace

using detail::HitedTimeOf;

Lick::Lick(engine::Node* caster, Player* target, SkillTemplate* templ,
           engine::SmallFunction<void()> afterCallBack)
    : mCaster(caster), mTarget(target), mSkillTemp(templ), mAfterCallBack(std::move(afterCallBack)) {}

bool Lick::EnterState(void* /*obj*/) {
  DamageCount = 0;
  IsStart = false;
  ElaspedTime = 0;
  DelayTime = kLickDelay;
  // The table guarantees at least one strike; a bad row still gets a finite interval.
  const int strikes = mSkillTemp != nullptr ? std::max(1, mSkillTemp->DamageCount()) : 1;
  // A hit time of 1 s and 3 strikes give (1 + 0.2) / 3 = 0.4 s between strikes.
  EveryDamageTime = (HitedTimeOf(mSkillTemp) + kLickExtraTime) / static_cast<float>(strikes);
  SetAnimator("", true, 1);
  return true;
}

bool Lick::StateTick(float deltaTime, void* /*obj*/) {
  if (!IsStart) {
    ElaspedTime += deltaTime;
    if (ElaspedTime < DelayTime) return false;
    IsStart = true;
    // Starting with a full interval makes the first strike land on the next tick rather than one
    // interval later.
    ElaspedTime = EveryDamageTime;
    return false;
  }
  const int strikes = mSkillTemp != nullptr ? mSkillTemp->DamageCount() : 0;
  // Tested before striking, so the state ends on the tick after the last strike. The count is not
  // raised to 1 here: a missing row or a count of 0 ends without a strike.
  if (DamageCount >= static_cast<float>(strikes)) return true;

  ElaspedTime += deltaTime;
  Player* target = mTarget.Get();
  if (ElaspedTime < EveryDamageTime) {
    // Between strikes an outward leg starts whenever no leg is running, so the target keeps being
    // pushed until the next strike.
    if (!TweenHited.IsActive() && target != nullptr) KeepShake(HitShakeOut(target->node()));
    return false;
  }

  // The running leg must stop first, or it and the return would move the target at once.
  TweenHited.Kill();
  TweenHited = {};
  if (target != nullptr) KeepShake(HitShakeBack(target->node()));
  // Time beyond the interval is dropped, so a long frame yields one strike, not several.
  ElaspedTime = 0;
  // Counted even when the target is gone, so the state still comes to an end.
  DamageCount += 1;
  if (target != nullptr && mSkillTemp != nullptr)
    target->SetCurHp(target->CurHp() - mSkillTemp->EveryDamage());

  ActorBase* dog = Actor();
  engine::Node* damagePos = dog != nullptr ? dog->node()->Find("DamagePos") : nullptr;
  ParticleTemplate* particle = mSkillTemp != nullptr ? mSkillTemp->GetHitedParticle() : nullptr;
  // Sound, vibration and particle depend on both the dog's "DamagePos" node and a particle row;
  // the damage above does not.
  if (damagePos != nullptr && particle != nullptr) {
    SoundManager::Instance()->PlaySounds(mSkillTemp->HitedSound());
    SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
    ParticleFactory::Instance().CreateParticleFor<ParticleBase>(particle, damagePos, mCaster.Get());
  }
  return false;
}

// Clearing the handle on completion leaves the slot free for StateTick to start the next leg.
void Lick::KeepShake(engine::TweenRef leg) {
  TweenHited = leg.OnComplete([self = engine::Handle<Lick>(this)] {
    if (Lick* lick = self.Get()) lick->TweenHited = {};
  });
}

bool Lick::EndState(void* /*obj*/) {
  ActorBase* dog = Actor();
  engine::Handle<engine::Node> dogNode(dog != nullptr ? dog->node() : nullptr);
  engine::SmallFunction<void()> done = [dogNode, callback = std::move(mAfterCallBack)] {
    // The dog stands in an effect placed from the pool (its parent): the whole copy goes back
    // there for the next lick; a dog placed any other way is destroyed on its own.
    if (engine::Node* n = dogNode.Get()) {
      engine::Node* placed = n->parent();
      if (placed == nullptr || !ParticleFactory::Instance().ReturnEffect(placed)) n->engine().Destroy(n);
    }
    if (callback) callback();
  };
  mAfterCallBack = {};
  if (engine::SkeletonAnimation* skeleton = SkAnim())
    engine::DOFade(skeleton, 0.0f, kFadeTime).OnComplete(std::move(done));
  else
    done();           // nothing to fade: the dog goes at once
  TweenHited.Kill();  // a shake still under way would pull the target off its place again
  TweenHited = {};
  if (Player* target = mTarget.Get()) target->node()->SetLocalPosition({0, 0, 0});
  return true;
}

}  // namespace candrel
