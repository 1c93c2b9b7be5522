#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"
#include "engine/time/Tween.h"

namespace candrel {

/// Strikes from where the caster stands, with a random effect sound.
class RemoteAttack : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;

 protected:
  engine::TweenRef TweenHited;
};

}  // namespace candrel
