// Tween handles: settings, callbacks, controls and queries, each resolved through the world first
// (a dead handle does nothing).

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenWorld.h"

namespace engine {

using detail::TweenCore;
using detail::TweenWorld;

// Turns calls on a handle into changes to a tween registered with the world. A handle keeps a life
// reference to the manager, an index and a generation, and Resolve looks the tween up afresh on
// each call instead of keeping a pointer. Settings are written straight into the TweenCore, while
// controls such as Kill, Pause and Goto go through the world.
TweenRef::TweenRef(TweenManager* manager, uint32_t index, uint32_t generation)
    : manager_(manager->Life()), index_(index), generation_(generation) {}

// Null once the manager is gone or has dropped its world. The cast holds because the constructor
// takes the life reference from a TweenManager.
TweenWorld* TweenRef::World() const {
  Object* m = manager_.Get();
  return m != nullptr ? static_cast<TweenManager*>(m)->world_.get() : nullptr;
}

TweenCore* TweenRef::Resolve() const {
  if (index_ == detail::kNoIndex) return nullptr;
  TweenWorld* w = World();
  // The generation goes along with the index because an index alone could not tell this tween from
  // a later one in the same slot.
  return w != nullptr ? w->Lookup(index_, generation_) : nullptr;
}

namespace {
// True when the tween's timing may still change. Adding a tween to a sequence fixes its entry's
// begin and end from its delay and total length: placed at 2 with delay 1 and total 3, it spans 3
// to 6. A later change would not move that entry.
bool Timed(TweenCore& t, const char* what) {
  if (t.parent == nullptr) return true;
  LogWarning(std::string("Tween.") + what + ": ignored on a tween inside a sequence");
  return false;
}
}  // namespace

TweenRef& TweenRef::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenCore* t = Resolve()) {
    t->ease = ease;
    t->overshoot = overshootOrAmplitude;
    t->period = period;
  }
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  if (TweenCore* t = Resolve(); t != nullptr && Timed(*t, "SetDelay")) {
    t->delay = detail::Sanitize(seconds, "Tween.SetDelay", "delay");
  }
  return *this;
}

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
  if (TweenCore* t = Resolve(); t != nullptr && Timed(*t, "SetLoops")) {
    // Any negative count is stored as -1, meaning endless, and 0 becomes 1. An endless tween of
    // zero duration still counts as a single loop, since Infinite() also needs a positive
    // duration.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::SetUpdate(bool ignoreTimeScale) {
  if (TweenCore* t = Resolve()) t->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

TweenRef& TweenRef::SetAutoKill(bool autoKill) {
  if (TweenCore* t = Resolve()) t->autoKill = autoKill;
  return *this;
}

TweenRef& TweenRef::SetRelative(bool relative) {
  if (TweenCore* t = Resolve()) {
    // The start values are captured when the tween starts, and that is when the flag is read, so
    // changing it later would not move the ends.
    if (t->started) {
      LogWarning("Tween.SetRelative: the tween has already started");
    } else {
      t->relative = relative;
    }
  }
  return *this;
}

// Takes effect at once, not at the tween's first step. The `relative` given here goes only to
// MakeFrom and leaves the tween's own flag alone.
TweenRef& TweenRef::From(bool relative) {
  TweenCore* t = Resolve();
  if (t == nullptr) return *this;
  // A second MakeFrom would take the start value just written as the end, turning a 2 to 5 tween
  // into 5 to 2.
  if (t->started || t->fromApplied) {
    LogWarning("Tween.From: the tween has already started");
  } else if (t->bound && !t->target.Alive()) {
    // Its next step kills it silently.
  } else if (!t->MakeFrom(relative)) {
    // Kinds that don't override MakeFrom, such as paths and sequences, end up here.
    LogWarning("Tween.From: not available for this kind of tween");
  }
  return *this;
}

TweenRef& TweenRef::SetId(int64_t id) {
  if (TweenCore* t = Resolve()) {
    t->id = id;
    // A separate flag is needed because 0 is both the default id and one a caller may set.
    t->hasId = true;
  }
  return *this;
}

// Each setter replaces the callback stored before, so a tween holds one per event.
#define ENGINE_TWEEN_CALLBACK(Name, member)                  \
  TweenRef& TweenRef::Name(SmallFunction<void()> fn) {       \
    if (TweenCore* t = Resolve()) t->member = std::move(fn); \
    return *this;                                            \
  }
ENGINE_TWEEN_CALLBACK(OnStart, onStart)
ENGINE_TWEEN_CALLBACK(OnUpdate, onUpdate)
ENGINE_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
ENGINE_TWEEN_CALLBACK(OnComplete, onComplete)
ENGINE_TWEEN_CALLBACK(OnRewind, onRewind)
ENGINE_TWEEN_CALLBACK(OnKill, onKill)
#undef ENGINE_TWEEN_CALLBACK

void TweenRef::Kill(bool complete) {
  // World() needs no null check here or in the controls below: Resolve() gives a tween only when
  // there is a world.
  if (TweenCore* t = Resolve()) World()->Kill(*t, complete);
}
void TweenRef::Complete() {
  if (TweenCore* t = Resolve()) World()->Complete(*t);
}
TweenRef& TweenRef::Pause() {
  // The last argument is the direction: 0 keeps the current one, 1 is forwards and -1 backwards.
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, false, 0);
  return *this;
}
TweenRef& TweenRef::Play() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, 0);
  return *this;
}
TweenRef& TweenRef::PlayForward() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, 1);
  return *this;
}
TweenRef& TweenRef::PlayBackwards() {
  if (TweenCore* t = Resolve()) World()->SetPlaying(*t, true, -1);
  return *this;
}
TweenRef& TweenRef::Restart(bool includeDelay) {
  if (TweenCore* t = Resolve()) World()->Restart(*t, includeDelay);
  return *this;
}
TweenRef& TweenRef::Rewind() {
  if (TweenCore* t = Resolve()) World()->Rewind(*t);
  return *this;
}
TweenRef& TweenRef::Goto(float seconds, bool andPlay) {
  if (TweenCore* t = Resolve()) World()->Goto(*t, seconds, andPlay);
  return *this;
}

bool TweenRef::IsActive() const {
  return Resolve() != nullptr;
}
bool TweenRef::IsPlaying() const {
  const TweenCore* t = Resolve();
  return t != nullptr && World()->IsPlaying(*t);
}
bool TweenRef::IsComplete() const {
  const TweenCore* t = Resolve();
  return t != nullptr && t->complete;
}
bool TweenRef::IsBackwards() const {
  const TweenCore* t = Resolve();
  return t != nullptr && t->backwards;
}
// The delay is not counted. With a duration of 2, three loops done and 0.5 into the fourth, this
// gives 6.5 with loops and 0.5 without.
float TweenRef::Elapsed(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (t == nullptr) return 0;
  return static_cast<float>(includeLoops ? t->Position() : t->loopPos);
}
// Gives infinity for an endless tween when loops are included. The delay is left out here too.
float TweenRef::Duration(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (t == nullptr) return 0;
  return static_cast<float>(includeLoops ? t->Total() : t->duration);
}
int TweenRef::CompletedLoops() const {
  const TweenCore* t = Resolve();
  // The count is 64-bit, so it is capped at INT32_MAX before the narrowing cast.
  return t != nullptr ? static_cast<int>(std::min<int64_t>(t->completedLoops, INT32_MAX)) : 0;
}

}  // namespace engine
