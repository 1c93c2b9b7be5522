#pragma once
// A state of the battle's actors.

#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"

namespace candrel {

/// Loops its animation until another state replaces it.
class Run : public StateBase {
 public:
  std::string_view StateType() const override { return StateNames::kRun; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
};

}  // namespace candrel
