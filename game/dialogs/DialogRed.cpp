// Money: the dialog never decides an amount. The video path rewards what AdManager reports after
// the server's check; the tutorial packet rewards what the server's reward answer credited; only the
// newcomer packet is the client's own. Every callback is bound to the dialog (AdManager's and
// CommHttpManager's owner), so an answer that arrives after the dialog has gone runs nothing here;
// what the server credited meanwhile is in the balance all the same. A packet is rewarded at most
// once per opening, whatever the order of the callbacks.

#include "game/dialogs/DialogRed.h"

#include <algorithm>
#include <string>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioExtend.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/GameUtils.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/sidegames/tasks/DailyQuests.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

// Only the Tga event carries the properties; the Af one is the bare name.
void SendRedPackEvent(std::string_view name, engine::JsonValue properties) {
  DotManager& dots = DotManager::Instance();
  dots.sendEvent(name, DottingType::Tga, engine::WriteJson(properties));
  dots.sendEvent(name, DottingType::Af);
}

engine::JsonValue TypeProperty(RewardLocation kind) {
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set("red_pack_type", engine::JsonValue::MakeString(std::string(RewardLocationName(kind))));
  return properties;
}

// Read afresh for each event, so it is the saved count at that moment and not a number fixed to
// one packet.
int OpenRedNum() {
  return UserNetData::Instance().userNetInfo().openRedNum;
}

/// The bus takes the tutorial's target as the button's rectangle.
std::any GuideTarget(engine::Node* node) {
  return node != nullptr ? node->GetComponent<engine::RectTransform>() : nullptr;
}

void SendPassRedNum(int count) {
  MsgDispatcher::SendMsg("DialogRed", MsgNameDefine::MSG_REFRESH_HOME_NUM,
                         {false, std::string(RewardLocationName(RewardLocation::通关奖励)), count});
}

}  // namespace

// The default also covers RewardLocation::None, so a dialog opened without a kind still gets a
// picture.
std::string_view DialogRed::PictureOf(RewardLocation kind) {
  switch (kind) {
    case RewardLocation::悬浮奖励:
    case RewardLocation::棋子奖励:
      return "img_red_large";
    case RewardLocation::消除奖励:
      return "img_red_ordinary";
    default:
      return "img_red_super";
  }
}

// Open takes its two video-free routes on these same conditions. Changing one place alone would
// put the video mark on a packet that plays none, or leave it off one that does.
bool DialogRed::NeedsVideo(RewardLocation kind, bool duringGuide) {
  if (kind == RewardLocation::新人奖励) return false;
  if (kind == RewardLocation::通关奖励) return !duringGuide;
  return true;
}

// The newcomer packet falls to the default, and Reward then reports no quest.
std::string_view DialogRed::QuestOf(RewardLocation kind) {
  switch (kind) {
    case RewardLocation::通关奖励:
      return QuestType::kLevelPassPacket;
    case RewardLocation::悬浮奖励:
      return QuestType::kFloatingPacket;
    case RewardLocation::棋子奖励:
      return QuestType::kPiecePacket;
    case RewardLocation::消除奖励:
      return QuestType::kBlastPacket;
    default:
      return {};
  }
}

// The configuration keeps ownership of the section. Callers here fetch it at each use and take
// null as a ratio of 0.
const CommRedpack_Section* DialogRed::Get_Section() {
  return DataManager::Instance().CommConfig().Redpack_Section.get();
}

void DialogRed::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogRed);
}

void DialogRed::OnDynamicLoad() {
  Red_Bg = FindComponent<engine::Image>("Red_Bg");
  Btn_Open = FindNode("Btn_Open");
  Btn_Close = FindNode(AudioExtend::kCloseButton);
  WatchRV = FindNode("WatchRV");
}

