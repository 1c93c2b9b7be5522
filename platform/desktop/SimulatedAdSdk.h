#pragma once
// The desktop's advert service: a simulated mediation service that behaves like a real one. Loads
// take time and may not fill (fill rate and latency are settings); a video or interstitial is a
// full-screen overlay with a countdown and a close button (closing a video early earns nothing, a
// video that runs out earns its reward and then closes); banners and native adverts are boxes the
// window draws. Every callback comes from the service's own thread.
//
// One worker thread owns the timeline: main-thread calls and clicks put timed events on it under the
// lock, the worker takes each when due and calls the listener outside the lock. The window draws
// and clicks through Draw and Click, on the main thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/ports/AdSdk.h"

namespace platform {

struct SimulatedAdSettings {
  int fillRate = 90;         // percent of loads that fill
  double loadSeconds = 1.5;  // a load's latency
  double videoSeconds = 15;  // a rewarded video's length
  double interstitialSeconds = 5;
};

/// What the window draws this frame, in its design pixels.
struct AdOverlayState {
  bool fullScreen = false;  // a video or interstitial is playing
  bool rewarded = false;    // it is a rewarded video
  int secondsLeft = 0;
  bool bannerShown = false;
  int bannerHeight = 0;  // in screen pixels, as requested
  bool nativeShown = false;
  int nativeY = 0;
};

class SimulatedAdSdk final : public engine::IAdSdk {
 public:
  explicit SimulatedAdSdk(SimulatedAdSettings settings);
  ~SimulatedAdSdk() override;

  void Init(const std::map<std::string, std::string>& customMap) override;
  void SetListener(const std::string& placementId, std::shared_ptr<engine::IAdListener> listener) override;
  void Load(engine::AdFormat format, const std::string& placementId,
            const std::map<std::string, std::string>& extra) override;
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId, const std::string& scenario) override;
  void ShowBanner(const std::string& placementId, engine::BannerPosition position) override;
  void HideBanner(const std::string& placementId) override;
  void RemoveBanner(const std::string& placementId) override;
  void ShowNative(const std::string& placementId, int y) override;
  void HideNative(const std::string& placementId) override;

  /// The overlay to draw now.
  AdOverlayState Overlay();
  /// A click on the overlay: on the close button it closes the advert (early: no reward); elsewhere
  /// on a playing advert it counts as a click on it. False when no full-screen advert plays.
  bool Click(bool onCloseButton);

 private:
  using Clock = std::chrono::steady_clock;
  struct Event {
    Clock::time_point due;
    uint64_t sequence;
    std::string placementId;
    std::function<void(engine::IAdListener&)> call;
  };
  struct Playing {
    std::string placementId;
    bool rewarded = false;
    Clock::time_point ends;
    uint64_t show = 0;  // which show, so a stale end event is ignored
    bool clicked = false;
  };

  void Schedule(double seconds, const std::string& placementId,
                std::function<void(engine::IAdListener&)> call);
  void Run();
  engine::AdImpression Impression(const std::string& placementId, const std::string& format);

  SimulatedAdSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::vector<Event> events_;
  uint64_t sequence_ = 0;
  std::map<std::string, std::shared_ptr<engine::IAdListener>> listeners_;
  std::map<std::string, bool> ready_;
  std::map<std::string, std::string> userData_;
  std::map<std::string, int> bannerHeights_;
  std::string bannerShown_, nativeShown_;
  int nativeY_ = 0;
  std::unique_ptr<Playing> playing_;
  uint64_t shows_ = 0;
  std::mt19937 random_{std::random_device{}()};
  std::thread worker_;  // last: starts after everything it reads
};

}  // namespace platform
