/*
 * Plays an advert service from a script: Load queues a request that AnswerLoad settles, and Show
 * takes the next scripted result and turns it into a sequence of listener callbacks. `ready_`
 * links the two, set by a filled load and cleared when a video or native advert is shown.
 * Callbacks go through Call, which by default runs them on CallThread while the caller blocks. The
 * maps have no lock of their own and rely on that wait.
 */
#include "engine/standins/ScriptedAdSdk.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

// One thread that runs one job at a time for a caller that waits for it. A job that asks for another
// (a listener that loads again from its callback) runs that one at once: it is already on the thread.
class ScriptedAdSdk::CallThread {
 public:
  CallThread() : thread_([this] { Serve(); }) {}
  // The flag is set under the mutex so that Serve cannot miss it between its check and its sleep.
  // The join comes after the lock is released, because Serve needs the mutex to wake.
  ~CallThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // Expects one outside caller at a time, as there is a single job slot and no queue.
  void Run(const std::function<void()>& job) {
    // Waiting here for the thread's own work would never end.
    if (std::this_thread::get_id() == thread_.get_id()) return job();
    std::unique_lock lock(mutex_);
    // A pointer is enough: the caller's function outlives the job, because Run returns only after
    // Serve has cleared the slot.
    job_ = &job;
    wake_.notify_all();
    done_.wait(lock, [this] { return job_ == nullptr; });
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
      // Awake without a job means stopping; a job already handed over is still run first.
      if (job_ == nullptr) return;
      const std::function<void()>* job = job_;
      // The listener's code runs without the mutex. `job_` stays set meanwhile, which keeps the
      // caller waiting.
      lock.unlock();
      (*job)();
      lock.lock();
      job_ = nullptr;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* job_ = nullptr;  // the caller's, while it waits
  bool stopping_ = false;
  std::thread thread_;  // last: starts after everything it reads
};

// Defined here, where CallThread is complete, as the header only declares it and the unique_ptr
// must be able to delete it.
ScriptedAdSdk::ScriptedAdSdk() = default;
ScriptedAdSdk::~ScriptedAdSdk() = default;

void ScriptedAdSdk::SetListener(const std::string& placementId, std::shared_ptr<IAdListener> listener) {
  listeners_[placementId] = std::move(listener);
}

void ScriptedAdSdk::Call(const std::string& placementId, const std::function<void(IAdListener&)>& call) {
  const auto found = listeners_.find(placementId);
  // Without a listener the callback is dropped, but the state changes around it still happen.
  if (found == listeners_.end() || !found->second) return;
  IAdListener& listener = *found->second;
  if (!callFromOwnThread) return call(listener);
  if (!thread_) thread_ = std::make_unique<CallThread>();
  thread_->Run([&] { call(listener); });
}

AdImpression ScriptedAdSdk::ImpressionOf(const std::string& placementId) const {
  AdImpression made = impression;
  made.adUnitId = placementId;
  return made;
}

void ScriptedAdSdk::Load(AdFormat format, const std::string& placementId,
                         const std::map<std::string, std::string>& extra) {
  loads.Add({format, placementId, extra});
  if (const auto data = extra.find("UserExtraData"); data != extra.end())
    userData_[placementId] = data->second;
  // Every load is queued, even one answered at once, and answers go to the oldest. If one load was
  // held and `answerLoads` is then turned on, the next load answers the held one and stays queued
  // itself.
  held_[placementId].push_back({format, placementId, extra});
  if (!answerLoads) return;
  LoadResult result;
  // The result leaves the script before the callback, so a listener that loads again gets the next
  // one. With a single failure scripted, a retry from OnLoadFailed is filled, and its OnLoaded
  // runs inside that callback.
  if (!loadResults.empty()) {
    result = std::move(loadResults.front());
    loadResults.pop_front();
  }
  AnswerLoad(placementId, std::move(result));
}

int ScriptedAdSdk::HeldLoads(const std::string& placementId) const {
  const auto found = held_.find(placementId);
  return found == held_.end() ? 0 : static_cast<int>(found->second.size());
}

bool ScriptedAdSdk::AnswerLoad(const std::string& placementId, LoadResult result) {
  auto& held = held_[placementId];
  if (held.empty()) return false;
  held.pop_front();
  if (result.filled) {
    // Set before the callback, so the listener can show the advert from OnLoaded. A failed load
    // leaves the flag alone, and an advert loaded earlier stays ready.
    ready_[placementId] = true;
    Call(placementId, [&](IAdListener& l) { l.OnLoaded(placementId); });
  } else {
    Call(placementId, [&](IAdListener& l) { l.OnLoadFailed(placementId, result.code, result.message); });
  }
  return true;
}

bool ScriptedAdSdk::IsReady(const std::string& placementId) {
  const auto found = ready_.find(placementId);
  return found != ready_.end() && found->second;
}

void ScriptedAdSdk::SetReady(const std::string& placementId, bool ready) {
  ready_[placementId] = ready;
}

void ScriptedAdSdk::Show(const std::string& placementId, const std::string& scenario) {
  shows.Add(placementId + "@" + scenario);
  // A show that is not ready uses up no scripted result.
  if (!IsReady(placementId)) {
    Call(placementId, [&](IAdListener& l) { l.OnShowFailed(placementId, "4002", "not ready"); });
    return;
  }
  ShowResult result = ShowResult::Watched;
  if (!showResults.empty()) {
    result = showResults.front();
    showResults.pop_front();
  }
  // A failed show does not use up the advert, which stays ready.
  if (result == ShowResult::Failed) {
    Call(placementId, [&](IAdListener& l) { l.OnShowFailed(placementId, "4003", "play failed"); });
    return;
  }
  // Cleared before the callbacks; done after them, it would wipe out a load that the listener
  // makes from OnClosed.
  ready_[placementId] = false;  // a shown advert is used up
  if (result == ShowResult::Held) return;
  Shown(placementId);
  switch (result) {
    case ShowResult::Watched:
      Reward(placementId);
      Call(placementId, [&](IAdListener& l) { l.OnPlayEnd(placementId); });
      Close(placementId, true);
      break;
    case ShowResult::ClosedEarly:
      Close(placementId, false);
      break;
    case ShowResult::ClickedThenEarly:
      Click(placementId);
      Close(placementId, false);
      break;
    case ShowResult::RewardAfterClose:
      Close(placementId, false);
      Reward(placementId);
      break;
    default:
      break;
  }
}

void ScriptedAdSdk::Shown(const std::string& placementId) {
  const AdImpression made = ImpressionOf(placementId);
  Call(placementId, [&](IAdListener& l) { l.OnShown(placementId, made); });
}

void ScriptedAdSdk::Reward(const std::string& placementId) {
  const AdImpression made = ImpressionOf(placementId);
  // A copy, so a load made during the callback cannot change the text being read. It is empty when
  // no load carried any.
  const std::string data = userData_[placementId];
  Call(placementId, [&](IAdListener& l) { l.OnReward(placementId, made, data); });
}

void ScriptedAdSdk::Close(const std::string& placementId, bool rewarded) {
  Call(placementId, [&](IAdListener& l) { l.OnClosed(placementId, rewarded); });
}

void ScriptedAdSdk::Click(const std::string& placementId) {
  Call(placementId, [&](IAdListener& l) { l.OnClicked(placementId); });
}

void ScriptedAdSdk::ShowBanner(const std::string& placementId, BannerPosition position) {
  shows.Add(placementId + "@banner");
  // Unlike Show, this reports no failure to the listener. The banner also stays ready, so it can
  // be hidden and shown again without a load, until RemoveBanner.
  if (!IsReady(placementId)) return;
  bannerShown[placementId] = true;
  (void)position;
  Shown(placementId);
}

void ScriptedAdSdk::HideBanner(const std::string& placementId) {
  bannerShown[placementId] = false;
}

void ScriptedAdSdk::RemoveBanner(const std::string& placementId) {
  bannerShown.erase(placementId);
  ready_.erase(placementId);
}

void ScriptedAdSdk::ShowNative(const std::string& placementId, int y) {
  shows.Add(placementId + "@" + std::to_string(y));
  if (!IsReady(placementId)) return;
  // A native advert is used up like a video, so showing it again takes another load or SetReady.
  ready_[placementId] = false;
  nativeShownAt[placementId] = y;
  Shown(placementId);
}

void ScriptedAdSdk::HideNative(const std::string& placementId) {
  nativeShownAt.erase(placementId);
}

}  // namespace engine
