#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"

namespace candrel {

/// Launches effect particles that carry a DelaySkillEffect; the effect calls back. When none can be
/// launched (no row, or no resource loads) the skill logs it and calls back itself.
class ParticleSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

}  // namespace candrel
