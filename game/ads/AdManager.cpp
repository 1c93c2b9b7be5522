// The rewarded video's success runs from the wrapper's onAdLoadClose, which the clean-up empties on
// its first call, so a show pays at most once whatever mix of reward, close and click callbacks the
// service sends. Whatever the server confirms is kept (balance, piggy bank share) even when the
// caller has gone; only the caller's own action is bound to its owner.

#include "game/ads/AdManager.h"

#include <utility>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "server/records/UpdateUser.h"
#include "services/DotManager.h"

namespace candrel {

// Only the base and isShowAd are copied. The advert wrappers are held by unique_ptr and start out
// empty in the copy.
AdManager::AdManager(const AdManager& other) : SingletonGetMono<AdManager>(other), isShowAd(other.isShowAd) {}

AdContext AdManager::Context() {
  ThreadManager* threads = ThreadManager::Instance();
  if (threads == nullptr) threads = node()->AddComponent<ThreadManager>();
  return {&engine().adSdk(), threads};
}

// An empty action stays an empty function, so the callers' "if (failed)" tests keep working after
// binding. With an owner, the lambda holds its life reference instead of the pointer, and so never
// touches an owner that has gone.
std::function<void()> AdManager::Bound(std::function<void()> action, const engine::Object* owner) {
  if (!action) return {};
  if (owner == nullptr) return action;
  return [life = owner->Life(), action = std::move(action)] {
    if (life.Alive()) action();
  };
}

void AdManager::Init(std::string_view channel) {
  // Later calls do nothing, even with another channel.
  if (inited_) return;
  inited_ = true;
  const AdContext context = Context();
  // The service is initialised before the wrappers below are created and ask it for their first
  // adverts.
  context.sdk->Init({{"channel", std::string(channel)}});
  const AdSettings& ids = Config::Instance().Settings().ads;
  mInterstitialAd = std::make_unique<TopInterstitialAd>(context, interstitialListeners_, ids.interstitial_id,
                                                        std::string(KIND_INTER));
  mInterstitialAd->loadAd();
  mInterstitialPicAd = std::make_unique<TopInterstitialAd>(
      context, interstitialListeners_, ids.interstitial_pic_id, std::string(KIND_INTER_PIC));
  mInterstitialPicAd->loadAd();
  mRewardAd = std::make_unique<TopVideoAd>(context, videoListeners_, ids.reward_id);
  mRewardAd->loadAd();
  mNativeAd = std::make_unique<TopNativeAd>(context, ids.native_id);
  mNativeAd->loadAd();
}

// Empties the callbacks of the video and both interstitials, whichever of them was showing; banner
// and native adverts are left alone. Before Init the wrappers are null and are skipped.
void AdManager::CleanUp(bool playMusic) {
  for (AdWrap* wrap : {static_cast<AdWrap*>(mRewardAd.get()), static_cast<AdWrap*>(mInterstitialAd.get()),
                       static_cast<AdWrap*>(mInterstitialPicAd.get())})
    if (wrap != nullptr) wrap->ClearCallbacks();
  if (playMusic) SoundManager::Instance()->PlayMuisc(SoundConst::kBoardMusic);
}

// ---- rewarded video ----

bool AdManager::hasRewardAd() {
  // With adverts switched off this says "ready" even if no wrapper exists, so a caller must test
  // isShowAd before it dereferences mRewardAd.
  if (!isShowAd) return true;
  if (mRewardAd == nullptr) return false;
  if (mRewardAd->isAdReady()) return true;
  // Asking also starts a load, so a refusal now can turn into a ready video at a later call.
  mRewardAd->loadAd();
  return false;
}

void AdManager::showRewardAd(std::function<void()> actionSuccess, std::function<void()> actionFaild,
                             RewardLocation location, const engine::Object* owner) {
  Config& config = Config::Instance();
  // Neither callback runs when one of these gates stops the show; actionFaild is for a missing or
  // unplayable video.
  if (!config.IsGiveRed() || config.IsMaxRv()) return;  // each shows its own toast
  std::function<void()> success = Bound(std::move(actionSuccess), owner);
  std::function<void()> failed = Bound(std::move(actionFaild), owner);
  if (!hasRewardAd()) {
    if (failed) failed();
    LogicTips::AddTips(Config::NO_AD_TIP);
    return;
  }
  // With adverts off the request counts as a watched video and succeeds at once, without any
  // callback being installed.
  if (!isShowAd) {
    DataManager::Instance().addRvCount();
    if (success) success();
    return;
  }
  TopVideoAd& video = *mRewardAd;
  video.onAdLoadClose = [this, success](const std::string&) {
    CleanUp(true);  // first: a second close, reward or click of this show finds nothing to call
    if (success) success();
  };
  // Closed without a reward: nothing is paid, but a reward reported late still counts, so the
  // slots stay.
  video.onAdGiveUp = [this](const std::string&) {
    // Giving up calls neither of the caller's actions. Dropping the failure slot keeps a later
    // failure report from announcing "no advert", while onAdLoadClose stays in place for the late
    // reward.
    if (mRewardAd) mRewardAd->onAdShowFailed = {};
    SoundManager::Instance()->PlayMuisc(SoundConst::kBoardMusic);
    if (mRewardAd) mRewardAd->loadAd();
  };
  // The show could not be played: the caller hears it as "no advert".
  video.onAdShowFailed = [this, failed](const std::string&, const std::string&, const std::string&) {
    // This empties the success slot as well, so a reward reported after a failed show pays
    // nothing.
    CleanUp(true);
    if (failed) failed();
    LogicTips::AddTips(Config::NO_AD_TIP);
    if (mRewardAd) mRewardAd->loadAd();
  };
  video.showAd(location);
  SoundManager::Instance()->StopMuisc();
}

// Shows a rewarded video and lets its success start the server check, which works out the reward
// handed to actionSuccess. With adverts off, showRewardAd succeeds at once and the server is still
// asked.
void AdManager::checkAd(std::function<void(const engine::Decimal& reward)> actionSuccess,
                        std::function<void()> actionFaild, RewardLocation location,
                        const engine::Object* owner) {
  std::function<void(const engine::Decimal&)> success;
  if (actionSuccess) {
    // Bound() only takes actions without arguments, so the owner test is repeated here. The bound
    // flag keeps "no owner given" apart from "owner gone": without an owner the action runs and
    // the default LifeRef is never consulted.
    success = [life = owner != nullptr ? owner->Life() : engine::LifeRef(), bound = owner != nullptr,
               action = std::move(actionSuccess)](const engine::Decimal& reward) {
      if (!bound || life.Alive()) action(reward);
    };
  }
  // The server check itself is not the caller's: a watched video is checked and credited even when
  // the caller has gone meanwhile.
  showRewardAd([this, success] { ServerCheck(success); }, Bound(std::move(actionFaild), owner), location);
}

// Has three outcomes: no usable answer, which starts balance re-reads; a valid impression, which
// updates the balance and pays the caller; and a refusal. actionSuccess runs only for the valid
// one.
void AdManager::ServerCheck(std::function<void(const engine::Decimal&)> actionSuccess) {
  CommHttpManager::Instance().checkAd(
      [this, actionSuccess](bool ok, const std::string&, std::optional<CheckAdInfo> info) {
        if (!ok || !info) {
          DotManager::Instance().sendEvent("s2s_failed", DottingType::Tga, R"({"reason":"http"})");
          LogicTips::AddTips(SERVER_CHECK_FAILED_TIP);
          // Without an answer it is unknown whether the video was credited, so the balance is
          // fetched again instead of being guessed.
          RereadBalance(1);
        } else if (info->isValid) {
          // Makes any re-read still under way stale, so its answer cannot overwrite the balance
          // set on the next line.
          ++balanceAsk_;
          DataManager::Instance().SetCurMoney(info->user_info.money);
          // The reward comes from info->money, not from user_info.money, which is the new balance.
          // The balance is set first, so the caller's action already sees it.
          const engine::Decimal reward = RedpackAndMoney::GetRedPackByMoney(info->money);
          if (actionSuccess) actionSuccess(reward);
          MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ADD_PIG_PACKAGE, {std::any(reward)});
        } else {
          // The server refused this impression and credited nothing: nothing is shown as won.
          DotManager::Instance().sendEvent("s2s_failed", DottingType::Tga, R"({"reason":"isvalid"})");
          LogicTips::AddTips(SERVER_CHECK_FAILED_TIP);
        }
        // Runs after every outcome. The video's success callback loads nothing itself, so on this
        // path the next video is requested here.
        if (mRewardAd) mRewardAd->loadAd();
      },
      1, this);
}

