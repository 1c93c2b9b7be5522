#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"

namespace candrel {

/// Never calls back: not for an actor the battle controller drives.
class RabbitSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

}  // namespace candrel
