#include "framework/util/ThreadManager.h"

#include <utility>

#include "engine/core/Log.h"

namespace candrel {

ThreadManager::ThreadManager() : mMainQueue(std::make_shared<Queue>()) {}

// A copy is a new manager: it shares neither the queue nor the lock.
ThreadManager::ThreadManager(const ThreadManager& other)
    : SingletonGetMono<ThreadManager>(other), mMainQueue(std::make_shared<Queue>()) {}

ThreadManager::~ThreadManager() {
  std::deque<Work> dropped;  // destroyed outside the lock
  std::lock_guard lock(mMainQueue->mutex);
  mMainQueue->closed = true;
  dropped.swap(mMainQueue->work);
}

ThreadManager::Poster ThreadManager::MakePoster() const {
  Poster poster;
  poster.queue_ = mMainQueue;
  return poster;
}

void ThreadManager::Poster::Post(OwnerTicket owner, std::function<void()> action) const {
  if (!action || !queue_) return;
  std::function<void()> dropped;  // destroyed outside the lock
  std::lock_guard lock(queue_->mutex);
  if (queue_->closed) {
    dropped = std::move(action);
    return;
  }
  queue_->work.push_back({owner, std::move(action)});
}

void ThreadManager::OnAwake() {
  mainThreadId = std::this_thread::get_id();
}

ThreadManager::OwnerTicket ThreadManager::Ticket(const engine::Object& owner) {
  if (auto it = tickets_.find(&owner); it != tickets_.end()) {
    if (owners_.at(it->second).Alive()) return it->second;
    owners_.erase(it->second);  // an earlier object at the same address has died
    tickets_.erase(it);
  }
  if (owners_.size() >= purgeAt_) {  // forget the tickets of owners that died
    std::erase_if(owners_, [](const auto& entry) { return !entry.second.Alive(); });
    std::erase_if(tickets_, [this](const auto& entry) { return !owners_.contains(entry.second); });
    purgeAt_ = 2 * owners_.size() + 64;
  }
  const OwnerTicket ticket = nextTicket_++;
  owners_.emplace(ticket, owner.Life());
  tickets_.emplace(&owner, ticket);
  return ticket;
}

bool ThreadManager::Run(Work& work) {
  const auto owner = owners_.find(work.owner);
  if (owner == owners_.end()) {
    engine::LogError(
        "ThreadManager.runOnMainThread needs an owner (a ticket from Ticket); the action is dropped");
    return false;
  }
  if (!owner->second.Alive()) return false;
  work.action();
  return true;
}

void ThreadManager::runOnMainThread(OwnerTicket owner, std::function<void()> action) {
  if (!action) return;
  Work work{owner, std::move(action)};
  if (std::this_thread::get_id() == mainThreadId) {
    Run(work);
    return;
  }
  std::lock_guard lock(mMainQueue->mutex);
  mMainQueue->work.push_back(std::move(work));
}

size_t ThreadManager::PendingCount() const {
  std::lock_guard lock(mMainQueue->mutex);
  return mMainQueue->work.size();
}

void ThreadManager::Update() {
  // One action per frame; dropped ones do not use up the turn.
  for (;;) {
    Work work;
    {
      std::lock_guard lock(mMainQueue->mutex);
      if (mMainQueue->work.empty()) return;
      work = std::move(mMainQueue->work.front());
      mMainQueue->work.pop_front();
    }
    if (Run(work)) return;  // outside the lock: the action may queue more work
  }
}

}  // namespace candrel
