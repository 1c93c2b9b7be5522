/*
 * Runs a skill whose strike is carried out by a placed effect. EnterSkill shows the start effect
 * and plays the sound; Shoot then places the effect on the target and passes it
 * mAfterSkillCallBack, or calls that itself when there is no SkillEffect to do so.
 */
#include "battle/skills/EffectSkill.h"

#include "battle/actors/Player.h"
#include "battle/skills/SkillEffect.h"
#include "battle/skills/SkillHelpers.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace candrel {

using detail::PlaceEffect;
using detail::SkillName;

bool EffectSkill::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
  return true;
}

void EffectSkill::Shoot() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  engine::Node* node = PlaceEffect(*this, mTemplate->EffectPath(), *target);
  SkillEffect* effect = node != nullptr ? node->GetComponent<SkillEffect>() : nullptr;
  if (effect != nullptr) {
    // From here the effect owns the ending; calling back here too would end the exchange twice.
    effect->Init(this, target, mTemplate, mAfterSkillCallBack);
  } else {
    // Nothing will strike or call back: end the exchange here rather than stall the battle.
    if (node != nullptr)
      engine::LogError(SkillName(*this) + ": effect '" + mTemplate->EffectPath() + "' has no SkillEffect");
    if (mAfterSkillCallBack) mAfterSkillCallBack();
  }
  ShowShootEffect();
}

bool EffectSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
