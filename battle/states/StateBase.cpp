// Key-frame dispatch. SetAnimator subscribes the state's key-frame callbacks to the track it
// starts, with the state as the listener's owner, so the engine drops the listener once the state
// dies. During one event the state is kept alive (a callback may replace it in its machine), and
// each further callback runs only while the state still lives.

#include "battle/states/StateBase.h"

#include <string>

#include "battle/actors/ActorBase.h"
#include "battle/states/StateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"

namespace candrel {

StateBase::~StateBase() = default;

bool StateBase::ChangeSameState(std::shared_ptr<StateBase>& /*newState*/) {
  return false;
}

bool StateBase::ChangeTargetState(std::shared_ptr<StateBase>& newState) {
  // Equal priority is enough: a current state of priority 3 gives way to 3 but refuses 2.
  return newState != nullptr && newState->Priority() >= Priority();
}

ActorBase* StateBase::Actor() const {
  // Null until StateMgr::Enter sets the machine, which it does just before EnterState, so
  // constructors cannot reach the actor.
  return mStateMgr != nullptr ? mStateMgr->Actor() : nullptr;
}

StateTemplate* StateBase::Template() {
  // The flag remembers a failed lookup; without it every Priority call would search the table and
  // log again.
  if (mTemplate == nullptr && !mTemplateMissing) {
    mTemplate = StateTemplateMgr::Instance().FindStateByName(StateType());
    if (mTemplate == nullptr) {
      mTemplateMissing = true;
      engine::LogError("StateBase: the states table has no row for '" + std::string(StateType()) + "'");
    }
  }
  return mTemplate;
}

std::int32_t StateBase::Priority() {
  StateTemplate* row = Template();
  return row != nullptr ? row->Priority() : 0;
}

engine::SkeletonAnimation* StateBase::SkAnim() {
  if (engine::SkeletonAnimation* s = mSkAnim.Get()) return s;
  // Unlike the table row, a missing skeleton is not remembered: the next call asks the actor
  // again.
  if (ActorBase* actor = Actor()) mSkAnim = actor->Skeleton();
  return mSkAnim.Get();
}

std::shared_ptr<engine::TrackEntry> StateBase::CurTrack() {
  // The state's own track wins even after another animation has replaced it on the skeleton, so a
  // state judges its end by what it started itself.
  if (mCurTrack) return mCurTrack;
  engine::SkeletonAnimation* s = SkAnim();
  return s != nullptr ? s->FirstTrack() : nullptr;
}

bool StateBase::SetAnimator(std::string_view animName, bool loop, float timeScale) {
  std::string name(animName);
  // Without a row the name stays empty and is passed on as it is.
  if (name.empty()) {
    StateTemplate* row = Template();
    if (row != nullptr) name = row->AnimName();
  }
  engine::SkeletonAnimation* skeleton = SkAnim();
  if (skeleton == nullptr) {
    ActorBase* actor = Actor();
    engine::LogError("StateBase: " + std::string(StateType()) + " cannot play '" + name + "': " +
                     (actor != nullptr && actor->node() != nullptr ? "'" + actor->node()->name() + "'"
                                                                   : std::string("the actor")) +
                     " has no skeleton");
    return false;
  }
  // Must come before the new track starts, so that a state playing a second animation no longer
  // gets the first one's events.
  Unsubscribe();
  mCurTrack = skeleton->SetAnimation(0, name, loop);
  if (!mCurTrack) return false;
  mCurTrack->SetTimeScale(timeScale);

  const std::span<const KeyFrameCallBack> callbacks = KeyFrameCallBacks();
  if (callbacks.empty()) return true;
  // Weak, because a shared pointer in the listener would close a ring: the state holds the track,
  // and the track's listener would hold the state.
  std::weak_ptr<StateBase> weakSelf = weak_from_this();
  mSubscription = mCurTrack->AddEventListener(
      this, [this, weakSelf, callbacks](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        const std::shared_ptr<StateBase> keep = weakSelf.lock();
        const engine::LifeRef life = Life();
        // Copied before the loop, so that later callbacks do not depend on the event after an
        // earlier one has changed the track.
        const std::string eventName = e.name;
        for (const KeyFrameCallBack& callback : callbacks) {
          if (!life.Alive()) return;
          callback.call(*this, eventName);
        }
      });
  mSubscribedTrack = mCurTrack;
  return true;
}

bool StateBase::AnimatorIsFinished() {
  std::shared_ptr<engine::TrackEntry> track = CurTrack();
  // No track counts as not finished, so a state waiting for this stays current until it is
  // replaced.
  return track != nullptr && track->IsComplete();
}

void StateBase::Unsubscribe() {
  // The track is held weakly and may be gone, and then there is nothing to remove. Clearing both
  // fields lets this run again without effect.
  if (std::shared_ptr<engine::TrackEntry> track = mSubscribedTrack.lock())
    track->RemoveListener(mSubscription);
  mSubscribedTrack.reset();
  mSubscription = 0;
}

}  // namespace candrel
