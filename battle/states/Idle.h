#pragma once
// A state of the battle's actors.

#include <cstdint>
#include <memory>
#include <string_view>

#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"

namespace candrel {

/// Plays idle variant "1" six times, then "2" once, and repeats (re-entered in place each cycle).
class Idle : public StateBase {
 public:
  static constexpr std::int32_t cMaxCycleCount = 5;
  std::string_view StateType() const override { return StateNames::kIdle; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  bool ChangeSameState(std::shared_ptr<StateBase>& newState) override;
  std::int32_t CycleCount() const { return mCycleCount; }
  void SetCycleCount(std::int32_t count) { mCycleCount = count; }

 private:
  std::int32_t mCycleCount = 0;
};

}  // namespace candrel
