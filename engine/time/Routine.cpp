// Each running routine has a slot (generation + index, like timers). A nested routine gets a slot of
// its own with the parent's owner; the parent waits in the Child state and is resumed directly when
// the child ends, in the same frame. A routine that throws (or whose WaitUntil predicate throws) is
// logged and ends, and so does every routine waiting on it. Slots are reclaimed outside the tick loop
// so routines may start and stop others freely. A predicate runs with its routine marked running and
// moved out of the frame, so a Stop from inside it (even of its own routine) is settled only after
// it returns.

#include "engine/time/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  clock = Clock::Scaled;
  until = runner->Now(Clock::Scaled) + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Seconds;
  clock = Clock::Realtime;
  until = runner->Now(Clock::Realtime) + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  const bool finished = runner->StartChild(slot, std::move(child));
  if (!finished) wait = WaitKind::Child;
  return ChildAwaiter{finished};
}

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

uint32_t RoutineRunner::Allocate(const Object* owner, const LifeRef* inherited, Routine::Handle handle) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  if (inherited != nullptr) {
    e.owner = *inherited;
    e.owned = !inherited->Empty();
  } else {
    e.owner = owner != nullptr ? owner->Life() : LifeRef();
    e.owned = owner != nullptr;
  }
  e.handle = handle;
  e.active = true;
  e.running = false;
  e.parent = kNone;
  e.child = kNone;
  e.suspendFrame = frame_;
  handle.promise().runner = this;
  handle.promise().slot = index;
  order_.push_back(index);
  return index;
}

RoutineId RoutineRunner::Start(const Object* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  Batch batch(*this);
  const uint32_t index = Allocate(owner, nullptr, h);
  const RoutineId id{index, entries_[index].generation};
  Resume(index);
  return id;
}

bool RoutineRunner::StartChild(uint32_t parent, Routine child) {
  Routine::Handle h = child.Release();
  if (!h) return true;
  const LifeRef owner = entries_[parent].owner;
  const uint32_t index = Allocate(nullptr, &owner, h);
  entries_[index].parent = parent;
  entries_[parent].child = index;
  const uint32_t generation = entries_[index].generation;
  Resume(index);
  // The child ended at once when its slot was released or reused.
  const bool ended = entries_[index].generation != generation || !entries_[index].active;
  if (ended) entries_[parent].child = kNone;
  return ended;
}

bool RoutineRunner::Resume(uint32_t index) {
  {
    Entry& e = entries_[index];
    e.running = true;
    e.handle.promise().wait = Routine::WaitKind::None;
    e.handle.promise().predicate = nullptr;
  }
  entries_[index].handle.resume();  // may start, stop or finish other routines
  Entry& e = entries_[index];
  e.running = false;
  e.suspendFrame = frame_;
  const bool failed = e.handle.promise().exception != nullptr;
  if (e.handle.done() || !e.active || failed) {
    Finish(index, failed);
    return true;
  }
  return false;
}

void RoutineRunner::Finish(uint32_t index, bool failed) {
  Entry& e = entries_[index];
  if (failed) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(e.handle.promise().exception);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
    LogError("routine ended by an exception: " + what);
  }
  const uint32_t parent = e.parent;
  const uint32_t child = e.child;
  const bool wasActive = e.active;
  e.active = false;
  e.handle.destroy();
  e.handle = {};
  e.owner = LifeRef();
  e.parent = kNone;
  e.child = kNone;
  if (child != kNone && entries_[child].active) {
    entries_[child].parent = kNone;
    Stop({child, entries_[child].generation});
  }
  if (parent != kNone && entries_[parent].active && entries_[parent].child == index) {
    entries_[parent].child = kNone;
    Entry& p = entries_[parent];
    if (failed) {
      Stop({parent, p.generation});
    } else if (!wasActive) {
      p.handle.promise().wait = Routine::WaitKind::Frame;  // a stopped child lets its parent go on
    } else if (!p.running && (!p.owned || p.owner.Alive())) {
      Resume(parent);
    }
  }
}

void RoutineRunner::Free(uint32_t index) {
  Entry& e = entries_[index];
  ++e.generation;
  free_.push_back(index);
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return id.index < entries_.size() && entries_[id.index].generation == id.generation &&
         entries_[id.index].active;
}

size_t RoutineRunner::RunningCount() const {
  size_t n = 0;
  for (uint32_t index : order_) n += entries_[index].active ? 1 : 0;
  return n;
}

bool RoutineRunner::Stop(RoutineId id) {
  if (!IsRunning(id)) return false;
  Batch batch(*this);
  Entry& e = entries_[id.index];
  e.active = false;
  if (!e.running) Finish(id.index, false);  // a running routine is settled when it suspends
  return true;
}

void RoutineRunner::StopAll(const Object* owner) {
  if (owner == nullptr) return;
  const LifeToken* token = owner->Token();
  Batch batch(*this);
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t index = order_[i];
    Entry& e = entries_[index];
    if (e.active && e.owned && e.owner.token() == token) Stop({index, e.generation});
  }
}

void RoutineRunner::BeginFrame(uint64_t frame, double scaledNow, double realNow) {
  frame_ = frame;
  scaledNow_ = scaledNow;
  realNow_ = realNow;
}

bool RoutineRunner::Ready(uint32_t index) {
  Routine::promise_type& p = entries_[index].handle.promise();
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Frame:
      return true;
    case Routine::WaitKind::Seconds:
      return Now(p.clock) >= p.until;
    case Routine::WaitKind::Until:
      return Poll(index);
    case Routine::WaitKind::Child:
      return false;
  }
  return false;
}

bool RoutineRunner::Poll(uint32_t index) {
  Routine::promise_type& p = entries_[index].handle.promise();  // the frame outlives the call
  if (!p.predicate) return true;
  std::function<bool()> predicate = std::move(p.predicate);
  p.predicate = nullptr;
  entries_[index].running = true;
  bool ready = false;
  try {
    ready = predicate();
  } catch (...) {
    p.exception = std::current_exception();
  }
  // `entries_` may have grown during the call; index again.
  Entry& e = entries_[index];
  e.running = false;
  const bool failed = p.exception != nullptr;
  if (failed || !e.active) {
    Finish(index, failed);
    return false;
  }
  if (!ready) p.predicate = std::move(predicate);
  return ready;
}

void RoutineRunner::Tick() {
  Batch batch(*this);
  const size_t count = order_.size();  // routines started during the tick wait for the next one
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = order_[i];
    Entry& e = entries_[index];
    if (!e.active || e.running || e.suspendFrame >= frame_) continue;
    if (e.owned && !e.owner.Alive()) {
      e.parent = kNone;  // its parent shares the owner and is dropped too
      Stop({index, e.generation});
      continue;
    }
    if (Ready(index)) Resume(index);
  }
}

void RoutineRunner::Compact() {
  size_t kept = 0;
  for (uint32_t index : order_) {
    if (entries_[index].active) {
      order_[kept++] = index;
    } else {
      Free(index);
    }
  }
  order_.resize(kept);
}

}  // namespace engine