void DialogRed::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  // Gives this packet its own number, which callbacks of earlier openings do not hold. The first
  // opening is 1, so the initial 0 in rewardedOpening_ matches no packet.
  ++opening_;
  matchSent_ = false;
  serverPending_ = false;
  reward = engine::Decimal();
  const RewardLocation* kind = args.empty() ? nullptr : std::any_cast<RewardLocation>(&args[0]);
  const bool* passHome = args.size() < 2 ? nullptr : std::any_cast<bool>(&args[1]);
  if (kind == nullptr) engine::LogError("DialogRed: opened without a packet kind");
  redType = kind != nullptr ? *kind : RewardLocation::None;
  // The flag is honoured for a level-clear packet only; with any other kind it is dropped, so the
  // saved count is left alone.
  isPassHome = redType == RewardLocation::通关奖励 && passHome != nullptr && *passHome;
  SendRedPackEvent("red_pack_show", TypeProperty(redType));

  const bool video = NeedsVideo(redType, GameMgr::Instance().IsGuide);
  if (Red_Bg) Red_Bg->sprite = std::string(kSpriteFolder) + std::string(PictureOf(redType));
  if (Btn_Open) {
    if (auto* image = Btn_Open->GetComponent<engine::Image>())
      image->sprite = std::string(kSpriteFolder) + "ic_red_open_" + (video ? "2" : "1");
  }
  if (WatchRV) WatchRV->SetActive(video);
  if (Btn_Close) Btn_Close->SetActive(false);
  engine::Scheduler& scheduler = engine().scheduler();
  // The object is reused, so a timer from the previous opening may still run. Reopened two seconds
  // in, the old timer would otherwise show the button after one second instead of three.
  scheduler.Cancel(closeTimer_);
  closeTimer_ = scheduler.After(this, kCloseDelaySeconds, [this, video] {
    // A packet without a video keeps the button hidden for good: it can be opened but not given
    // up.
    if (Btn_Close) Btn_Close->SetActive(video);
  });
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kPopupSound);
}

void DialogRed::OnShowed() {
  // Clears a banner, or a pending banner timer, left by an earlier opening before a new one is
  // drawn for.
  StopBanner();
  const int step = GameMgr::Instance().GuideStep();
  // Step 0 shows guide 1 and step 8 shows guide 9; Open hides them by the same numbers.
  if (step == 0 || step == 8) {
    if (Btn_Close) Btn_Close->SetActive(false);
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_SHOW, {step == 0 ? 1 : 9, GuideTarget(Btn_Open)});
  }
  if (GameMgr::Instance().IsGuide) return;
  const CommRedpack_Section* section = Get_Section();
  const int ratio = section != nullptr ? section->banner_ad_ratio : 0;
  // With a ratio of 30, rolls from 30 up end here and lower ones start the timer. The banner waits
  // a second, and StopBanner can still call it off in that time.
  if (engine().random().Range(0, 100) >= ratio) return;
  bannerTimer_ = engine().scheduler().After(this, kBannerDelaySeconds, [] {
    if (AdManager* ads = AdManager::Instance()) ads->loadBanner();
  });
}

void DialogRed::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name != AudioExtend::kCloseButton && name != "Btn_Open") return;
  if (GameUtils::IsFastClick()) return;
  if (name == "Btn_Open") {
    Open();
  } else {
    GiveUp();
  }
}

// A level's own packet is added to the saved count, so 2 becomes 3, and the next level loads. One
// opened from the saved packets is still in that count, because only Reward takes it out, so
// giving it up adds nothing and loads no level.
void DialogRed::GiveUp() {
  SendRedPackEvent("red_pack_click_giveup", TypeProperty(redType));
  if (redType == RewardLocation::通关奖励 && !isPassHome) {
    UserNetData& saved = UserNetData::Instance();
    const int count = saved.userNetInfo().passRedNum + 1;
    saved.SaveUserInfo("passRedNum", count, true);
    SendPassRedNum(count);
    MsgDispatcher::SendMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL);
  }
  const CommRedpack_Section* section = Get_Section();
  if (AdManager* ads = AdManager::Instance())
    ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
  Close();
}

