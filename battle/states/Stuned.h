#pragma once
// A hit state of the battle's actors, made by class name with the striking skill's row as its only
// argument (see BattleRegistry.h).

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"

namespace candrel {

class SkillTemplate;

/// Dazed for the row's HitedTime, animation looping.
class Stuned : public StateBase {
 public:
  explicit Stuned(SkillTemplate* templ);
  std::string_view StateType() const override { return StateNames::kStuned; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  bool AddRedPackage = false;

 private:
  SkillTemplate* mSkillTemp;
  float mCurrentTime = 0;
};

}  // namespace candrel
