#pragma once
// Routines are C++20 coroutines run by the engine, one step per frame at most:
//
//   engine::Routine Blink(Node* n) {
//     co_await engine::WaitForSeconds(0.5);
//     n->SetActive(false);
//     co_await engine::NextFrame();
//     co_await Fade(n);               // a nested routine: resumes when it ends
//   }
//   engine.routines().Start(owner, Blink(node));
//
// Starting runs the routine at once up to its first wait. A routine never resumes in the frame it
// suspended. It is bound to an owner and dropped, without resuming, once the owner dies. A coroutine
// lambda must not capture: its captures die with the lambda object; pass what it needs as arguments.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/BlockPool.h"
#include "engine/time/Scheduler.h"

namespace engine {

class RoutineRunner;

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
};
struct NextFrame {};
/// Resumes once `predicate` returns true, asked once per frame. The predicate may stop routines, its
/// own included; one that throws ends its routine (logged).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

struct RoutineId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool IsSet() const { return index != UINT32_MAX; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : uint8_t { None, Frame, Seconds, Until, Child };

  struct promise_type {
    RoutineRunner* runner = nullptr;
    uint32_t slot = UINT32_MAX;
    WaitKind wait = WaitKind::None;
    Clock clock = Clock::Scaled;
    double until = 0;
    std::function<bool()> predicate;
    std::exception_ptr exception;

    // Frames come from the engine's block lists: a routine started every move costs no heap call.
    static void* operator new(std::size_t size) { return blockpool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { blockpool::Free(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    struct ChildAwaiter {
      bool finished;
      bool await_ready() const noexcept { return finished; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }

  Handle handle_;
};

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Runs `routine` now up to its first wait. `owner` may be null (the engine's lifetime). The id
  /// is already stale when the routine finished without waiting.
  RoutineId Start(const Object* owner, Routine routine);
  /// Stops a routine (and the routine it is waiting on); safe from inside the routine itself.
  bool Stop(RoutineId id);
  void StopAll(const Object* owner);
  bool IsRunning(RoutineId id) const;
  size_t RunningCount() const;

  void BeginFrame(uint64_t frame, double scaledNow, double realNow);
  /// Resumes every routine whose wait is over.
  void Tick();

  double Now(Clock clock) const { return clock == Clock::Scaled ? scaledNow_ : realNow_; }

 private:
  friend struct Routine::promise_type;
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Entry {
    Routine::Handle handle;
    LifeRef owner;
    bool owned = false;
    bool active = false;
    bool running = false;
    uint32_t generation = 0;
    uint32_t parent = kNone;  // routine waiting on this one
    uint32_t child = kNone;   // routine this one waits on
    uint64_t suspendFrame = 0;
  };

  uint32_t Allocate(const Object* owner, const LifeRef* inherited, Routine::Handle handle);
  /// Resumes a slot and settles it afterwards; returns true when the routine has ended.
  bool Resume(uint32_t index);
  void Finish(uint32_t index, bool failed);
  void Free(uint32_t index);
  /// Starts `child` for the routine in `parent`; true when the child already finished.
  bool StartChild(uint32_t parent, Routine child);
  /// Whether the routine in `index` may resume; a predicate that stops or fails it ends it here.
  bool Ready(uint32_t index);
  bool Poll(uint32_t index);
  /// Frees the slots of ended routines; only outside every loop over `order_`.
  void Compact();

  // Slots are reclaimed when the outermost public call returns.
  struct Batch {
    explicit Batch(RoutineRunner& r) : runner(r) { ++runner.depth_; }
    ~Batch() {
      if (--runner.depth_ == 0) runner.Compact();
    }
    RoutineRunner& runner;
  };

  std::vector<Entry> entries_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> free_;
  double scaledNow_ = 0;
  double realNow_ = 0;
  uint64_t frame_ = 0;
  int depth_ = 0;
};

}  // namespace engine