void DialogRed::Open() {
  engine::JsonValue properties = TypeProperty(redType);
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(OpenRedNum()));
  SendRedPackEvent("red_pack_click_open", std::move(properties));

  // The callbacks below work from this copy. By the time an answer arrives, redType, isPassHome
  // and opening_ may describe another packet.
  const Offer offer{redType, isPassHome, opening_};
  GameMgr& game = GameMgr::Instance();
  if (redType == RewardLocation::新人奖励) {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE, {1});
    // The balance is set before Reward opens the prize dialog, whose messages tell the game that
    // money arrived without carrying an amount.
    DataManager::Instance().SetCurMoney(kNewcomerMoney);
    Reward(offer, engine::Decimal(kNewcomerCoupons));
    return;
  }
  if (redType == RewardLocation::通关奖励 && game.IsGuide) {
    if (serverPending_) return;  // one server reward per packet
    if (game.GuideStep() == 8)
      MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE,
                             {9, GuideTarget(Red_Bg != nullptr ? Red_Bg->node() : nullptr)});
    serverPending_ = true;
    CommHttpManager::Instance().GetServerReward(
        kGuideRewardType, kGuideRewardId,
        [this, offer](std::optional<ServerRewardInfo> info) {
          serverPending_ = false;
          if (!info) {
            // The tutorial goes on without this packet, and so does the game: the level was won, and
            // nothing else would bring the next one.
            MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_SHOW, {13});
            if (!offer.isPassHome) MsgDispatcher::SendMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL);
            // If the dialog now offers another packet, closing it would take that one away from
            // the player.
            if (offer.opening == opening_) Close();
            return;
          }
          // Two different sums arrive: user_info.money replaces the whole balance, while
          // info->money is this packet alone, turned into coupons for display.
          DataManager::Instance().SetCurMoney(info->user_info.money);
          Reward(offer, RedpackAndMoney::GetRedPackByMoney(info->money));
        },
        engine::Decimal(), this);
    return;
  }
  // The board is told once per opening, even if the player taps open again after a video that
  // brought no reward.
  if (redType == RewardLocation::棋子奖励 && !matchSent_) {
    matchSent_ = true;
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_MATCH_RED_BAG);
  }
  AdManager* ads = AdManager::Instance();
  if (ads == nullptr) {
    engine::LogError("DialogRed: no advert manager to show the packet's video");
    return;
  }
  // Only the reward callback closes the dialog on this route, so until one comes the packet stays
  // on offer and can be opened again or given up.
  ads->checkAd([this, offer](const engine::Decimal& coupons) { Reward(offer, coupons); }, {}, redType, this);
}

// Every route that credits a packet ends here. The opening's number is recorded before anything
// else, so if two answers arrive for opening 4, the second returns at once, without a second quest
// report, event or prize dialog.
void DialogRed::Reward(const Offer& offer, const engine::Decimal& coupons) {
  if (rewardedOpening_ == offer.opening) return;
  rewardedOpening_ = offer.opening;
  reward = coupons;
  const std::string_view quest = QuestOf(offer.kind);
  if (!quest.empty()) DailyQuests::Report(quest);
  engine::JsonValue properties = TypeProperty(offer.kind);
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(OpenRedNum()));
  properties.Set("red_pack_number", engine::JsonValue::MakeDecimal(coupons));
  SendRedPackEvent("red_pack_click_get", std::move(properties));
  // DialogGetPrize reads these by position and exact type: Decimal, RewardLocation, bool.
  // Reordering or changing a type would make it open without an amount or a location.
  DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, offer.kind, offer.isPassHome});
  if (offer.kind == RewardLocation::通关奖励 && offer.isPassHome) {
    UserNetData& saved = UserNetData::Instance();
    // A saved packet leaves the count only now that it is rewarded: 3 becomes 2, and 0 stays 0
    // rather than going negative.
    const int count = std::max(0, saved.userNetInfo().passRedNum - 1);
    saved.SaveUserInfo("passRedNum", count, true);
    SendPassRedNum(count);
  }
  // Opened again meanwhile for another packet: that one stays on offer.
  if (offer.opening == opening_) Close();
}

// The timer is cancelled before the banner is cleaned, otherwise a pending one could load a banner
// after the cleaning. Harmless when neither exists, so it serves both showing and hiding.
void DialogRed::StopBanner() {
  engine().scheduler().Cancel(bannerTimer_);
  bannerTimer_ = {};
  if (AdManager* ads = AdManager::Instance()) ads->cleanBannerAd();
}

void DialogRed::OnHideDone() {
  // A close timer left running would act on the button of a hidden dialog.
  engine().scheduler().Cancel(closeTimer_);
  StopBanner();
}

}  // namespace candrel
