/*
 * The ground the skills share: Init stores the target, the table row, the Skill state and the
 * callback, and the other methods read them. The caster is not stored but reached through the
 * state and its machine at each call. The Show methods turn the row's particles into nodes through
 * ParticleFactory, and do nothing without a row or a live target.
 */
#include "battle/skills/SkillBase.h"

#include "battle/actors/ActorBase.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/states/Skill.h"
#include "battle/states/StateMgr.h"
#include "battle/tables/ParticleTemplate.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "framework/audio/SoundManager.h"

namespace candrel {

void PlaySkillSound(std::string_view name) {
  if (name.empty()) return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySounds(name);
}

void ShiftHitParticle(engine::Node* particle) {
  if (particle == nullptr) return;
  engine::Random& random = particle->engine().random();
  const int dx = random.Range(-50, 20);
  const int dy = random.Range(-50, 50);
  engine::Vec3 p = particle->localPosition();
  p.x += static_cast<float>(dx);
  p.y += static_cast<float>(dy);
  particle->SetLocalPosition(p);
}

void SkillBase::Init(Player* target, SkillTemplate* templ, Skill* baseState,
                     engine::SmallFunction<void()> callBack) {
  // The target is kept as a handle, so Target() can turn null during the skill; the row and the
  // state are plain pointers and have to outlive it.
  mTarget = target;
  mTemplate = templ;
  mBaseState = baseState;
  mAfterSkillCallBack = std::move(callBack);
}

// Without a base state there is no animation to wait for, so the skill counts as finished at once.
bool SkillBase::SkillTick(float /*deltaTime*/, void* /*obj*/) {
  return mBaseState == nullptr || mBaseState->AnimatorIsFinished();
}

Player* SkillBase::Target() const {
  return mTarget.Get();
}

ActorBase* SkillBase::Caster() const {
  if (mBaseState == nullptr || mBaseState->GetStateMgr() == nullptr) return nullptr;
  return mBaseState->GetStateMgr()->Actor();
}

engine::Node* SkillBase::CasterNode() const {
  ActorBase* caster = Caster();
  return caster != nullptr ? caster->node() : nullptr;
}

void SkillBase::ShowStartEffect() {
  Player* target = Target();
  if (mTemplate == nullptr || target == nullptr) return;
  for (ParticleTemplate* row : mTemplate->StartParticles())
    ParticleFactory::Instance().CreateParticle<ParticleBase>(row, target->node(), this);
}

void SkillBase::ShowShootEffect() {
  Player* target = Target();
  if (mTemplate == nullptr || target == nullptr) return;
  // By index: the row rebuilds this list in place on every call, and a particle's start may ask
  // for it again.
  const std::vector<ParticleTemplate*>& rows = mTemplate->EffectParticles();
  // The size is read again on each pass, so a list rebuilt meanwhile is still walked within its
  // bounds.
  for (size_t i = 0; i < rows.size(); ++i)
    ParticleFactory::Instance().CreateParticle<ParticleBase>(rows[i], target->node(), this);
}

void SkillBase::ShowHitEffect() {
  Player* target = Target();
  if (mTemplate == nullptr || target == nullptr) return;
  engine::Node* at = target->node()->Find("HpFrame/HitedEffPos");
  if (at == nullptr) return;
  ParticleTemplate* hit = mTemplate->GetHitedParticle();
  if (hit == nullptr) return;
  // The factory may give null here, which ShiftHitParticle accepts.
  ShiftHitParticle(ParticleFactory::Instance().CreateParticle<ParticleBase>(hit, at, this));
}

}  // namespace candrel