// Each attempt takes a new number from balanceAsk_, and only the holder of the current number may
// act. Say the counter is 4: attempt 1 holds 5. If its answer arrives, the counter moves to 6 and
// the timer, still holding 5, stops. If the timer fires first, attempt 2 takes 6 and a late answer
// to 5 is dropped.
void AdManager::RereadBalance(int attempt) {
  const std::uint64_t ask = ++balanceAsk_;
  CommHttpManager::Instance().updateUserInfo(
      UpdateUserRequest{},
      [this, ask](const CommLoginResponse& record) {
        if (ask != balanceAsk_) return;
        // Retires this request's own number, which stops the pending timer from asking again.
        ++balanceAsk_;
        DataManager::Instance().SetCurMoney(record.money);
        MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_MONEY);
      },
      this);
  // The attempt numbered kBalanceRereads sets no timer, which ends the chain; its own answer is
  // still accepted.
  if (attempt < kBalanceRereads)
    engine().scheduler().After(
        this, kBalanceRereadSeconds,
        [this, ask, attempt] {
          if (ask == balanceAsk_) RereadBalance(attempt + 1);
        },
        engine::Clock::Realtime);
}

// ---- interstitials ----

bool AdManager::hasInterPicAd() {
  if (!isShowAd) return true;
  if (mInterstitialPicAd == nullptr) return false;
  if (mInterstitialPicAd->isAdReady()) return true;
  mInterstitialPicAd->loadAd();
  return false;
}

