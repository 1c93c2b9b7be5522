#pragma once
// A state of an actor's machine. It owns the actor's skeletal animation while it is current,
// decides each frame whether it is finished, and may refuse to give way to another state. Key-frame
// callbacks: a state class lists methods that take an animation event's name; SetAnimator
// subscribes to the track it starts and calls each of them on every event of that track.
//
// States are engine Objects so that timers, tweens and animation listeners can be bound to them and
// die with them. They are held by shared pointers; an event dispatch keeps its state alive.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/BlockPool.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace candrel {

class ActorBase;
class StateMgr;
class StateTemplate;

class StateBase : public engine::Object, public std::enable_shared_from_this<StateBase> {
 public:
  /// A key-frame callback: a method of the state's own class called with an event's name.
  struct KeyFrameCallBack {
    const char* method;
    void (*call)(StateBase& state, const std::string& eventName);
  };

  StateBase() = default;
  ~StateBase() override;

  /// The class name, one of StateNames (StateNames.h); the key into the states table and what "same
  /// class" means.
  virtual std::string_view StateType() const = 0;

  virtual bool EnterState(void* obj) = 0;
  /// True when the state is finished.
  virtual bool StateTick(float deltaTime, void* obj) = 0;
  virtual bool EndState(void* obj) = 0;
  /// May the current state give way to a new one of the same class; default false. May replace it.
  virtual bool ChangeSameState(std::shared_ptr<StateBase>& newState);
  /// May it give way to one of another class; default: the new state's Priority is at least this one's.
  virtual bool ChangeTargetState(std::shared_ptr<StateBase>& newState);
  /// Starts `animName` (empty: Template().AnimName) on track 0 and subscribes the key-frame callbacks.
  virtual bool SetAnimator(std::string_view animName, bool loop, float timeScale);
  /// The current track has played its animation through at least once.
  virtual bool AnimatorIsFinished();
  /// This class's key-frame callbacks (a table that lives as long as the program); none by default.
  virtual std::span<const KeyFrameCallBack> KeyFrameCallBacks() const { return {}; }

  StateMgr* GetStateMgr() const { return mStateMgr; }
  void SetStateMgr(StateMgr* mgr) { mStateMgr = mgr; }
  ActorBase* Actor() const;
  /// The states-table row named StateType(), looked up on first use; null when the table lacks it.
  StateTemplate* Template();
  /// The actor's skeleton, cached; null when it has none.
  engine::SkeletonAnimation* SkAnim();
  /// The track this state last started, or the actor's first track.
  std::shared_ptr<engine::TrackEntry> CurTrack();
  /// The Priority of the states-table row; 0 (logged once) when the table lacks the row.
  std::int32_t Priority();

 protected:
  StateMgr* mStateMgr = nullptr;
  StateTemplate* mTemplate = nullptr;
  std::shared_ptr<engine::TrackEntry> mCurTrack;

 private:
  void Unsubscribe();
  engine::Handle<engine::SkeletonAnimation> mSkAnim;
  bool mTemplateMissing = false;  // looked up once and not found
  std::weak_ptr<engine::TrackEntry> mSubscribedTrack;
  uint64_t mSubscription = 0;
};

/// A new state of type T. A state is made on every change of state, so its memory comes from the
/// engine's block lists.
template <class T, class... Args>
std::shared_ptr<T> MakeState(Args&&... args) {
  return std::allocate_shared<T>(engine::blockpool::Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace candrel
