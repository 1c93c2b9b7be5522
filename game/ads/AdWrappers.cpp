// The wrappers run on the main thread only: the service's callbacks arrive through AdWrap::Listener,
// in the order the service made them. A video's reward and its close are two callbacks; the reward's
// bookkeeping (revenue, impression id) is done in its own turn, before the close that follows, so
// what the server check sends after the close is this impression's.

#include "game/ads/AdWrappers.h"

#include <array>
#include <charconv>
#include <random>
#include <utility>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

// Needs a context whose sdk is set; the default AdContext holds null, and nothing is checked here.
engine::IAdSdk& Sdk(const AdContext& context) {
  return *context.sdk;
}

/// A new random id: 32 lower-case hexadecimal characters, as a GUID without its dashes.
std::string NewUuId() {
  static std::mt19937_64 generator{std::random_device{}()};  // not the game's seeded draws
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(32, '0');
  // Each 64-bit draw fills 16 characters, lowest four bits first: a draw ending in 0x2f starts its
  // half with "f2".
  for (int half = 0; half < 2; ++half) {
    uint64_t bits = generator();
    for (int i = 0; i < 16; ++i, bits >>= 4) id[half * 16 + i] = kHex[bits & 0xf];
  }
  return id;
}

// Without a running engine the clock reads 0. Two such readings differ by 0, so a load in progress
// then never looks stale to TopVideoAd::loadAd.
double Now() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->time().realtimeSinceStartup : 0;
}

// The impression's revenue record as analytics takes it; a revenue or segment the service wrote
// unreadably counts as 0.
IlrdInfo Ilrd(const engine::AdImpression& impression) {
  IlrdInfo info;
  info.adunit_id = impression.adUnitId;
  info.adunit_format = impression.adUnitFormat;
  info.currency = impression.currency;
  info.publisher_revenue = engine::Decimal::Parse(impression.publisherRevenue).value_or(engine::Decimal());
  info.network_firm_id = impression.networkFirmId;
  info.network_placement_id = impression.networkPlacementId;
  info.adsource_index = impression.adsourceIndex;
  info.precision = impression.precision;
  info.adsource_id = impression.adsourceId;
  info.id = impression.id;
  int segment = 0;
  const std::string& text = impression.segmentId;
  // A leading number is enough: "12abc" gives 12. Empty, non-numeric or too large text leaves
  // segment_id at IlrdInfo's own default.
  if (std::from_chars(text.data(), text.data() + text.size(), segment).ec == std::errc())
    info.segment_id = segment;
  return info;
}

DotManager& Dots() {
  return DotManager::Instance();
}

}  // namespace

// Entries are never removed, so the first wrapper keeps its placement for the registry's lifetime,
// and a second one made with the same id gets no callbacks through it. The video and interstitial
// registries are separate objects and do not see each other's ids.
bool AdListenerRegistry::Register(const AdContext& context, const std::string& placementId, AdWrap& wrap) {
  if (placementId.empty() || listeners_.contains(placementId)) return false;
  listeners_.emplace(placementId, &wrap);
  Sdk(context).SetListener(placementId, std::make_shared<AdWrap::Listener>(*context.threads, wrap));
  return true;
}

// ---- rewarded video ----

TopVideoAd::TopVideoAd(const AdContext& context, WrapATRewardVideoAd& registry, std::string id)
    : adId(std::move(id)), context_(context) {
  registry.Register(context_, adId, *this);
}

void TopVideoAd::loadAd() {
  if (adId.empty()) return;
  // With a load requested at 100 s, calls are dropped until 400 s; at 400 the difference is no
  // longer below 300 and a new request goes out. A load that never answers therefore cannot block
  // the placement for good.
  if (isLoading && Now() - lastLoadTime < kLoadTimeout) return;
  std::map<std::string, std::string> extra;
  const CommLoginResponse& user = DataManager::Instance().UserInfo();
  if (user.ID != 0) extra["UserId"] = std::to_string(user.ID);
  // A ready video keeps its id, so uuId still matches the UserExtraData sent with its load. A new
  // id is drawn when no video is ready or none has been drawn yet.
  if (!isAdReady() || uuId.empty()) uuId = NewUuId();
  // HandleReward takes this text apart again: app id 7 and uuId "ab12" travel as "7_ab12". The id
  // is hexadecimal, so it adds no "_" of its own.
  extra["UserExtraData"] = std::to_string(Config::Instance().appId()) + "_" + uuId;
  Sdk(context_).Load(engine::AdFormat::RewardedVideo, adId, extra);
  // The load's answer comes through ThreadManager's queue in a later turn, so it cannot clear the
  // flag before it is set here.
  isLoading = true;
  lastLoadTime = Now();
}

// Does not test readiness; callers ask isAdReady first. The location is stored because the
// handlers that report events read it from there.
void TopVideoAd::showAd(RewardLocation location) {
  rewardLocation = location;
  Sdk(context_).Show(adId, std::string(RewardLocationName(location)));
}

bool TopVideoAd::isAdReady() {
  return !adId.empty() && Sdk(context_).IsReady(adId);
}

