#include "framework/util/ThreadManager.h"

#include <utility>

#include "engine/core/Log.h"

namespace candrel {

// A copy is a new manager: it shares neither the queue nor the lock.
ThreadManager::ThreadManager(const ThreadManager& other) : SingletonGetMono<ThreadManager>(other) {}

void ThreadManager::OnAwake() {
  mainThreadId = std::this_thread::get_id();
}

bool ThreadManager::Run(Work& work) {
  if (work.owner.Empty()) {
    engine::LogError("ThreadManager.runOnMainThread needs an owner; the action is dropped");
    return false;
  }
  if (!work.owner.Alive()) return false;
  work.action();
  return true;
}

void ThreadManager::runOnMainThread(engine::LifeRef owner, std::function<void()> action) {
  if (!action) return;
  Work work{std::move(owner), std::move(action)};
  if (std::this_thread::get_id() == mainThreadId) {
    Run(work);
    return;
  }
  std::lock_guard lock(mutex_);
  mMainQueue.push_back(std::move(work));
}

size_t ThreadManager::PendingCount() const {
  std::lock_guard lock(mutex_);
  return mMainQueue.size();
}

void ThreadManager::Update() {
  // One action per frame; dropped ones do not use up the turn.
  for (;;) {
    Work work;
    {
      std::lock_guard lock(mutex_);
      if (mMainQueue.empty()) return;
      work = std::move(mMainQueue.front());
      mMainQueue.pop_front();
    }
    if (Run(work)) return;  // outside the lock: the action may queue more work
  }
}

}  // namespace candrel
