/*
 * Plays the hit animation once, freezes it at its midpoint for a time worked out on entry, then
 * lets the second half run out.
 */
#include "battle/states/Hited.h"

#include <memory>

#include "battle/states/StateHelpers.h"
#include "engine/scene2d/Skeleton.h"

namespace candrel {

using detail::HitedTimeOf;
using detail::OwnAnimationLength;
using detail::SendRedPackage;

Hited::Hited(SkillTemplate* templ) : mSkillTemp(templ) {}

bool Hited::EnterState(void* /*obj*/) {
  mCurrentTime = 0;
  mAllTime = OwnAnimationLength(*this);
  // The hold absorbs the first half's length: a hit time of 1 s with a 0.6 s animation holds for
  // 0.7 s. Zero or less resumes in the tick that froze it.
  mHitedTime = HitedTimeOf(mSkillTemp) - 0.5f * mAllTime;
  IsContinued = false;
  SetAnimator("", false, 1);
  return true;
}

bool Hited::StateTick(float deltaTime, void* /*obj*/) {
  std::shared_ptr<engine::TrackEntry> track = CurTrack();
  if (!track) return true;  // no skeleton: nothing to hold
  if (track->trackTime() < mAllTime * 0.5f) return false;
  if (!IsContinued) {
    track->SetTimeScale(0);
    IsContinued = true;
    SendRedPackage(*this);
  }
  mCurrentTime += deltaTime;
  if (mCurrentTime >= mHitedTime) track->SetTimeScale(1);
  return AnimatorIsFinished();
}

bool Hited::EndState(void* /*obj*/) {
  return true;
}

}  // namespace candrel