void TopVideoAd::HandleLoaded() {
  isLoading = false;
  Fire(onAdLoadSuccess, adId);
}

void TopVideoAd::HandleLoadFailed(const std::string& code, const std::string& message) {
  isLoading = false;
  if (onAdLoadError) {
    // Copied as in AdWrap::Fire: a callback that clears the slot would otherwise destroy the
    // function while it runs.
    ErrorAction call = onAdLoadError;
    call(adId, code, message);
  }
  // A load has no location of its own, so the event names the latest show's, or "None" before the
  // first show.
  Dots().sendEvent("ad_show_butnone", DottingType::Tga,
                   AdEventProperties(RewardLocationName(rewardLocation), "RV"));
}

void TopVideoAd::HandleShown(const engine::AdImpression& impression) {
  // The wrapper is reused from one video to the next. A leftover isClose would make HandleReward
  // fire the close at once, and a leftover isReward would make an abandoned video count as
  // watched.
  isClose = false;
  isReward = false;
  Fire(onAdLoadShow, adId);
  Dots().sendEvent("ad_rv_show", DottingType::Af);
  Dots().sendEvent("ad_show", DottingType::Tga, AdEventProperties(RewardLocationName(rewardLocation), "RV"));
  Dots().UserAdd("ad_count_rv");
  // Must stay ahead of addRvCount, since DotEcpm reports only while the count is still 0.
  DotEcpm(engine::Decimal::Parse(impression.publisherRevenue).value_or(engine::Decimal()));
  DataManager::Instance().addRvCount();
}

void TopVideoAd::HandleReward(const engine::AdImpression& impression, const std::string& customData) {
  Dots().sendILRD(Ilrd(impression));
  CommHttpManager& http = CommHttpManager::Instance();
  http.lastEcpm = engine::Decimal::Parse(impression.publisherRevenue).value_or(engine::Decimal());
  // "appId_uuId": the piece after the first "_", up to the next one.
  const size_t first = customData.find('_');
  if (first == std::string::npos) {
    // Without a "_" in the custom data, the id of the latest load stands in.
    http.uuId = uuId;
  } else {
    // "7_ab12" and "7_ab12_x" both give "ab12": with no second "_" the piece runs to the end of
    // the text.
    const size_t second = customData.find('_', first + 1);
    http.uuId =
        customData.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  }
  isReward = true;
  Fire(onAdLoadReward, adId);
  // Covers a reward that arrives after its close. onAdLoadClose can fire more than once for one
  // video (tap, close, late reward), so whoever fills the slot must act on the first call only.
  if (isClose) Fire(onAdLoadClose, adId);
}

// Either the service's flag or an earlier HandleReward makes the close count as watched. With
// neither, onAdGiveUp fires; if the reward still comes later, HandleReward fires onAdLoadClose
// after that.
void TopVideoAd::HandleClosed(bool rewarded) {
  isClose = true;
  if (rewarded || isReward) {
    Fire(onAdLoadClose, adId);
    return;
  }
  Fire(onAdGiveUp, adId);
}

void TopVideoAd::HandleClicked() {
  Fire(onAdLoadClick, adId);
  Fire(onAdLoadClose, adId);  // a tap on the video counts as watched
}

// Fires neither onAdLoadClose nor onAdGiveUp: a close here would make an unplayed video count as
// watched.
void TopVideoAd::HandleShowFailed(const std::string& code, const std::string& message) {
  Dots().sendEvent("ad_show_fail", DottingType::Tga,
                   AdEventProperties(RewardLocationName(rewardLocation), "RV"));
  if (onAdShowFailed) {
    ErrorAction call = onAdShowFailed;
    call(adId, code, message);
  }
}

void TopVideoAd::DotEcpm(const engine::Decimal& revenue) {
  if (DataManager::Instance().getRvCount() != 0) return;
  // Revenue is for one impression, eCPM for a thousand. A revenue of 0.12 gives 120 and sends the
  // events for 60, 80 and 100; exactly 0.1 gives 100 and sends only 60 and 80, as the comparison
  // is strict.
  const engine::Decimal ecpm = revenue * engine::Decimal(1000);
  for (int threshold : {60, 80, 100, 150, 180, 200, 300})
    if (ecpm > engine::Decimal(threshold))
      Dots().sendEvent("Quvex_ilrd_over" + std::to_string(threshold), DottingType::None);
}

// ---- interstitial ----

TopInterstitialAd::TopInterstitialAd(const AdContext& context, WrapATInterstitialAd& registry, std::string id,
                                     std::string kind)
    : adId(std::move(id)), type(std::move(kind)), context_(context) {
  registry.Register(context_, adId, *this);
}

void TopInterstitialAd::loadAd() {
  // Unlike the video's, this flag has no time limit: only HandleLoaded or HandleLoadFailed lets
  // the next load through.
  if (adId.empty() || isLoading) return;
  isLoading = true;
  Sdk(context_).Load(engine::AdFormat::Interstitial, adId, {});
}

void TopInterstitialAd::showAd(RewardLocation location) {
  showAd(RewardLocationName(location));
}

