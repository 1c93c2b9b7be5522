#include "framework/util/ThreadManager.h"

#include <utility>

namespace candrel {

// A copy is a new manager: it shares neither the queue nor the lock.
ThreadManager::ThreadManager(const ThreadManager& other) : SingletonGetMono<ThreadManager>(other) {}

void ThreadManager::OnAwake() {
  mainThreadId = std::this_thread::get_id();
}

void ThreadManager::runOnMainThread(std::function<void()> action) {
  if (!action) return;
  if (std::this_thread::get_id() == mainThreadId) {
    action();
    return;
  }
  std::lock_guard lock(mutex_);
  mMainQueue.push_back(std::move(action));
}

size_t ThreadManager::PendingCount() const {
  std::lock_guard lock(mutex_);
  return mMainQueue.size();
}

void ThreadManager::Update() {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    if (mMainQueue.empty()) return;
    action = std::move(mMainQueue.front());
    mMainQueue.pop_front();
  }
  action();  // outside the lock: the action may queue more work
}

}  // namespace candrel
