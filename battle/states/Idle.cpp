/*
 * Plays one of two idle animations per entry, chosen by a cycle count that passes from each state
 * object to its successor.
 */
#include "battle/states/Idle.h"

#include <memory>
#include <string>

#include "battle/tables/StateTemplate.h"

namespace candrel {

bool Idle::EnterState(void* /*obj*/) {
  StateTemplate* row = Template();
  const std::string prefix = row != nullptr ? row->AnimName() : std::string();
  // Counts 0 to 5 choose "1"; at 6 the test fails, "2" plays and the count restarts.
  if (mCycleCount <= cMaxCycleCount) {
    SetAnimator(prefix + "1", false, 1);
    ++mCycleCount;
  } else {
    SetAnimator(prefix + "2", false, 1);
    mCycleCount = 0;
  }
  return true;
}

bool Idle::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return AnimatorIsFinished();
}

bool Idle::EndState(void* /*obj*/) {
  return true;
}

bool Idle::ChangeSameState(std::shared_ptr<StateBase>& newState) {
  if (!AnimatorIsFinished()) return false;
  // Without this the new state would start at 0 and never reach "2".
  if (auto* next = dynamic_cast<Idle*>(newState.get())) next->SetCycleCount(mCycleCount);
  return true;
}

}  // namespace candrel
