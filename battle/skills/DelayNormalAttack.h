#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/NormalAttack.h"

namespace candrel {

/// NormalAttack whose dashes wait 0.15 s and take 0.01 s.
class DelayNormalAttack : public NormalAttack {
 public:
  void ShootStart() override;
  void ShootEnd() override;
};

}  // namespace candrel