bool AdManager::hasInterAd() {
  if (!isShowAd) return true;
  if (mInterstitialAd == nullptr) return false;
  if (mInterstitialAd->isAdReady()) return true;
  mInterstitialAd->loadAd();
  return false;
}

void AdManager::showInterPicAd(int probability, std::string_view dotlocation, std::function<void()> action,
                               const engine::Object* owner) {
  if (GameMgr::Instance().IsGuide) return;
  // A probability of 30 lets draws below 30 through, and 0 never shows anything. A lost draw, like
  // a running tutorial, returns without calling the action, whereas a missing advert does call it.
  if (engine().random().Range(0, 100) >= probability) return;
  engine().scheduler().After(
      this, 1.0, [this, location = std::string(dotlocation), action = Bound(std::move(action), owner)] {
        ShowInterPic(location, action);
      });
}

void AdManager::showInterPicAd(std::string_view dotlocation, std::function<void()> action,
                               const engine::Object* owner) {
  // This overload shows at once, with no tutorial test, draw or delay.
  ShowInterPic(std::string(dotlocation), Bound(std::move(action), owner));
}

// Shared ending for both interstitials, also used directly when adverts are off. Both report the
// event ad_inter_pic; those from showInterAd carry the location "Inter".
void AdManager::InterClosed(std::string dotlocation, std::function<void()> action, bool music) {
  if (action) action();
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set("ad_location", engine::JsonValue::MakeString(std::move(dotlocation)));
  DotManager::Instance().sendEvent("ad_inter_pic", DottingType::Tga, engine::WriteJson(properties));
  CleanUp(music);
}

void AdManager::ShowInterPic(std::string dotlocation, std::function<void()> action) {
  // A missing advert must not hold up the caller, so the action runs immediately and no event is
  // sent.
  if (!hasInterPicAd()) {
    if (action) action();
    return;
  }
  if (!isShowAd) return InterClosed(std::move(dotlocation), std::move(action), true);
  // Not null here: with isShowAd set, hasInterPicAd() returns true only for an existing, ready
  // wrapper.
  TopInterstitialAd& ad = *mInterstitialPicAd;
  ad.onAdLoadClose = [this, dotlocation, action](const std::string&) {
    InterClosed(dotlocation, action, true);
    if (mInterstitialPicAd) mInterstitialPicAd->loadAd();
  };
  ad.showAd(std::string_view(dotlocation));
}

void AdManager::showInterAd(std::function<void()> action, const engine::Object* owner) {
  // These gates drop the action, unlike the missing advert below, which runs it.
  if (GameMgr::Instance().IsIosReview() || !Config::Instance().IsGiveRed()) return;
  std::function<void()> bound = Bound(std::move(action), owner);
  if (!hasInterAd()) {
    if (bound) bound();
    return;
  }
  if (!isShowAd) return InterClosed("Inter", std::move(bound), false);
  mInterstitialAd->onAdLoadClose = [this, bound](const std::string&) {
    InterClosed("Inter", bound, false);
    if (mInterstitialAd) mInterstitialAd->loadAd();
  };
  mInterstitialAd->showAd(std::string_view("Inter"));
  SoundManager::Instance()->StopMuisc();
}

// ---- banner and native ----

void AdManager::loadBanner() {
  isCloseBanner = false;
  if (mBannerAd) mBannerAd->cleanAd();
  const engine::IDevice& device = engine().device();
  // A screen 1920 high gets a banner of 100, one of 1921 gets 150.
  const int height = device.ScreenHeight() > 1920 ? 150 : 100;
  mBannerAd = std::make_unique<TopBannerAd>(Context(), Config::Instance().Settings().ads.banner_id,
                                            device.ScreenWidth(), height);
  mBannerAd->onAdLoadSuccess = [this](const std::string&) {
    // The load may finish after cleanBannerAd() was called; the flag then keeps the banner from
    // appearing.
    if (!isCloseBanner && mBannerAd) mBannerAd->showAd(RewardLocation::None);
  };
  mBannerAd->loadAd();
}

void AdManager::cleanBannerAd() {
  if (mBannerAd) mBannerAd->cleanAd();
  // Needed besides cleanAd(), because a load still under way would otherwise show its banner on
  // success.
  isCloseBanner = true;
}

void AdManager::showNativeAd(int y, RewardLocation location) {
  if (GameMgr::Instance().IsIosReview() || !isShowAd || mNativeAd == nullptr) return;
  // An advert that is not ready is only requested; nothing appears until a later call finds it
  // loaded.
  if (!mNativeAd->isAdReady()) {
    mNativeAd->loadAd();
    return;
  }
  // Hides the advert from an earlier call before showing one at the new position.
  mNativeAd->HideAd();
  mNativeAd->onAdLoadClick = {};
  mNativeAd->showAd(y, location);
  // Requests the next advert right after showing this one, ready for the following call.
  mNativeAd->loadAd();
}

void AdManager::removeNativeAd() {
  if (mNativeAd == nullptr) return;
  mNativeAd->HideAd();
  mNativeAd->onAdLoadClick = {};
  // Loads again after hiding, so that a later showNativeAd() can find an advert ready.
  mNativeAd->loadAd();
}

}  // namespace candrel
