#pragma once
// The one place where another thread hands work to the main thread. Any thread may call
// runOnMainThread; the main thread runs the queued actions in order, at most one per frame. Take
// the pointer from Instance() on the main thread and pass it to the worker: the instance lookup
// itself is main-thread only, and the manager must outlive the worker's calls. Each action names its
// owner by a ticket taken on the main thread (`Ticket(*owner)`, a plain number the worker may copy
// freely, so no object's life count is ever touched off the main thread): an action whose owner has
// died by its turn is dropped unrun and the next one is served.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/Object.h"
#include "framework/singletons/SingletonGetMono.h"

namespace candrel {

class ThreadManager : public SingletonGetMono<ThreadManager> {
  ENGINE_COMPONENT(ThreadManager)
 public:
  ThreadManager() = default;
  ThreadManager(const ThreadManager& other);

  /// Names an owner of work handed back from other threads; 0 names nobody.
  using OwnerTicket = uint64_t;

  /// On the main thread: the ticket of `owner` (the same one while it lives).
  OwnerTicket Ticket(const engine::Object& owner);
  /// On the main thread: runs `action` now if the ticket's owner lives. On any other thread: queues it
  /// for the main thread. Ticket 0, or one this manager never gave, is refused (logged on the main
  /// thread).
  void runOnMainThread(OwnerTicket owner, std::function<void()> action);
  /// Actions waiting for the main thread.
  size_t PendingCount() const;

  /// The thread that woke the manager; set before any worker can reach it.
  std::thread::id mainThreadId;

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  struct Work {
    OwnerTicket owner = 0;
    std::function<void()> action;
  };
  /// Runs `work` when its owner lives; false when it was dropped.
  bool Run(Work& work);

  mutable std::mutex mutex_;
  std::deque<Work> mMainQueue;
  // Main thread only: the owners behind the tickets, and the ticket of each owner.
  std::unordered_map<OwnerTicket, engine::LifeRef> owners_;
  std::unordered_map<const engine::Object*, OwnerTicket> tickets_;
  OwnerTicket nextTicket_ = 1;
  size_t purgeAt_ = 64;
};

}  // namespace candrel
