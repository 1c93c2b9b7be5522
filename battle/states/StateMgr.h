#pragma once
// An actor's state machine: exactly one current state, a polite change (ToState: the current state
// may refuse), a forced change, and a default state that is re-entered in place when it is current
// (this is how Idle cycles) or made anew otherwise. States are shared so that a state whose own
// method changes the machine stays alive until that method returns.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/states/StateNames.h"

namespace candrel {

class ActorBase;
class StateBase;

class StateMgr {
 public:
  /// Makes a new state of the default class.
  using StateFactory = std::function<std::shared_ptr<StateBase>()>;

  StateMgr();
  ~StateMgr();
  StateMgr(const StateMgr&) = delete;
  StateMgr& operator=(const StateMgr&) = delete;

  /// Remembers both and calls SetDefaultState; `defaultState` makes states of the class named
  /// `defaultStateName` (null: Idle). Returns true.
  bool Init(ActorBase* actor, StateFactory defaultState, std::string defaultStateName);
  /// Init with a default class looked up by name in the state registry ("Idle", "Run"); a name that
  /// is not an argument-free state class is an error (logged; Idle is used).
  bool Init(ActorBase* actor, std::string_view defaultStateName);

  /// When a state is current and its StateTick returns true: its EndState, then SetDefaultState.
  /// When none is current: SetDefaultState.
  void Tick(float deltaTime);
  /// The polite change: the current state may refuse (ChangeSameState / ChangeTargetState).
  bool ToState(std::shared_ptr<StateBase> state);
  /// Ends the current state (when there is one) and enters `state` with no checks.
  void ForceToState(std::shared_ptr<StateBase> state);
  /// Re-enters the current state when it is of the default class, else enters a new default state.
  bool SetDefaultState();

  ActorBase* Actor() const { return mActor; }
  StateBase* CurState() const { return mCurState.get(); }
  const std::shared_ptr<StateBase>& CurStatePtr() const { return mCurState; }
  /// The default class's name ("Idle" unless Init named another).
  std::string_view DefaultStateName() const { return mDefaultName; }

 private:
  void Enter(std::shared_ptr<StateBase> state);
  void End(const std::shared_ptr<StateBase>& state);
  void EndCurrentAndEnter(std::shared_ptr<StateBase> state);

  ActorBase* mActor = nullptr;
  std::shared_ptr<StateBase> mCurState;
  StateFactory mDefaultState;
  std::string mDefaultName{StateNames::kIdle};
  const StateBase* mEnding = nullptr;  // the state whose EndState is running
};

}  // namespace candrel
