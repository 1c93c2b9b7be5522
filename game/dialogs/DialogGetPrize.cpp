/*
 * Presents a prize that has already been credited and, on the tap that takes it, announces the
 * money and moves a won level on. OnInit reads the amount and its origin from the arguments,
 * OnShowed chooses between the advert layout and the plain one, OnClick settles the prize once per
 * opening, and OnHideDone clears the advert. The same object can be opened again over an untaken
 * prize, so taken_ and nextLevelOwed_ carry what the replaced prize still owes.
 */
#include "game/dialogs/DialogGetPrize.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/GameUtils.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogRed.h"
#include "server/records/CommConfigBean.h"

namespace candrel {

// Truncating first leaves Format(0) no fraction to round, so 1234.9 reads 1234 and never 1235.
std::string DialogGetPrize::MoneyText(const engine::Decimal& coupons) {
  return "红包券×<size=35><color=#FFF000>" + coupons.Truncate().Format(0) + "</color></size>";
}

void DialogGetPrize::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogGetPrize);
}

void DialogGetPrize::OnDynamicLoad() {
  Btn_GetPrize = FindNode("Btn_GetPrize");
  Pos = FindNode("Pos");
  Bg = FindComponent<engine::RectTransform>("Bg");
  moneyTxt = FindComponent<engine::Text>("moneyTxt");
}

void DialogGetPrize::OnInit(const ViewArgs& args) {
  // A second prize (a packet the board released meanwhile) can arrive while one is still on show:
  // the one on show has been credited, so the rest of the game hears of it now, and a won level's
  // move to the next level waits for the player's tap on the new one.
  if (location != RewardLocation::None && !taken_ && node()->activeInHierarchy()) {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_MONEY);
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ADD_MONEY, {location});
    // Must run before location and IsPassHome are overwritten below. The OR keeps an older debt: a
    // level prize replaced twice still moves the game on after the third prize is tapped.
    nextLevelOwed_ = nextLevelOwed_ || (location == RewardLocation::通关奖励 && !IsPassHome);
  } else {
    nextLevelOwed_ = false;
  }
  DialogBase::OnInit(args);
  ++opening_;
  taken_ = false;
  // The pointer form of any_cast yields null on a wrong type instead of throwing, so a mistyped
  // argument is handled like a missing one. The match is exact: an int in place of the Decimal
  // does not count.
  const auto* coupons = args.empty() ? nullptr : std::any_cast<engine::Decimal>(&args[0]);
  const auto* where = args.size() < 2 ? nullptr : std::any_cast<RewardLocation>(&args[1]);
  const bool* passHome = args.size() < 3 ? nullptr : std::any_cast<bool>(&args[2]);
  if (coupons == nullptr || where == nullptr)
    engine::LogError("DialogGetPrize: opened without the coupons and the reward's location");
  money = coupons != nullptr ? *coupons : engine::Decimal();
  location = where != nullptr ? *where : RewardLocation::None;
  IsPassHome = passHome != nullptr && *passHome;
  if (moneyTxt) moneyTxt->text = MoneyText(money);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kOpenSound);
}

void DialogGetPrize::OnShowed() {
  const int step = GameMgr::Instance().GuideStep();
  // Step 1 sends 2 and step 9 sends 10. OnClick sends the same numbers with the hide message, so
  // both places must change together.
  if (step == 1 || step == 9) {
    MsgDispatcher::SendMsg(
        this, MsgNameDefine::MSG_GUIDE_SHOW,
        {step == 1 ? 2 : 10,
         std::any(Btn_GetPrize != nullptr ? Btn_GetPrize->GetComponent<engine::RectTransform>() : nullptr)});
  }
  isShowNative = false;
  if (!GameMgr::Instance().IsGuide) {
    const CommRedpack_Section* section = DialogRed::Get_Section();
    const int ratio = section != nullptr ? section->native_ad_ratio : 0;
    // With a ratio of 30, a roll of 29 shows the advert and a roll of 30 does not. No
    // configuration counts as 0.
    isShowNative = engine().random().Range(0, 100) < ratio;
  }
  if (isShowNative) {
    if (AdManager* ads = AdManager::Instance()) ads->showNativeAd(AdManager::kNativeY, location);
  }
  PlaceBg(isShowNative ? kNativeBgY : kPlainBgY);
}

void DialogGetPrize::PlaceBg(float y) {
  if (Bg == nullptr) return;
  Bg->SetAnchoredPosition({Bg->anchoredPosition().x, y});
}

void DialogGetPrize::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  if (node->name() != "Btn_GetPrize" || taken_ || GameUtils::IsFastClick()) return;
  // Set before any message goes out, so a further tap on this opening announces nothing twice.
  taken_ = true;
  const int step = GameMgr::Instance().GuideStep();
  if (step == 1 || step == 9)
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GUIDE_HIDE, {step == 1 ? 2 : 10});
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_MONEY);
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ADD_MONEY, {location});
  // A packet from the main screen's saved ones has no level waiting behind it, so it moves nothing
  // on unless an earlier replaced prize left that owed.
  if ((location == RewardLocation::通关奖励 && !IsPassHome) || nextLevelOwed_)
    MsgDispatcher::SendMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL);
  nextLevelOwed_ = false;
  const CommRedpack_Section* section = DialogRed::Get_Section();
  if (AdManager* ads = AdManager::Instance())
    ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio_getreward : 0, kAdPlace);
  Close();
}

void DialogGetPrize::OnHideDone() {
  if (AdManager* ads = AdManager::Instance()) ads->removeNativeAd();
  isShowNative = false;
}

}  // namespace candrel
