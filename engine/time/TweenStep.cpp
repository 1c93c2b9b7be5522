// The playhead: how one step moves a tween and writes its value.
//
// Step versus apply. A step moves the playhead (loop index + position in the loop) by the frame's
// dt on the tween's clock (scaled, or real with SetUpdate(true)); apply evaluates the tween at the
// playhead: the loop's fraction, mirrored on odd Yoyo loops (the loop played backwards in time, so
// the ease runs backwards too), eased, then written to the target. The delay is counted first and
// only forwards. On the first step after the delay the tween starts: its start values are captured
// (so chained tweens start where the previous one ended) and OnStart runs. Time left over at a loop
// end carries into the next loop, and a frame that spans several loops visits each loop end (past
// 100 of them in one frame it jumps over the rest); the last loop end writes the exact end value.
// Then, in this order: OnUpdate, OnComplete, and, with autoKill (the default), the kill and OnKill.
// OnStepComplete runs at each loop end before the last. A zero-duration tween completes on its
// first step. Positions within 1e-6 s of a loop end or of a sequence item count as reached, so sums
// of float frame steps land on them.
//
// Backwards. PlayBackwards plays from the playhead towards 0; on reaching 0 the tween pauses and
// OnRewind runs (not OnComplete). A tween that never started, or that is already at 0, rewinds on
// its next step. PlayForward plays on towards the end. With SetAutoKill(false) a completed tween
// stays alive, paused at its end, until killed or until its target dies.
//
// Steady state. Stepping allocates nothing: nodes are written directly, paths and shakes keep
// their points in vectors sized at creation, and the frame loop reuses its vectors.

#include <algorithm>
#include <cmath>

#include "engine/time/TweenWorld.h"

namespace engine::detail {

bool TweenWorld::StartTween(TweenCore& t, bool fire) {
  t.started = true;
  t.delayDone = true;
  t.Capture();
  return fire ? Fire(t, &TweenCore::onStart) : Usable(t);
}

void TweenWorld::Finish(TweenCore& t) {
  t.playing = false;
  if (!Fire(t, &TweenCore::onComplete)) return;
  if (t.autoKill) KillNow(t, false);
}

void TweenWorld::Step(TweenCore& t, float dt) {
  if (!Usable(t) || !t.playing) return;
  Reach reach;
  if (!t.backwards) {
    double amount = dt;
    if (!t.delayDone) {
      t.delayElapsed += amount;
      if (t.delayElapsed + kEps < t.delay) return;
      amount = std::max(0.0, t.delayElapsed - t.delay);
      t.delayDone = true;
    }
    if (!t.started && !StartTween(t, true)) return;
    if (!Advance(t, amount, true, true, reach)) return;
    if (reach == Reach::End) Finish(t);
    return;
  }
  if (!t.started) {
    t.playing = false;
    Fire(t, &TweenCore::onRewind);
    return;
  }
  if (!Advance(t, dt, false, true, reach)) return;
  if (reach == Reach::Start) {
    t.playing = false;
    Fire(t, &TweenCore::onRewind);
  }
}

// Writes the value at the playhead. False when `t` can go no further.
bool TweenWorld::ApplyAt(TweenCore& t, bool forward, bool fire) {
  if (!Usable(t)) return false;
  double u = t.duration > 0 ? t.loopPos / t.duration : (forward ? 1.0 : 0.0);
  const bool mirrored = t.loopType == LoopType::Yoyo && (t.completedLoops % 2) == 1;
  if (mirrored) u = 1 - u;
  if (t.kind == Kind::Sequence) {
    double content = u * t.duration;
    if (t.ease != Ease::Linear)
      content = std::clamp(
          static_cast<double>(Evaluate(t.ease, static_cast<float>(u), t.overshoot, t.period)) * t.duration,
          0.0, t.duration);
    return MoveContent(static_cast<SequenceCore&>(t), content, forward != mirrored, fire);
  }
  t.Apply(Evaluate(t.ease, static_cast<float>(u), t.overshoot, t.period), t.completedLoops);
  return Usable(t);
}

// Moves the playhead `amount` seconds forwards or backwards, visiting every loop end on the way.
bool TweenWorld::Advance(TweenCore& t, double amount, bool forward, bool fire, Reach& reach) {
  reach = Reach::None;
  const double d = t.duration;
  double remaining = std::max(0.0, amount);
  const bool resetsContent = t.kind == Kind::Sequence && t.loopType != LoopType::Yoyo;
  if (forward) {
    for (int wraps = 0;; ++wraps) {
      if (t.loopPos >= d && !t.LastLoop()) {
        if (wraps >= kMaxWraps) SkipLoops(t, remaining, true);
        ++t.completedLoops;
        t.loopPos = 0;
        if (resetsContent && !MoveContent(static_cast<SequenceCore&>(t), 0, false, false)) return false;
      }
      const double space = d - t.loopPos;
      if (remaining + kEps < space) {
        t.loopPos += remaining;
        if (!ApplyAt(t, true, fire)) return false;
        break;
      }
      remaining = std::max(0.0, remaining - space);
      t.loopPos = d;
      if (!ApplyAt(t, true, fire)) return false;
      if (t.LastLoop()) {
        reach = Reach::End;
        t.complete = true;
        break;
      }
      if (fire && !Fire(t, &TweenCore::onStepComplete)) return false;
      if (remaining <= kEps) break;
    }
  } else {
    t.complete = false;
    for (int wraps = 0;; ++wraps) {
      if (t.loopPos <= 0 && t.completedLoops > 0) {
        if (wraps >= kMaxWraps) SkipLoops(t, remaining, false);
        --t.completedLoops;
        t.loopPos = d;
        if (resetsContent && !MoveContent(static_cast<SequenceCore&>(t), d, true, false)) return false;
      }
      if (remaining + kEps < t.loopPos) {
        t.loopPos -= remaining;
        if (!ApplyAt(t, false, fire)) return false;
        break;
      }
      remaining = std::max(0.0, remaining - t.loopPos);
      t.loopPos = 0;
      if (!ApplyAt(t, false, fire)) return false;
      if (t.completedLoops == 0) {
        reach = Reach::Start;
        break;
      }
      if (remaining <= kEps) break;
    }
  }
  if (fire && !Fire(t, &TweenCore::onUpdate)) return false;
  return true;
}

// A frame that spans more than kMaxWraps loops jumps over the whole loops in between (without their
// OnStepComplete), so that a tiny loop under a huge step costs no more than kMaxWraps visits. The
// loop count stays exact; the playhead lands where it would have.
void TweenWorld::SkipLoops(TweenCore& t, double& remaining, bool forward) {
  if (t.duration <= 0 || remaining <= 2 * t.duration) return;
  int64_t n = static_cast<int64_t>(std::min(remaining / t.duration, 1e15)) - 1;
  if (forward && !t.Infinite()) n = std::min<int64_t>(n, t.EffectiveLoops() - 2 - t.completedLoops);
  if (!forward) n = std::min<int64_t>(n, t.completedLoops - 1);
  if (n <= 0) return;
  t.completedLoops += forward ? n : -n;
  remaining -= static_cast<double>(n) * t.duration;
}

bool TweenWorld::JumpToStart(TweenCore& t) {
  t.completedLoops = 0;
  t.loopPos = 0;
  return ApplyAt(t, false, false);
}

}  // namespace engine::detail
