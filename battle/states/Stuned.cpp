/*
 * Loops an animation while adding up frame time, and reports itself finished once the row's hit
 * time has passed.
 */
#include "battle/states/Stuned.h"

#include "battle/states/StateHelpers.h"

namespace candrel {

using detail::HitedTimeOf;
using detail::SendRedPackage;

Stuned::Stuned(SkillTemplate* templ) : mSkillTemp(templ) {}

bool Stuned::EnterState(void* /*obj*/) {
  AddRedPackage = false;
  SetAnimator("", true, 1);
  return true;
}

bool Stuned::StateTick(float deltaTime, void* /*obj*/) {
  const float hitedTime = HitedTimeOf(mSkillTemp);
  mCurrentTime += deltaTime;
  if (mCurrentTime >= hitedTime) return true;
  // The flag limits this to one send per entry; with a hit time of 2 it falls at 1.
  if (!AddRedPackage && mCurrentTime >= hitedTime * 0.5f) {
    AddRedPackage = true;
    SendRedPackage(*this);
  }
  return false;
}

bool Stuned::EndState(void* /*obj*/) {
  return true;
}

}  // namespace candrel
