#pragma once
// The game's one way to adverts: rewarded videos (server-checked, or counted as watched), the
// interstitials shown when dialogs close, the dialogs' banner and the prize dialog's native advert.
// Lives on a node next to ThreadManager, which must exist before Init. Every action handed in may
// name an owner: it then runs only while the owner lives. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/data/Decimal.h"
#include "framework/singletons/SingletonGetMono.h"
#include "game/ads/AdWrappers.h"
#include "game/ads/RewardLocation.h"

namespace candrel {

class AdManager : public SingletonGetMono<AdManager> {
  ENGINE_COMPONENT(AdManager)
 public:
  AdManager() = default;
  AdManager(const AdManager& other);

  static constexpr std::string_view KIND_RV = "RV";
  static constexpr std::string_view KIND_INTER_PIC = "InterPic";
  static constexpr std::string_view KIND_INTER = "Inter";
  static constexpr std::string_view SERVER_CHECK_FAILED_TIP = "请求异常,请稍后重试";
  static constexpr int kNativeY = 144;  // where the prize dialog shows the native advert

  std::unique_ptr<TopInterstitialAd> mInterstitialAd;
  std::unique_ptr<TopInterstitialAd> mInterstitialPicAd;
  std::unique_ptr<TopVideoAd> mRewardAd;
  std::unique_ptr<TopBannerAd> mBannerAd;
  std::unique_ptr<TopNativeAd> mNativeAd;
  bool isCloseBanner = false;

  /// Hands `channel` to the service, then creates and loads the "Inter", "InterPic", video and
  /// native placements (ids from the settings' "ads"). Later calls do nothing.
  void Init(std::string_view channel);

  /// A server-checked rewarded video: after the server confirms the impression, `actionSuccess`
  /// gets the reward in coupons, once. `actionFaild` runs (with a toast) when no video is ready.
  void checkAd(std::function<void(const engine::Decimal& reward)> actionSuccess,
               std::function<void()> actionFaild, RewardLocation location,
               const engine::Object* owner = nullptr);
  /// A rewarded video: `actionSuccess` runs once when it counts as watched.
  void showRewardAd(std::function<void()> actionSuccess, std::function<void()> actionFaild,
                    RewardLocation location, const engine::Object* owner = nullptr);

  /// With `probability` percent chance (never in the tutorial), one second later, the "InterPic"
  /// interstitial; `action` runs when it closes (at once when none is ready).
  void showInterPicAd(int probability, std::string_view dotlocation, std::function<void()> action = {},
                      const engine::Object* owner = nullptr);
  /// The "InterPic" interstitial now, when one is ready.
  void showInterPicAd(std::string_view dotlocation, std::function<void()> action = {},
                      const engine::Object* owner = nullptr);
  void showInterAd(std::function<void()> action = {}, const engine::Object* owner = nullptr);

  void loadBanner();
  void cleanBannerAd();
  void showNativeAd(int y, RewardLocation location);
  void removeNativeAd();

  bool hasRewardAd();
  bool hasInterAd();
  bool hasInterPicAd();

  bool IsShowAd() const { return isShowAd; }
  /// The developer switch: with adverts off, videos count as watched at once and interstitials close
  /// at once.
  void SetIsShowAd(bool on) { isShowAd = on; }

  /// How often, and how far apart, a lost server check's balance is read again.
  static constexpr int kBalanceRereads = 3;
  static constexpr double kBalanceRereadSeconds = 3;

 protected:
  void OnAwake() override {}

 private:
  AdContext Context();
  /// `action` bound to `owner`: a no-op once the owner has died.
  static std::function<void()> Bound(std::function<void()> action, const engine::Object* owner);
  void CleanUp(bool playMusic);
  void ShowInterPic(std::string dotlocation, std::function<void()> action);
  void InterClosed(std::string dotlocation, std::function<void()> action, bool music);
  void ServerCheck(std::function<void(const engine::Decimal&)> actionSuccess);
  /// A check whose answer was lost may still have been credited: the player's record is read again
  /// (up to kBalanceRereads times, kBalanceRereadSeconds apart, until one answers), so the balance
  /// shown is the server's. A later credited check makes the pending read stale.
  void RereadBalance(int attempt);
  std::uint64_t balanceAsk_ = 0;  // the re-read whose answer is awaited; stale answers are dropped

  bool isShowAd = true;
  bool inited_ = false;
  WrapATRewardVideoAd videoListeners_;
  WrapATInterstitialAd interstitialListeners_;
};

}  // namespace candrel
