#include "battle/states/Run.h"

namespace candrel {

bool Run::EnterState(void* /*obj*/) {
  SetAnimator("", true, 1);
  return true;
}

bool Run::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return false;
}

bool Run::EndState(void* /*obj*/) {
  return true;
}

}  // namespace candrel
