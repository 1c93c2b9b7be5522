#pragma once
// Inside the tweens (not for use outside engine/time): the state every tween kind shares, a
// sequence's timeline, and the small helpers the kinds, the world and the handles have in common.
// How that state moves is told at the top of TweenWorld.cpp and TweenSequence.cpp.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/BlockPool.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"

namespace engine::detail {

constexpr double kEps = 1e-6;
constexpr int kMaxWraps = 100;
constexpr uint32_t kNoIndex = UINT32_MAX;

// Lerp that lands exactly on `b` at t = 1 (a + (b - a) alone may miss it by rounding).
inline float LerpExact(float a, float b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}
inline Vec3 LerpExact(Vec3 a, Vec3 b, float t) {
  return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

/// `seconds` when it is a finite non-negative number; otherwise logs and gives 0.
inline double Sanitize(float seconds, const char* what, const char* field) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  LogError(std::string(what) + ": invalid " + field + " " + std::to_string(seconds) + ", using 0");
  return 0;
}

enum class Kind : uint8_t { Node, Float, Path, Shake, Sequence };
enum class Reach : uint8_t { None, End, Start };

struct SequenceCore;

/// What every tween kind shares: its settings, its callbacks and its playhead. A kind adds its target
/// and values and says how to read (Capture) and write (Apply) them.
struct TweenCore {
  explicit TweenCore(Kind k) : kind(k) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  // Tweens are made all through play; their blocks are reused (the size is the kind's own).
  static void* operator new(std::size_t size) { return blockpool::Allocate(size); }
  static void operator delete(void* core, std::size_t size) noexcept { blockpool::Free(core, size); }

  /// Reads the start values from the (live) target.
  virtual void Capture() {}
  /// Writes the value at eased progress `eased` of loop `loop`.
  virtual void Apply(float /*eased*/, int64_t /*loop*/) {}
  /// Makes the tween run from its end value to the current one; false when the kind cannot.
  virtual bool MakeFrom(bool /*relative*/) { return false; }

  bool Infinite() const { return loops < 0 && duration > 0; }
  int64_t EffectiveLoops() const { return duration > 0 ? (loops < 0 ? 1 : loops) : 1; }
  bool LastLoop() const { return !Infinite() && completedLoops >= EffectiveLoops() - 1; }
  double Position() const { return static_cast<double>(completedLoops) * duration + loopPos; }
  double Total() const {
    return Infinite() ? std::numeric_limits<double>::infinity()
                      : duration * static_cast<double>(EffectiveLoops());
  }

  const Kind kind;
  LifeRef target;
  bool bound = false;
  uint32_t index = kNoIndex;
  SequenceCore* parent = nullptr;

  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool relative = false;
  bool fromApplied = false;
  bool hasId = false;
  int64_t id = 0;

  SmallFunction<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind, onKill;

  double delayElapsed = 0;
  int64_t completedLoops = 0;
  double loopPos = 0;
  bool delayDone = false;
  bool started = false;
  bool killed = false;
  bool playing = true;
  bool complete = false;
  bool backwards = false;
  bool lost = false;  // nested only: its target died, the sequence skips it
};

/// One item on a sequence's timeline: a tween or a callback.
struct Entry {
  double at = 0;     // where it was placed
  double begin = 0;  // where it starts playing (after a tween's delay)
  double end = 0;
  TweenCore* tween = nullptr;  // null: a callback
  SmallFunction<void()> callback;
  bool passed = false;  // callbacks: the playhead is past it
};

/// A sequence: a tween whose value is the playhead on its timeline of entries.
struct SequenceCore final : TweenCore {
  SequenceCore() : TweenCore(Kind::Sequence) { ease = Ease::Linear; }
  // Sorted by begin, then by insertion. From the block lists, like the sequence itself.
  std::vector<Entry, blockpool::Allocator<Entry>> entries;
  double content = 0;  // the playhead on the timeline
  double lastAppendAt = 0;
};

using Callback = SmallFunction<void()> TweenCore::*;

}  // namespace engine::detail
