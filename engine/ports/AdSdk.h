#pragma once
// The advert mediation service: placements that load, report when they are ready, show, and call
// their listener back. Callbacks may arrive on any thread (a real mediation service calls from its
// own), so a listener must hand them over to the main thread itself; the service keeps a shared
// reference to each listener, so a listener lives as long as a callback to it may still come.

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class AdFormat { RewardedVideo, Interstitial, Banner, Native };

/// What one impression earned, as the mediation service reports it. Revenue is decimal text (the
/// service's own figure, not rounded through a double on our side).
struct AdImpression {
  std::string adUnitId;      // the placement
  std::string adUnitFormat;  // "RewardedVideo", "Interstitial", …
  std::string currency = "CNY";
  std::string publisherRevenue = "0";  // in `currency`, for this one impression
  std::string precision;               // how the service knows the revenue ("exact", "estimated")
  int networkFirmId = 0;               // the ad network that filled it
  std::string networkPlacementId;      // the placement id inside that network
  int adsourceIndex = 0;               // the ad source's priority in the waterfall
  std::string adsourceId;
  std::string id;  // the impression's own id
  std::string segmentId;
};

/// Callbacks of one placement. Any thread; never two at once for one listener.
class IAdListener {
 public:
  virtual ~IAdListener() = default;
  virtual void OnLoaded(const std::string& placementId) = 0;
  virtual void OnLoadFailed(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  /// The advert started playing (or, for a banner or native advert, was displayed).
  virtual void OnShown(const std::string& placementId, const AdImpression& impression) = 0;
  /// A rewarded video earned its reward; `customData` is the load's "UserExtraData" handed back.
  virtual void OnReward(const std::string& placementId, const AdImpression& impression,
                        const std::string& customData) = 0;
  /// The advert was closed; `rewarded` when a reward was earned before it closed.
  virtual void OnClosed(const std::string& placementId, bool rewarded) = 0;
  virtual void OnClicked(const std::string& placementId) = 0;
  virtual void OnShowFailed(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  /// A video played to its end (the reward, if any, is reported apart).
  virtual void OnPlayEnd(const std::string& /*placementId*/) {}
};

enum class BannerPosition { Top, Bottom };

/// Main thread only, except where noted.
class IAdSdk {
 public:
  virtual ~IAdSdk() = default;
  /// Key-value data the service attaches to every request (the app's channel, …).
  virtual void Init(const std::map<std::string, std::string>& customMap) = 0;
  /// Routes the callbacks of `placementId` to `listener`, replacing any earlier one.
  virtual void SetListener(const std::string& placementId, std::shared_ptr<IAdListener> listener) = 0;
  /// Starts loading `placementId`. `extra` goes with the request ("UserId", "UserExtraData"; for
  /// banners "width" and "height" in pixels). The listener hears OnLoaded or OnLoadFailed.
  virtual void Load(AdFormat format, const std::string& placementId,
                    const std::map<std::string, std::string>& extra) = 0;
  /// Whether a loaded advert of `placementId` waits to be shown.
  virtual bool IsReady(const std::string& placementId) = 0;
  /// Shows the ready video or interstitial of `placementId`; `scenario` names where (for reports).
  virtual void Show(const std::string& placementId, const std::string& scenario) = 0;
  /// Shows the loaded banner of `placementId` at the screen's edge.
  virtual void ShowBanner(const std::string& placementId, BannerPosition position) = 0;
  virtual void HideBanner(const std::string& placementId) = 0;
  /// Hides the banner of `placementId` and forgets it.
  virtual void RemoveBanner(const std::string& placementId) = 0;
  /// Shows the loaded native advert of `placementId`, `y` pixels below the screen's top.
  virtual void ShowNative(const std::string& placementId, int y) = 0;
  virtual void HideNative(const std::string& placementId) = 0;
};

}  // namespace engine
