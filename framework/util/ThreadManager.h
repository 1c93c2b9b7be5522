#pragma once
// The one place where another thread hands work to the main thread. Any thread may call
// runOnMainThread; the main thread runs the queued actions in order, at most one per frame. Take
// the pointer from Instance() on the main thread and pass it to the worker: the instance lookup
// itself is main-thread only, and the manager must outlive the worker's calls. Each action names its
// owner by a LifeRef taken on the main thread (`owner->Life()`, handed to the worker, which may copy
// it): an action whose owner has died by its turn is dropped unrun and the next one is served.

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Object.h"
#include "framework/singletons/SingletonGetMono.h"

namespace candrel {

class ThreadManager : public SingletonGetMono<ThreadManager> {
  ENGINE_COMPONENT(ThreadManager)
 public:
  ThreadManager() = default;
  ThreadManager(const ThreadManager& other);

  /// On the main thread: runs `action` now if `owner` lives. On any other thread: queues it for the
  /// main thread. An empty `owner` is refused (logged on the main thread).
  void runOnMainThread(engine::LifeRef owner, std::function<void()> action);
  /// Actions waiting for the main thread.
  size_t PendingCount() const;

  /// The thread that woke the manager; set before any worker can reach it.
  std::thread::id mainThreadId;

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  struct Work {
    engine::LifeRef owner;
    std::function<void()> action;
  };
  /// Runs `work` when its owner lives; false when it was dropped.
  static bool Run(Work& work);

  mutable std::mutex mutex_;
  std::deque<Work> mMainQueue;
};

}  // namespace candrel
