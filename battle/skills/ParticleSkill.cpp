#include "battle/skills/ParticleSkill.h"

#include <vector>

#include "battle/actors/Player.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillEffect.h"
#include "battle/skills/SkillHelpers.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"

namespace candrel {

using detail::SkillName;

bool ParticleSkill::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
  return true;
}

void ParticleSkill::Shoot() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  // A copy: the row rebuilds this list on every call.
  const std::vector<ParticleTemplate*> rows = mTemplate->EffectParticles();
  int launched = 0;
  for (ParticleTemplate* row : rows) {
    engine::Node* node = ParticleFactory::Instance().CreateParticle<ParticleBase>(row, target->node(), this);
    if (node == nullptr) continue;  // logged by the factory
    auto* effect = node->GetComponent<DelaySkillEffect>();
    if (effect == nullptr) effect = node->AddComponent<DelaySkillEffect>();
    effect->Init(this, target, mTemplate, mAfterSkillCallBack);
    engine::DOMove(node, target->node()->position(), 0.5f);
    ++launched;
  }
  if (launched == 0) {
    // No effect will strike or call back: end the exchange here rather than stall the battle.
    engine::LogError(SkillName(*this) + ": no effect particle could be launched");
    if (mAfterSkillCallBack) mAfterSkillCallBack();
  }
}

bool ParticleSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
