#include "battle/skills/ParticleSkill.h"

#include <vector>

#include "battle/actors/Player.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillEffect.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"

namespace candrel {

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
  for (ParticleTemplate* row : rows) {
    engine::Node* node = ParticleFactory::Instance().CreateParticle<ParticleBase>(row, target->node(), this);
    if (node == nullptr) continue;
    auto* effect = node->GetComponent<DelaySkillEffect>();
    if (effect == nullptr) effect = node->AddComponent<DelaySkillEffect>();
    effect->Init(this, target, mTemplate, mAfterSkillCallBack);
    engine::DOMove(node, target->node()->position(), 0.5f);
  }
}

bool ParticleSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
