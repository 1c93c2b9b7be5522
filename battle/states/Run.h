#pragma once
// A state of the battle's actors.

#include <string_view>

#include "battle/states/StateBase.h"

namespace candrel {

/// Loops its animation until another state replaces it.
class Run : public StateBase {
 public:
  std::string_view StateType() const override { return "Run"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
};

}  // namespace candrel
