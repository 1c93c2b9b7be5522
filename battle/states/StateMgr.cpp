// Re-entrancy. A state's own methods may change the machine they belong to (a skill's key frame, a
// callback run from EndState). The machine therefore holds the state it calls into by a local
// shared pointer for the duration of the call, and after each call checks whether the state is
// still current before going on: a tick that returns true for a state that has meanwhile been
// replaced ends nothing. While a state's EndState runs it is marked as ending; a change asked for
// from inside it neither asks nor ends that state again, and a change that finds a newer state
// current after an EndState (entered by that EndState's callback) ends the newer one too, so every
// state that was entered is ended exactly once when it is replaced.

#include "battle/states/StateMgr.h"

#include <string>
#include <utility>

#include "battle/BattleRegistry.h"
#include "battle/states/Idle.h"
#include "battle/states/StateBase.h"
#include "battle/states/StateNames.h"
#include "engine/core/Log.h"

namespace candrel {

StateMgr::StateMgr() = default;
StateMgr::~StateMgr() = default;

bool StateMgr::Init(ActorBase* actor, StateFactory defaultState, std::string defaultStateName) {
  mActor = actor;
  if (defaultState) {
    mDefaultState = std::move(defaultState);
    mDefaultName = std::move(defaultStateName);
  } else {
    mDefaultState = [] { return MakeState<Idle>(); };
    mDefaultName = StateNames::kIdle;
  }
  return SetDefaultState();
}

bool StateMgr::Init(ActorBase* actor, std::string_view defaultStateName) {
  StateFactory factory = DefaultStateFactory(defaultStateName);
  if (!factory) {
    engine::LogError("StateMgr: '" + std::string(defaultStateName) +
                     "' is not a state class that can be a default state; Idle is used");
    return Init(actor, nullptr, std::string(StateNames::kIdle));
  }
  return Init(actor, std::move(factory), std::string(defaultStateName));
}

void StateMgr::Tick(float deltaTime) {
  if (!mCurState) {
    SetDefaultState();
    return;
  }
  std::shared_ptr<StateBase> state = mCurState;
  if (!state->StateTick(deltaTime, nullptr) || mCurState != state) return;
  End(state);
  if (mCurState != state) return;  // its EndState moved the machine on already
  SetDefaultState();
}

bool StateMgr::ToState(std::shared_ptr<StateBase> state) {
  if (!state) {
    engine::LogError("StateMgr.ToState: no state given");
    return false;
  }
  std::shared_ptr<StateBase> current = mCurState;
  if (current && current.get() != mEnding) {
    const bool accepted = current->StateType() == state->StateType() ? current->ChangeSameState(state)
                                                                     : current->ChangeTargetState(state);
    if (!accepted) return false;
    if (!state) {
      engine::LogError("StateMgr.ToState: the " + std::string(current->StateType()) +
                       " state gave way to no state");
      return false;
    }
  }
  EndCurrentAndEnter(std::move(state));
  return true;
}

void StateMgr::ForceToState(std::shared_ptr<StateBase> state) {
  if (!state) {
    engine::LogError("StateMgr.ForceToState: no state given");
    return;
  }
  EndCurrentAndEnter(std::move(state));
}

bool StateMgr::SetDefaultState() {
  if (std::shared_ptr<StateBase> current = mCurState; current && current->StateType() == mDefaultName) {
    current->EnterState(nullptr);
    return true;
  }
  std::shared_ptr<StateBase> state = mDefaultState ? mDefaultState() : nullptr;
  if (!state) {
    engine::LogError("StateMgr: the default state '" + mDefaultName + "' could not be made; Idle is used");
    state = MakeState<Idle>();
  }
  Enter(std::move(state));
  return true;
}

void StateMgr::Enter(std::shared_ptr<StateBase> state) {
  mCurState = state;
  state->SetStateMgr(this);
  state->EnterState(nullptr);
}

void StateMgr::End(const std::shared_ptr<StateBase>& state) {
  const StateBase* outer = mEnding;
  mEnding = state.get();
  state->EndState(nullptr);
  mEnding = outer;
}

void StateMgr::EndCurrentAndEnter(std::shared_ptr<StateBase> state) {
  std::shared_ptr<StateBase> ended;
  while (mCurState && mCurState != ended && mCurState.get() != mEnding) {
    ended = mCurState;
    End(ended);
  }
  Enter(std::move(state));
}

}  // namespace candrel
