#pragma once
// A hit state of the battle's actors, made by class name with the striking skill's row as its only
// argument (see BattleRegistry.h).

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"

namespace candrel {

class SkillTemplate;

/// Struck: the pose is held at mid-animation for the row's HitedTime less half the animation.
class Hited : public StateBase {
 public:
  explicit Hited(SkillTemplate* templ);
  std::string_view StateType() const override { return StateNames::kHited; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  bool IsContinued = false;

 private:
  SkillTemplate* mSkillTemp;
  float mCurrentTime = 0;
  float mAllTime = 0.5f;
  float mHitedTime = 3;
};

}  // namespace candrel
