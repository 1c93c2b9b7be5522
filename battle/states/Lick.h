#pragma once
// A state of the battle's actors.

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Tween.h"

namespace engine {
class Node;
}  // namespace engine

namespace candrel {

class Player;
class SkillTemplate;

/// A dog licking its target: one damage per interval, then it fades out and calls back. The lick
/// skill that sent the dog is long gone by then: the state keeps what it needs of it, the caster's
/// node (where the row's "Hero" hit particles go).
class Lick : public StateBase {
 public:
  Lick(engine::Node* caster, Player* target, SkillTemplate* templ,
       engine::SmallFunction<void()> afterCallBack);
  std::string_view StateType() const override { return StateNames::kLick; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  engine::TweenRef TweenHited;  // the running shake of the target, or a dead handle
  float DamageCount = 0;
  float EveryDamageTime = 0;
  float ElaspedTime = 0;
  float DelayTime = 0;
  bool IsStart = false;

 private:
  /// Keeps a leg of the target's shake (HitShake.h) as TweenHited, cleared when it ends.
  void KeepShake(engine::TweenRef leg);

  engine::Handle<engine::Node> mCaster;
  engine::Handle<Player> mTarget;
  SkillTemplate* mSkillTemp = nullptr;
  engine::SmallFunction<void()> mAfterCallBack;
};

}  // namespace candrel
