// Timers live in a slot array addressed by generation + index, so a cancel through a stale id is a
// harmless no-op. A tick first collects the timers that are due among those that existed when it
// began, orders them by due time (creation order breaks ties), then fires them one by one,
// re-checking each right before it runs: an earlier callback may have cancelled it or killed its
// owner. Slots are reclaimed after the loop, so callbacks may add and cancel freely; a cancel outside
// a tick reclaims at once, after its own walk over the list. A repeating timer fires at most once per
// tick and keeps its phase, skipping the beats a long frame swallowed. A callback that throws is
// logged and its timer ends; the tick goes on with the next one.

#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t kSeveralSchedulers = UINT32_MAX;

}  // namespace

Scheduler::Scheduler() {
  static uint32_t made = 0;
  id_ = ++made;
  if (id_ == kSeveralSchedulers) id_ = made = 1;
}

TimerId Scheduler::Add(const Object* owner, Kind kind, Clock clock, double delay, SmallFunction<void()> fn) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(timers_.size());
    timers_.emplace_back();
  }
  Timer& t = timers_[index];
  t.owner = owner != nullptr ? owner->Life() : LifeRef();
  t.owned = owner != nullptr;
  if (owner != nullptr) {
    uint32_t& mark = owner->Token()->scheduler;
    if (mark == 0) {
      mark = id_;
    } else if (mark != id_) {
      mark = kSeveralSchedulers;
    }
  }
  t.active = true;
  t.kind = kind;
  t.clock = clock;
  t.interval = std::max(0.0, delay);
  t.due = Now(clock) + t.interval;
  t.frame = frame_;
  t.sequence = nextSequence_++;
  t.fn = std::move(fn);
  order_.push_back(index);
  return {index, t.generation};
}

TimerId Scheduler::After(const Object* owner, double seconds, SmallFunction<void()> fn, Clock clock) {
  return Add(owner, Kind::Once, clock, seconds, std::move(fn));
}

TimerId Scheduler::Every(const Object* owner, double seconds, SmallFunction<void()> fn, Clock clock) {
  return Add(owner, Kind::Repeat, clock, seconds, std::move(fn));
}

TimerId Scheduler::NextFrame(const Object* owner, SmallFunction<void()> fn) {
  return Add(owner, Kind::Frame, Clock::Scaled, 0, std::move(fn));
}

bool Scheduler::IsPending(TimerId id) const {
  return id.index < timers_.size() && timers_[id.index].generation == id.generation &&
         timers_[id.index].active;
}

bool Scheduler::Cancel(TimerId id) {
  if (!IsPending(id)) return false;
  Timer& t = timers_[id.index];
  t.active = false;
  t.fn = nullptr;  // safe even while it runs: the running callback was moved out first
  t.owner = LifeRef();
  if (!ticking_) {
    order_.erase(std::find(order_.begin(), order_.end(), id.index));
    Free(id.index);
  }
  return true;
}

void Scheduler::CancelAll(const Object* owner) {
  if (owner == nullptr) return;
  const LifeToken* token = owner->Token();
  // Most owners asked (pooled tiles and effects on every move) have no timer here: no walk for them.
  if (token->scheduler != id_ && token->scheduler != kSeveralSchedulers) return;
  // Marks first, frees after: the callbacks' captures die only once the walk is over, so their
  // destructors may cancel too (such a nested call finds the kept list taken and uses a new one).
  // None will be left here; a timer added from here on (by a capture's destructor) marks it again.
  if (token->scheduler == id_) token->scheduler = 0;
  std::vector<SmallFunction<void()>> dropped = std::move(dropped_);
  dropped.clear();
  for (uint32_t index : order_) {
    Timer& t = timers_[index];
    if (!t.active || !t.owned || t.owner.token() != token) continue;
    t.active = false;
    t.owner = LifeRef();
    dropped.push_back(std::move(t.fn));
    t.fn = nullptr;
  }
  if (!dropped.empty() && !ticking_) Reclaim();
  dropped.clear();
  if (dropped_.capacity() < dropped.capacity()) dropped_ = std::move(dropped);
}

size_t Scheduler::PendingCount() const {
  size_t n = 0;
  for (uint32_t index : order_) n += timers_[index].active ? 1 : 0;
  return n;
}

void Scheduler::Free(uint32_t index) {
  Timer& t = timers_[index];
  t.active = false;
  t.fn = nullptr;
  t.owner = LifeRef();
  ++t.generation;
  free_.push_back(index);
}

void Scheduler::BeginFrame(uint64_t frame, double scaledNow, double realNow) {
  frame_ = frame;
  scaledNow_ = scaledNow;
  realNow_ = realNow;
}

void Scheduler::Tick() {
  const uint64_t frame = frame_;
  ticking_ = true;

  scratch_.clear();
  for (uint32_t index : order_) {
    const Timer& t = timers_[index];
    if (!t.active) continue;
    const bool due = t.kind == Kind::Frame ? t.frame < frame : t.frame < frame && t.due <= Now(t.clock);
    if (due) scratch_.push_back({index, t.kind == Kind::Frame ? -INFINITY : t.due, t.sequence});
  }
  std::sort(scratch_.begin(), scratch_.end(), [](const Due& a, const Due& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });

  for (size_t i = 0; i < scratch_.size(); ++i) {
    const uint32_t index = scratch_[i].index;
    if (!timers_[index].active || timers_[index].sequence != scratch_[i].sequence) continue;
    if (timers_[index].owned && !timers_[index].owner.Alive()) {
      timers_[index].active = false;
      timers_[index].fn = nullptr;
      continue;
    }
    SmallFunction<void()> fn = std::move(timers_[index].fn);
    const bool repeat = timers_[index].kind == Kind::Repeat;
    if (!repeat) timers_[index].active = false;
    bool threw = false;
    try {
      fn();
    } catch (...) {
      LogCurrentException("timer callback");
      threw = true;
    }
    // `timers_` may have grown during the call; index again.
    Timer& t = timers_[index];
    if (threw && t.sequence == scratch_[i].sequence) {
      t.active = false;
      t.owner = LifeRef();
    } else if (repeat && t.active && t.sequence == scratch_[i].sequence) {
      t.fn = std::move(fn);
      if (t.interval <= 0) {
        t.due = Now(t.clock);
        t.frame = frame;  // a zero interval fires once per frame
      } else {
        const double now = Now(t.clock);
        t.due += t.interval;
        if (t.due <= now) t.due += std::ceil((now - t.due) / t.interval + 1e-9) * t.interval;
      }
    }
  }

  ticking_ = false;
  Reclaim();
}

// Frees the slots of finished timers, keeping creation order; never during a walk over `order_`.
void Scheduler::Reclaim() {
  size_t kept = 0;
  for (uint32_t index : order_) {
    if (timers_[index].active) {
      order_[kept++] = index;
    } else {
      Free(index);
    }
  }
  order_.resize(kept);
}

}  // namespace engine
