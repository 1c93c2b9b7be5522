/*
 * Plays out the life of adverts as timed events handed to listeners from one worker thread. Load,
 * Show, Click and the banner and native calls change the state under mutex_ and queue their
 * callbacks through Schedule; Run takes the earliest due event and calls the placement's listener
 * with the lock released. A successful Load event sets the placement's ready flag, which Show,
 * ShowBanner and ShowNative require. At most one full-screen advert plays at a time, held in
 * playing_, and Overlay copies the state out for drawing.
 */
#include "platform/desktop/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

SimulatedAdSdk::SimulatedAdSdk(SimulatedAdSettings settings)
    : settings_(settings), worker_([this] { Run(); }) {}

SimulatedAdSdk::~SimulatedAdSdk() {
  {
    // The flag changes under the lock so that the worker cannot miss the wake-up between testing
    // stop_ and starting to wait. Events still queued are dropped.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SimulatedAdSdk::Init(const std::map<std::string, std::string>&) {}

void SimulatedAdSdk::SetListener(const std::string& placementId,
                                 std::shared_ptr<engine::IAdListener> listener) {
  std::lock_guard lock(mutex_);
  listeners_[placementId] = std::move(listener);
}

// The caller must already hold mutex_, which is not recursive: this touches events_ and sequence_
// without locking. The wake-up makes a sleeping worker choose again, so a close click due now
// overtakes an advert end still 15 seconds away.
void SimulatedAdSdk::Schedule(double seconds, const std::string& placementId,
                              std::function<void(engine::IAdListener&)> call) {
  const auto due =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  events_.push_back({due, sequence_++, placementId, std::move(call)});
  wake_.notify_all();
}

void SimulatedAdSdk::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (events_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // The list is unsorted, so the earliest event is searched for each time. The sequence number
    // breaks ties, which keeps events due at the same instant in the order they were scheduled.
    const auto next = std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next->due > Clock::now()) {
      // A copy: while this thread waits, a new event may move the list's elements.
      const Clock::time_point due = next->due;
      wake_.wait_until(lock, due);
      continue;
    }
    // The event is moved out and erased before the lock is released, since another thread may grow
    // the list and invalidate the iterator.
    Event event = std::move(*next);
    events_.erase(next);
    // The listener is looked up at delivery, so one set after the event was scheduled still
    // receives it. The shared pointer keeps it alive through the call even if SetListener replaces
    // it meanwhile.
    std::shared_ptr<engine::IAdListener> listener = listeners_[event.placementId];
    lock.unlock();  // the listener may call back into the service
    if (listener && event.call) event.call(*listener);
    lock.lock();
  }
}

// Needs mutex_ held by the caller, as it advances shows_. That counter also numbers full-screen
// shows: if Show takes 7, its impression gets id "8".
engine::AdImpression SimulatedAdSdk::Impression(const std::string& placementId, const std::string& format) {
  engine::AdImpression impression;
  impression.adUnitId = placementId;
  impression.adUnitFormat = format;
  impression.publisherRevenue = format == "RewardedVideo" ? "0.035" : "0.008";
  impression.precision = "estimated";
  impression.networkFirmId = 0;
  impression.networkPlacementId = "sim-" + placementId;
  impression.adsourceId = "sim";
  impression.id = std::to_string(++shows_);
  return impression;
}

void SimulatedAdSdk::Load(engine::AdFormat format, const std::string& placementId,
                          const std::map<std::string, std::string>& extra) {
  std::lock_guard lock(mutex_);
  // The extra data outlives this load: Show reads it later to tell a rewarded video from an
  // interstitial and hands it back with the reward. A load without the key leaves the earlier
  // value in place.
  if (const auto data = extra.find("UserExtraData"); data != extra.end())
    userData_[placementId] = data->second;
  if (format == engine::AdFormat::Banner)
    if (const auto height = extra.find("height"); height != extra.end())
      bannerHeights_[placementId] = std::atoi(height->second.c_str());
  // The draw is 0 to 99, so a rate of 90 fills on 0 to 89, a rate of 0 never fills and 100 always
  // does. It is made here, under the lock that guards random_, and not when the event fires.
  const bool fills = static_cast<int>(random_() % 100) < settings_.fillRate;
  Schedule(settings_.loadSeconds, placementId, [this, placementId, fills](engine::IAdListener& l) {
    if (fills) {
      {
        // Run calls this without the lock, so it is taken again for the flag. It must be released
        // before OnLoaded, because a listener that calls Show from there would lock the same
        // mutex.
        std::lock_guard inner(mutex_);
        ready_[placementId] = true;
      }
      l.OnLoaded(placementId);
    } else {
      l.OnLoadFailed(placementId, "4001", "no fill");
    }
  });
}

bool SimulatedAdSdk::IsReady(const std::string& placementId) {
  std::lock_guard lock(mutex_);
  return ready_[placementId];
}

