#pragma once
// Timers bound to an owner. A timer whose owner has died is dropped without running.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"

namespace engine {

/// Which clock a timer or wait counts on: game time (scaled by Time.timeScale) or real time.
enum class Clock { Scaled, Realtime };

/// Generation + index: a stale id (its timer already done or cancelled) is a safe no-op.
struct TimerId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool IsSet() const { return index != UINT32_MAX; }
  friend bool operator==(TimerId, TimerId) = default;
};

class Scheduler {
 public:
  Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `fn` once, `seconds` after now on `clock`. `owner` may be null (the engine's lifetime).
  TimerId After(const Object* owner, double seconds, SmallFunction<void()> fn, Clock clock = Clock::Scaled);
  /// Runs `fn` every `seconds` (at most once per frame, keeping its phase) until cancelled.
  TimerId Every(const Object* owner, double seconds, SmallFunction<void()> fn, Clock clock = Clock::Scaled);
  /// Runs `fn` once in the next frame.
  TimerId NextFrame(const Object* owner, SmallFunction<void()> fn);

  /// False when the id is stale. Safe inside callbacks, including the timer's own.
  bool Cancel(TimerId id);
  /// Cancels every timer of `owner`; safe anywhere, including inside timer callbacks and routines.
  void CancelAll(const Object* owner);
  bool IsPending(TimerId id) const;
  size_t PendingCount() const;

  /// Sets the clocks for a new frame. Timers created from here on fire in a later frame at the earliest.
  void BeginFrame(uint64_t frame, double scaledNow, double realNow);
  /// Fires what is due. Timers created by a callback never fire in the same call.
  void Tick();

 private:
  enum class Kind : uint8_t { Once, Repeat, Frame };
  struct Timer {
    LifeRef owner;
    bool owned = false;
    bool active = false;
    Kind kind = Kind::Once;
    Clock clock = Clock::Scaled;
    uint32_t generation = 0;
    double due = 0;
    double interval = 0;
    uint64_t frame = 0;  // created in this frame (Frame kind fires in a later one)
    uint64_t sequence = 0;
    SmallFunction<void()> fn;
  };
  struct Due {
    uint32_t index;
    double due;
    uint64_t sequence;
  };

  TimerId Add(const Object* owner, Kind kind, Clock clock, double delay, SmallFunction<void()> fn);
  double Now(Clock clock) const { return clock == Clock::Scaled ? scaledNow_ : realNow_; }
  void Free(uint32_t index);
  void Reclaim();

  std::vector<Timer> timers_;
  std::vector<uint32_t> order_;                 // live timer indices in creation order
  std::vector<SmallFunction<void()>> dropped_;  // CancelAll's list of cancelled callbacks, kept for reuse
  std::vector<uint32_t> free_;
  std::vector<Due> scratch_;
  double scaledNow_ = 0;
  double realNow_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextSequence_ = 0;
  uint32_t id_;  // marks the owners' tokens (LifeToken::scheduler)
  bool ticking_ = false;
};

}  // namespace engine
