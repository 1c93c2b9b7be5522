// The tween world: storage, the frame, controls and kills.
//
// Storage. Tweens live in a slot array addressed by index + generation; a handle resolves only
// while its generation matches and the tween is not killed. Killing only marks; the slot is freed
// (callbacks and captures destroyed, generation bumped) when the outermost manager call returns, so
// callbacks may create, kill or complete anything, their own tween included, and destroy nodes.
//
// Frames. Tick steps, in creation order, the tweens that existed when it began: a tween created
// during a frame takes its first step in the next tween phase. Before every step, and after every
// callback, the target is checked through its LifeRef; a dead target kills the tween without
// running any callback (OnKill included).
//
// How a step moves a tween is told at the top of TweenStep.cpp; sequences at the top of
// TweenSequence.cpp.

#include "engine/time/TweenWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {

constexpr uint32_t kSeveralWorlds = UINT32_MAX;

}  // namespace

TweenWorld::TweenWorld(TweenManager& manager) : manager_(manager) {
  static uint32_t made = 0;
  id_ = ++made;
  if (id_ == kSeveralWorlds) id_ = made = 1;
}

void TweenWorld::MarkTarget(const LifeToken& token) const {
  if (token.tweenWorld == 0) {
    token.tweenWorld = id_;
  } else if (token.tweenWorld != id_) {
    token.tweenWorld = kSeveralWorlds;
  }
}

TweenWorld::~TweenWorld() {
  shuttingDown_ = true;
  for (Slot& s : slots_) std::unique_ptr<TweenCore> gone = std::move(s.core);
}

TweenCore* TweenWorld::Lookup(uint32_t index, uint32_t generation) const {
  if (shuttingDown_ || index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  if (s.generation != generation || !s.core || s.core->killed) return nullptr;
  return s.core.get();
}

void TweenWorld::Tick(float dt, float unscaledDt) {
  Busy busy(*this);
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
  const size_t count = active_.size();  // tweens added by callbacks wait for the next tick
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = slots_[active_[i]].core.get();
    if (t == nullptr || t->killed || t->parent != nullptr) continue;
    Step(*t, t->ignoreTimeScale ? unscaledDt : dt);
  }
}

// ---- controls ----

bool TweenWorld::Controllable(TweenCore& t, const char* what) {
  if (t.parent == nullptr) return true;
  LogWarning(std::string("Tween.") + what + ": ignored on a tween inside a sequence");
  return false;
}

void TweenWorld::Kill(TweenCore& t, bool complete) {
  if (!Controllable(t, "Kill")) return;
  Busy busy(*this);
  if (complete && !t.complete) Complete(t);
  if (!t.killed) KillNow(t, !TargetOk(t));
}

void TweenWorld::Complete(TweenCore& t) {
  if (!Controllable(t, "Complete")) return;
  Busy busy(*this);
  if (!Usable(t) || t.complete) return;
  if (!t.started && !StartTween(t, true)) return;
  if (t.Infinite()) t.loops = static_cast<int>(std::min<int64_t>(t.completedLoops + 1, INT32_MAX));
  t.backwards = false;
  Reach reach;
  if (!Advance(t, t.Total() - t.Position(), true, true, reach)) return;
  if (reach == Reach::End) Finish(t);
}

void TweenWorld::Goto(TweenCore& t, float seconds, bool andPlay) {
  if (!Controllable(t, "Goto")) return;
  Busy busy(*this);
  if (!Usable(t)) return;
  if (!t.started && !StartTween(t, true)) return;
  const double target =
      std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, t.Total());
  const double now = t.Position();
  if (t.complete && target >= now) return;
  const bool forward = target >= now;
  Reach reach;
  if (!Advance(t, std::abs(target - now), forward, true, reach)) return;
  t.playing = andPlay;
  if (reach == Reach::End) Finish(t);
}

void TweenWorld::Restart(TweenCore& t, bool includeDelay) {
  if (!Controllable(t, "Restart")) return;
  Busy busy(*this);
  if (!Usable(t)) return;
  if (t.started && !JumpToStart(t)) return;
  t.complete = false;
  t.backwards = false;
  t.playing = true;
  t.delayElapsed = 0;
  t.delayDone = !includeDelay || t.delay <= 0;
}

void TweenWorld::Rewind(TweenCore& t) {
  if (!Controllable(t, "Rewind")) return;
  Busy busy(*this);
  if (!Usable(t)) return;
  const bool moved = t.started && (t.Position() > 0 || t.complete);
  if (t.started && !JumpToStart(t)) return;
  t.complete = false;
  t.backwards = false;
  t.playing = false;
  t.delayElapsed = 0;
  t.delayDone = t.delay <= 0;
  if (moved) Fire(t, &TweenCore::onRewind);
}

