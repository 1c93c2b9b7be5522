/*
 * Strikes the target without moving the caster, and runs the after-callback when the skill ends.
 */
#include "battle/skills/RemoteAttack.h"

#include "battle/skills/SkillHelpers.h"
#include "engine/time/Tween.h"

namespace candrel {

using detail::Strike;

bool RemoteAttack::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  return true;
}

void RemoteAttack::Shoot() {
  // SkillBase has no TweenHited, so Strike reaches it through this accessor.
  Strike(
      *this, [](SkillBase& s) -> engine::TweenRef& { return static_cast<RemoteAttack&>(s).TweenHited; },
      true);
}

bool RemoteAttack::EndSkill(void* /*obj*/) {
  if (mAfterSkillCallBack) mAfterSkillCallBack();
  return true;
}

}  // namespace candrel
