#pragma once
// The placements' wrappers, one per kind, and the two listener registries of the video and
// interstitial placements. All main-thread only; the service's callbacks reach them through
// AdWrap::Listener.

#include <map>
#include <string>

#include "engine/data/Decimal.h"
#include "engine/ports/AdSdk.h"
#include "game/ads/AdWrap.h"

namespace candrel {

/// What every wrapper talks through.
struct AdContext {
  engine::IAdSdk* sdk = nullptr;
  ThreadManager* threads = nullptr;
};

/// Keeps the first listener registered per placement id and ignores later ones.
class AdListenerRegistry {
 public:
  /// Routes the service's callbacks of `placementId` to `wrap`; false (nothing changes) when the
  /// placement has a listener already.
  bool Register(const AdContext& context, const std::string& placementId, AdWrap& wrap);

 private:
  std::map<std::string, const AdWrap*> listeners_;
};
class WrapATRewardVideoAd : public AdListenerRegistry {};
class WrapATInterstitialAd : public AdListenerRegistry {};

class TopVideoAd : public AdWrap {
 public:
  /// A stale load (older than this, in seconds) is forgotten and a new one made.
  static constexpr double kLoadTimeout = 300;

  TopVideoAd(const AdContext& context, WrapATRewardVideoAd& registry, std::string adId);
  void loadAd() override;
  void showAd(RewardLocation location) override;
  bool isAdReady() override;
  /// The first-video revenue events, while no video has been started ever.
  static void DotEcpm(const engine::Decimal& revenue);

  std::string adId;
  bool isLoading = false;
  bool isReward = false;
  bool isClose = false;
  double lastLoadTime = 0;  // real seconds since start-up of the last load request
  RewardLocation rewardLocation = RewardLocation::None;
  std::string uuId;  // 32 lower-case hexadecimal characters

 protected:
  void HandleLoaded() override;
  void HandleLoadFailed(const std::string& code, const std::string& message) override;
  void HandleShown(const engine::AdImpression& impression) override;
  void HandleReward(const engine::AdImpression& impression, const std::string& customData) override;
  void HandleClosed(bool rewarded) override;
  void HandleClicked() override;
  void HandleShowFailed(const std::string& code, const std::string& message) override;

 private:
  AdContext context_;
};

class TopInterstitialAd : public AdWrap {
 public:
  TopInterstitialAd(const AdContext& context, WrapATInterstitialAd& registry, std::string adId,
                    std::string type);
  void loadAd() override;
  void showAd(RewardLocation location) override;
  /// Shows it with `location` as the reported place (a dialog's name).
  void showAd(std::string_view location);
  bool isAdReady() override;

  std::string adId;
  std::string type;  // "InterPic" or "Inter"
  bool isLoading = false;
  std::string rewardLocation;

 protected:
  void HandleLoaded() override;
  void HandleLoadFailed(const std::string& code, const std::string& message) override;
  void HandleShown(const engine::AdImpression& impression) override;
  void HandleClosed(bool rewarded) override;
  void HandleClicked() override;
  /// A show that fails counts as closed, so whoever waits for the close goes on.
  void HandleShowFailed(const std::string& code, const std::string& message) override;

 private:
  AdContext context_;
};

class TopBannerAd : public BannerAdWrap {
 public:
  TopBannerAd(const AdContext& context, std::string adId, int width, int height);
  void loadAd() override;
  /// Shows it at the bottom once loaded; before that nothing happens.
  void showAd(RewardLocation location) override;
  bool isAdReady() override { return isLoaded; }
  void hideAd() override;
  void cleanAd() override;

  std::string adId;
  bool isLoaded = false;
  int width = 0, height = 0;

 protected:
  void HandleLoaded() override;
  void HandleLoadFailed(const std::string& code, const std::string& message) override;
  void HandleClicked() override;

 private:
  AdContext context_;
};

class TopNativeAd : public NativeAdWrap {
 public:
  TopNativeAd(const AdContext& context, std::string adId);
  void loadAd() override;
  void showAd(RewardLocation location) override { showAd(0, location); }
  void showAd(int y, RewardLocation location) override;
  bool isAdReady() override;
  void HideAd() override;

  std::string adId;
  bool isLoading = false;

 protected:
  void HandleLoaded() override;
  void HandleLoadFailed(const std::string& code, const std::string& message) override;
  void HandleClicked() override;

 private:
  AdContext context_;
};

}  // namespace candrel