void TweenWorld::SetPlaying(TweenCore& t, bool playing, int direction /* -1 back, 0 keep, 1 forward */) {
  if (!Controllable(t, playing ? "Play" : "Pause")) return;
  if (!playing) {
    t.playing = false;
    return;
  }
  if (direction < 0) {
    t.backwards = true;
    t.complete = false;
    t.playing = true;
    return;
  }
  if (direction > 0) t.backwards = false;
  // Already sitting at the end: nothing left to play forwards.
  if (!t.backwards && t.started && !t.Infinite() && t.Position() >= t.Total() - kEps) t.complete = true;
  if (!t.complete) t.playing = true;
}

int TweenWorld::KillMatching(const LifeToken* token, const int64_t* id, bool complete) {
  if (token != nullptr) {
    // A target never tweened here (most nodes a pool takes back) needs no walk. Every tween of it
    // in the walk below that Kill reaches is killed, so it counts as untweened again until a new
    // one (a completion callback's, say) marks it.
    if (token->tweenWorld != id_ && token->tweenWorld != kSeveralWorlds) return 0;
    if (id == nullptr && token->tweenWorld == id_) token->tweenWorld = 0;
  }
  Busy busy(*this);
  int killed = 0;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = slots_[active_[i]].core.get();
    if (t == nullptr || t->killed || t->parent != nullptr) continue;
    if (token != nullptr && (!t->bound || t->target.token() != token)) continue;
    if (id != nullptr && (!t->hasId || t->id != *id)) continue;
    Kill(*t, complete);
    ++killed;
  }
  return killed;
}

bool TweenWorld::IsTweening(const LifeToken* token) const {
  for (uint32_t index : active_) {
    const TweenCore* t = slots_[index].core.get();
    if (t != nullptr && !t->killed && t->parent == nullptr && t->bound && t->target.token() == token &&
        t->target.Alive())
      return true;
  }
  return false;
}

size_t TweenWorld::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : active_) {
    const TweenCore* t = slots_[index].core.get();
    n += (t != nullptr && !t->killed && t->parent == nullptr) ? 1 : 0;
  }
  return n;
}

bool TweenWorld::IsPlaying(const TweenCore& t) const {
  const TweenCore& root = Root(t);
  return root.playing && !root.complete;
}

// ---- liveness and callbacks ----

// A top-level tween whose target died is killed silently; a nested one is marked lost and skipped by
// its sequence from then on.
bool TweenWorld::Lose(TweenCore& t) {
  if (t.parent != nullptr) {
    t.lost = true;
  } else {
    KillNow(t, true);
  }
  return false;
}

void TweenWorld::Invoke(SmallFunction<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string("tween callback threw: ") + e.what());
  } catch (...) {
    LogError("tween callback threw an unknown exception");
  }
}

void TweenWorld::Call(SmallFunction<void()>& slot) {
  if (!slot) return;
  // Moved out while it runs, so the callback may replace itself or kill its tween safely.
  SmallFunction<void()> fn = std::move(slot);
  slot = nullptr;
  Invoke(fn);
  if (!slot) slot = std::move(fn);
}

bool TweenWorld::Fire(TweenCore& t, Callback which) {
  if (!Usable(t)) return false;
  Call(t.*which);
  return Usable(t);
}

// ---- kills and reclaiming ----

void TweenWorld::KillNow(TweenCore& t, bool silent) {
  if (t.killed) return;
  t.killed = true;
  t.playing = false;
  dead_.push_back(t.index);
  if (t.kind == Kind::Sequence) {
    for (Entry& e : static_cast<SequenceCore&>(t).entries)
      if (e.tween != nullptr) KillNested(*e.tween, silent);
  }
  if (!silent && TargetOk(t)) Call(t.onKill);
}

void TweenWorld::KillNested(TweenCore& t, bool silent) {
  t.killed = true;
  dead_.push_back(t.index);
  if (t.kind == Kind::Sequence) {
    for (Entry& e : static_cast<SequenceCore&>(t).entries)
      if (e.tween != nullptr) KillNested(*e.tween, silent);
  }
  if (!silent && !t.lost && TargetOk(t)) Call(t.onKill);
}

void TweenWorld::Reclaim() {
  if (dead_.empty()) return;
  ++depth_;
  while (!dead_.empty()) {
    size_t kept = 0;
    for (uint32_t index : active_) {
      const TweenCore* t = slots_[index].core.get();
      if (t != nullptr && !t->killed && t->parent == nullptr) active_[kept++] = index;
    }
    active_.resize(kept);
    reclaim_.swap(dead_);
    for (uint32_t index : reclaim_) {
      Slot& s = slots_[index];
      std::unique_ptr<TweenCore> gone = std::move(s.core);
      ++s.generation;
      free_.push_back(index);
      gone.reset();  // may run destructors of captured state that call back into the manager
    }
    reclaim_.clear();
  }
  --depth_;
}

TweenWorld* CurrentWorld(const char* what) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    LogError(std::string(what) + ": no engine");
    return nullptr;
  }
  return TweenWorld::Of(engine->tweens());
}

}  // namespace engine::detail
