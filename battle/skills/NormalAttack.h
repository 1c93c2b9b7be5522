#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"
#include "battle/skills/SkillHelpers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Tween.h"

namespace candrel {

/// Dashes to the target, strikes, dashes back; hides the caster's health frame meanwhile.
class NormalAttack : public SkillBase {
 public:
  static constexpr float cMoveTime = 0.1f;
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
  void ShootStart() override;
  void ShootEnd() override;

 protected:
  /// The caster's health-frame images ("HpFrame" and below), collected once.
  const detail::GraphicHandles& HpFrameImgs();

  engine::Vec3 mMyPos;
  engine::TweenRef TweenHited;
  detail::GraphicHandles mHpFrameImgs;
  bool mHpFrameCollected = false;
};

}  // namespace candrel
