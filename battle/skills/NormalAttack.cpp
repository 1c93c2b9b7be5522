/*
 * A melee exchange: the caster slides along x to beside its target, strikes, and slides back.
 * ShootStart saves the position that ShootEnd returns to, so it has to run first. EnterSkill and
 * EndSkill fade the same health-frame images out and in, and EndSkill then hands control on
 * through the after-skill callback.
 */
#include "battle/skills/NormalAttack.h"

#include "battle/actors/Player.h"
#include "battle/skills/SkillHelpers.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"

namespace candrel {

using detail::Strike;

// The flag is set only once a caster node exists, so a call without one is tried again later.
const detail::GraphicHandles& NormalAttack::HpFrameImgs() {
  if (mHpFrameCollected) return mHpFrameImgs;
  engine::Node* caster = CasterNode();
  if (caster == nullptr) return mHpFrameImgs;
  mHpFrameCollected = true;
  if (engine::Node* frame = caster->Find("HpFrame"))
    detail::CollectGraphics<engine::Image>(*frame, mHpFrameImgs);
  return mHpFrameImgs;
}

bool NormalAttack::EnterSkill(void* /*obj*/) {
  for (const auto& image : HpFrameImgs()) engine::DOFade(image.Get(), 0.0f, cMoveTime);
  ShowStartEffect();
  return true;
}

void NormalAttack::ShootStart() {
  engine::Node* caster = CasterNode();
  Player* target = Target();
  if (caster != nullptr && target != nullptr && mTemplate != nullptr) {
    mMyPos = caster->position();
    // DisWithTarget is added as it stands: a target at x 300 with -80 gives 220.
    engine::DOMoveX(caster, target->node()->position().x + mTemplate->DisWithTarget(), cMoveTime);
  }
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
}

void NormalAttack::Shoot() {
  Strike(
      *this, [](SkillBase& s) -> engine::TweenRef& { return static_cast<NormalAttack&>(s).TweenHited; },
      false);
}

void NormalAttack::ShootEnd() {
  if (engine::Node* caster = CasterNode()) engine::DOMoveX(caster, mMyPos.x, cMoveTime);
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
}

bool NormalAttack::EndSkill(void* /*obj*/) {
  for (const auto& image : HpFrameImgs()) engine::DOFade(image.Get(), 1.0f, cMoveTime);
  if (mAfterSkillCallBack) mAfterSkillCallBack();
  return true;
}

}  // namespace candrel
