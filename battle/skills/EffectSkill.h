#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"

namespace candrel {

/// Places the EffectPath effect with its SkillEffect; the effect calls back.
class EffectSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

}  // namespace candrel
