#include "battle/states/Death.h"

#include <utility>

namespace candrel {

Death::Death(engine::SmallFunction<void()> endCallBack) : mAfterWinCallBack(std::move(endCallBack)) {}

bool Death::EnterState(void* /*obj*/) {
  SetAnimator("", false, 1);
  return true;
}

bool Death::StateTick(float /*deltaTime*/, void* /*obj*/) {
  return false;
}

bool Death::EndState(void* /*obj*/) {
  // A copy: the callback may drop this state.
  if (engine::SmallFunction<void()> callback = mAfterWinCallBack) callback();
  return true;
}

}  // namespace candrel
