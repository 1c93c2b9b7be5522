/*
 * Moves the caster to its target and back along x only, each dash after a short scheduled wait.
 * ShootStart stores the position that ShootEnd returns to, so it has to run first. The delayed
 * callbacks use copied values and handles and do not touch the skill object.
 */
#include "battle/skills/DelayNormalAttack.h"

#include "battle/actors/Player.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"

namespace candrel {
namespace {

constexpr float kDelayedDashWait = 0.15f;
constexpr float kDelayedDashTime = 0.01f;

}  // namespace

// The waits are bound to the caster, whose dash back must happen even when the
// skill has ended in the meantime.

void DelayNormalAttack::ShootStart() {
  engine::Node* caster = CasterNode();
  if (caster == nullptr || mTemplate == nullptr) return;
  mMyPos = caster->position();
  engine::Handle<engine::Node> casterHandle(caster);
  engine::Handle<Player> target = mTarget;
  caster->engine().scheduler().After(
      caster, kDelayedDashWait,
      [casterHandle, target, offset = mTemplate->DisWithTarget(), sound = mTemplate->SkillSound()] {
        // The target's x is read after the wait, so a target that has moved is still met: at x 5
        // with an offset of -2 the caster goes to 3. If the target is gone there is no dash, but
        // the sound still plays.
        if (Player* t = target.Get())
          engine::DOMoveX(casterHandle.Get(), t->node()->position().x + offset, kDelayedDashTime);
        PlaySkillSound(sound);
      });
}

void DelayNormalAttack::ShootEnd() {
  engine::Node* caster = CasterNode();
  if (caster == nullptr || mTemplate == nullptr) return;
  engine::Handle<engine::Node> casterHandle(caster);
  caster->engine().scheduler().After(caster, kDelayedDashWait,
                                     [casterHandle, x = mMyPos.x, sound = mTemplate->SkillSound()] {
                                       engine::DOMoveX(casterHandle.Get(), x, kDelayedDashTime);
                                       PlaySkillSound(sound);
                                     });
}

}  // namespace candrel
