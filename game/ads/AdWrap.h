#pragma once
// One advert placement: the base of every wrapper, with the callback slots the manager fills in,
// and the bridge that carries the mediation service's callbacks to the main thread.
//
// The service calls back on its own threads. The bridge (AdWrap::Listener) is the object the service
// holds; it touches nothing but ThreadManager's queue, posting each callback with the wrapper's ticket,
// so the wrapper's handler runs on the main thread in arrival order, and not at all once the wrapper
// has died. Everything else a wrapper has is main-thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ports/AdSdk.h"
#include "framework/util/ThreadManager.h"
#include "game/ads/RewardLocation.h"

namespace candrel {

class AdWrap : public engine::Object {
 public:
  using IdAction = std::function<void(const std::string& placementId)>;
  using ErrorAction = std::function<void(const std::string& placementId, const std::string& code,
                                         const std::string& message)>;

  IdAction onAdLoadSuccess;
  ErrorAction onAdLoadError;
  IdAction onAdLoadShow;
  IdAction onAdLoadClick;
  IdAction onAdLoadClose;
  IdAction onAdGiveUp;
  IdAction onAdLoadReward;
  /// A show that could not be played (a video's; interstitials count it as closed).
  ErrorAction onAdShowFailed;

  ~AdWrap() override = default;
  virtual void loadAd() = 0;
  virtual void showAd(RewardLocation location) = 0;
  virtual bool isAdReady() = 0;
  /// Empties every slot.
  void ClearCallbacks();

  /// The service's callbacks of one placement, posted to the main thread for `target`. Made on the
  /// main thread (it takes the target's ticket there).
  class Listener : public engine::IAdListener {
   public:
    Listener(ThreadManager& threads, AdWrap& target);
    void OnLoaded(const std::string& placementId) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code,
                      const std::string& message) override;
    void OnShown(const std::string& placementId, const engine::AdImpression& impression) override;
    void OnReward(const std::string& placementId, const engine::AdImpression& impression,
                  const std::string& customData) override;
    void OnClosed(const std::string& placementId, bool rewarded) override;
    void OnClicked(const std::string& placementId) override;
    void OnShowFailed(const std::string& placementId, const std::string& code,
                      const std::string& message) override;
    void OnPlayEnd(const std::string& placementId) override;

   private:
    void Post(std::function<void(AdWrap&)> handler) const;
    ThreadManager::Poster poster_;
    ThreadManager::OwnerTicket ticket_;
    AdWrap* target_;  // dereferenced only on the main thread, after the ticket says it lives
  };

 protected:
  // The service's callbacks, on the main thread.
  friend class Listener;
  virtual void HandleLoaded() {}
  virtual void HandleLoadFailed(const std::string& /*code*/, const std::string& /*message*/) {}
  virtual void HandleShown(const engine::AdImpression& /*impression*/) {}
  virtual void HandleReward(const engine::AdImpression& /*impression*/, const std::string& /*customData*/) {}
  virtual void HandleClosed(bool /*rewarded*/) {}
  virtual void HandleClicked() {}
  virtual void HandleShowFailed(const std::string& /*code*/, const std::string& /*message*/) {}
  virtual void HandlePlayEnd() {}

  /// Calls a slot with `id` when it is set. The slot may replace or clear itself meanwhile.
  static void Fire(const IdAction& slot, const std::string& id);
};

class BannerAdWrap : public AdWrap {
 public:
  virtual void hideAd() = 0;
  virtual void cleanAd() = 0;
};

class NativeAdWrap : public AdWrap {
 public:
  using AdWrap::showAd;
  virtual void showAd(int y, RewardLocation location) = 0;
  virtual void HideAd() = 0;
};

/// The "ad_location"/"ad_type" properties of the advert events, as a JSON object's text.
std::string AdEventProperties(std::string_view location, std::string_view type);

}  // namespace candrel