void TopInterstitialAd::showAd(std::string_view location) {
  // Kept as an owned string because the handlers read it in later turns, when the caller's text
  // behind the view may be gone.
  rewardLocation = std::string(location);
  Sdk(context_).Show(adId, rewardLocation);
}

bool TopInterstitialAd::isAdReady() {
  return !adId.empty() && Sdk(context_).IsReady(adId);
}

void TopInterstitialAd::HandleLoaded() {
  isLoading = false;
  Fire(onAdLoadSuccess, adId);
}

void TopInterstitialAd::HandleLoadFailed(const std::string& code, const std::string& message) {
  isLoading = false;
  if (onAdLoadError) {
    ErrorAction call = onAdLoadError;
    call(adId, code, message);
  }
  Dots().sendEvent("ad_show_butnone", DottingType::Tga, AdEventProperties(rewardLocation, type));
}

void TopInterstitialAd::HandleShown(const engine::AdImpression& impression) {
  Fire(onAdLoadShow, adId);
  Dots().sendEvent("ad_show", DottingType::Tga, AdEventProperties(rewardLocation, type));
  Dots().UserAdd("ad_count_inter");
  // The revenue record goes out at the show, whereas a video sends its own in HandleReward.
  Dots().sendILRD(Ilrd(impression));
}

void TopInterstitialAd::HandleClosed(bool) {
  Fire(onAdLoadClose, adId);
}
// A tap does not count as a close here, unlike on a video; whoever waits goes on at HandleClosed.
void TopInterstitialAd::HandleClicked() {
  Fire(onAdLoadClick, adId);
}

void TopInterstitialAd::HandleShowFailed(const std::string&, const std::string&) {
  Dots().sendEvent("ad_show_fail", DottingType::Tga, AdEventProperties(rewardLocation, type));
  Fire(onAdLoadClose, adId);
}

// ---- banner ----

TopBannerAd::TopBannerAd(const AdContext& context, std::string id, int w, int h)
    : adId(std::move(id)), width(w), height(h), context_(context) {
  // A banner is made anew for every show: the newest one is the placement's listener.
  if (!adId.empty())
    Sdk(context_).SetListener(adId, std::make_shared<AdWrap::Listener>(*context.threads, *this));
}

void TopBannerAd::loadAd() {
  if (adId.empty()) return;
  Sdk(context_).Load(engine::AdFormat::Banner, adId,
                     {{"width", std::to_string(width)}, {"height", std::to_string(height)}});
}

void TopBannerAd::showAd(RewardLocation) {
  if (isLoaded) Sdk(context_).ShowBanner(adId, engine::BannerPosition::Bottom);
}

void TopBannerAd::hideAd() {
  if (isLoaded) Sdk(context_).HideBanner(adId);
}

void TopBannerAd::cleanAd() {
  if (isLoaded) Sdk(context_).RemoveBanner(adId);
  // After this, showing, hiding or cleaning again does nothing until another load succeeds.
  isLoaded = false;
}

void TopBannerAd::HandleLoaded() {
  // Loading does not show the banner; onAdLoadSuccess is the moment from which showAd has an
  // effect.
  isLoaded = true;
  Fire(onAdLoadSuccess, adId);
}

void TopBannerAd::HandleLoadFailed(const std::string& code, const std::string& message) {
  if (onAdLoadError) {
    ErrorAction call = onAdLoadError;
    call(adId, code, message);
  }
}

void TopBannerAd::HandleClicked() {
  Fire(onAdLoadClick, adId);
}

// ---- native ----

TopNativeAd::TopNativeAd(const AdContext& context, std::string id) : adId(std::move(id)), context_(context) {
  // Set directly, without a registry, so an earlier wrapper of the same placement does not keep a
  // later one from setting its listener.
  if (!adId.empty())
    Sdk(context_).SetListener(adId, std::make_shared<AdWrap::Listener>(*context.threads, *this));
}

void TopNativeAd::loadAd() {
  if (adId.empty() || isLoading) return;
  // Set before the request and cleared by either load handler, so overlapping calls make one
  // request.
  isLoading = true;
  Sdk(context_).Load(engine::AdFormat::Native, adId, {});
}

// Checks neither the id nor readiness; isAdReady answers for both and should be asked first.
void TopNativeAd::showAd(int y, RewardLocation) {
  Sdk(context_).ShowNative(adId, y);
}
bool TopNativeAd::isAdReady() {
  return !adId.empty() && Sdk(context_).IsReady(adId);
}
void TopNativeAd::HideAd() {
  if (!adId.empty()) Sdk(context_).HideNative(adId);
}

void TopNativeAd::HandleLoaded() {
  isLoading = false;
  Fire(onAdLoadSuccess, adId);
}

// Only the slot hears of a failed native load; no analytics event is sent, unlike for videos and
// interstitials.
void TopNativeAd::HandleLoadFailed(const std::string& code, const std::string& message) {
  isLoading = false;
  if (onAdLoadError) {
    ErrorAction call = onAdLoadError;
    call(adId, code, message);
  }
}

void TopNativeAd::HandleClicked() {
  Fire(onAdLoadClick, adId);
}

}  // namespace candrel
