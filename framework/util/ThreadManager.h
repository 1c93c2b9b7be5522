#pragma once
// The one place where another thread hands work to the main thread. Any thread may call
// runOnMainThread; the main thread runs the queued actions in order, at most one per frame. Take
// the pointer from Instance() on the main thread and pass it to the worker: the instance lookup
// itself is main-thread only, and the manager must outlive the worker's calls. Each action names its
// owner by a ticket taken on the main thread (`Ticket(*owner)`, a plain number the worker may copy
// freely, so no object's life count is ever touched off the main thread): an action whose owner has
// died by its turn is dropped unrun and the next one is served.
// A thread that may outlive the manager (an outside service's) posts through a Poster instead: it
// shares the queue itself, so posting stays safe after the manager is gone (the work is then dropped).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/Object.h"
#include "framework/singletons/SingletonGetMono.h"

namespace candrel {

class ThreadManager : public SingletonGetMono<ThreadManager> {
  ENGINE_COMPONENT(ThreadManager)
 public:
  ThreadManager();
  ThreadManager(const ThreadManager& other);
  ~ThreadManager() override;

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

 private:
  struct Work {
    OwnerTicket owner = 0;
    std::function<void()> action;
  };
  struct Queue {
    std::mutex mutex;
    std::deque<Work> work;
    bool closed = false;  // the manager is gone: later work is dropped
  };

 public:
  /// A handle on the queue that any thread may copy and keep.
  class Poster {
   public:
    /// Any thread: queues `action` for the main thread, even when called on it, so that work posted
    /// through posters keeps its order. Dropped once the manager is gone.
    void Post(OwnerTicket owner, std::function<void()> action) const;

   private:
    friend class ThreadManager;
    std::shared_ptr<Queue> queue_;
  };
  /// On the main thread.
  Poster MakePoster() const;

  /// The thread that woke the manager; set before any worker can reach it.
  std::thread::id mainThreadId;

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  /// Runs `work` when its owner lives; false when it was dropped.
  bool Run(Work& work);

  std::shared_ptr<Queue> mMainQueue;
  // Main thread only: the owners behind the tickets, and the ticket of each owner.
  std::unordered_map<OwnerTicket, engine::LifeRef> owners_;
  std::unordered_map<const engine::Object*, OwnerTicket> tickets_;
  OwnerTicket nextTicket_ = 1;
  size_t purgeAt_ = 64;
};

}  // namespace candrel