void SimulatedAdSdk::Show(const std::string& placementId, const std::string&) {
  std::lock_guard lock(mutex_);
  // A refused show leaves both the ready flag and the playing advert as they were, and the failure
  // arrives through the worker like other results.
  if (!ready_[placementId] || playing_) {
    Schedule(0, placementId,
             [placementId](engine::IAdListener& l) { l.OnShowFailed(placementId, "4002", "not ready"); });
    return;
  }
  ready_[placementId] = false;
  const bool rewarded = !userData_[placementId].empty();  // videos carry the reward's custom data
  const double seconds = rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
  playing_ = std::make_unique<Playing>();
  playing_->placementId = placementId;
  playing_->rewarded = rewarded;
  playing_->ends =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // The end event below carries this number. If the player closes show 7 early and show 9 starts,
  // the end event of 7 still fires, finds another number and does nothing.
  const uint64_t show = playing_->show = ++shows_;
  const engine::AdImpression impression =
      Impression(placementId, rewarded ? "RewardedVideo" : "Interstitial");
  const std::string data = userData_[placementId];
  Schedule(0, placementId,
           [placementId, impression](engine::IAdListener& l) { l.OnShown(placementId, impression); });
  // The end of the countdown: the reward, then the close; unless the player closed it first.
  Schedule(seconds, placementId,
           [this, placementId, impression, data, show, rewarded](engine::IAdListener& l) {
             {
               std::lock_guard inner(mutex_);
               if (!playing_ || playing_->show != show) return;
               playing_.reset();
             }
             if (rewarded) l.OnReward(placementId, impression, data);
             l.OnPlayEnd(placementId);
             l.OnClosed(placementId, rewarded);
           });
}

bool SimulatedAdSdk::Click(bool onCloseButton) {
  std::lock_guard lock(mutex_);
  if (!playing_) return false;
  const std::string placementId = playing_->placementId;
  if (onCloseButton) {
    // Clearing playing_ here makes the pending end event return early, so an early close brings
    // neither a reward nor OnPlayEnd.
    playing_.reset();
    Schedule(0, placementId, [placementId](engine::IAdListener& l) { l.OnClosed(placementId, false); });
  } else if (!playing_->clicked) {
    playing_->clicked = true;
    Schedule(0, placementId, [placementId](engine::IAdListener& l) { l.OnClicked(placementId); });
  }
  return true;
}

AdOverlayState SimulatedAdSdk::Overlay() {
  std::lock_guard lock(mutex_);
  AdOverlayState state;
  if (playing_) {
    state.fullScreen = true;
    state.rewarded = playing_->rewarded;
    const double left = std::chrono::duration<double>(playing_->ends - Clock::now()).count();
    // Rounding up shows 15 while 14.2 seconds remain. The floor of 0 covers the moment after the
    // end time when the worker has not yet cleared the advert.
    state.secondsLeft = std::max(0, static_cast<int>(std::ceil(left)));
  }
  state.bannerShown = !bannerShown_.empty();
  if (state.bannerShown) state.bannerHeight = bannerHeights_[bannerShown_];
  state.nativeShown = !nativeShown_.empty();
  state.nativeY = nativeY_;
  return state;
}

void SimulatedAdSdk::ShowBanner(const std::string& placementId, engine::BannerPosition) {
  std::lock_guard lock(mutex_);
  // The ready flag stays set, so a hidden banner can be shown again without another load;
  // RemoveBanner clears it. ShowNative, by contrast, uses the flag up.
  if (!ready_[placementId]) return;
  bannerShown_ = placementId;
  const engine::AdImpression impression = Impression(placementId, "Banner");
  Schedule(0, placementId,
           [placementId, impression](engine::IAdListener& l) { l.OnShown(placementId, impression); });
}

void SimulatedAdSdk::HideBanner(const std::string& placementId) {
  std::lock_guard lock(mutex_);
  // Hiding a placement other than the one on screen leaves the visible banner alone.
  if (bannerShown_ == placementId) bannerShown_.clear();
}

void SimulatedAdSdk::RemoveBanner(const std::string& placementId) {
  std::lock_guard lock(mutex_);
  if (bannerShown_ == placementId) bannerShown_.clear();
  ready_[placementId] = false;
}

void SimulatedAdSdk::ShowNative(const std::string& placementId, int y) {
  std::lock_guard lock(mutex_);
  if (!ready_[placementId]) return;
  ready_[placementId] = false;
  nativeShown_ = placementId;
  nativeY_ = y;
  const engine::AdImpression impression = Impression(placementId, "Native");
  Schedule(0, placementId,
           [placementId, impression](engine::IAdListener& l) { l.OnShown(placementId, impression); });
}

void SimulatedAdSdk::HideNative(const std::string& placementId) {
  std::lock_guard lock(mutex_);
  if (nativeShown_ == placementId) nativeShown_.clear();
}

}  // namespace platform
