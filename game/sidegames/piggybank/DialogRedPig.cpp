// Money: the bank's content is the client's own figure, but what a collection pays is what the server
// credited. The bank is emptied and switched back to saving as soon as the server has confirmed the
// payout, before the prize is taken: a run that ends with the prize still on show, or a dialog closed
// while the answer was on its way, must not leave the same savings open for a second collection. The
// "MSG_ADD_MONEY" of the payout then only redraws what the bank already holds. One request at a time.

#include "game/sidegames/piggybank/DialogRedPig.h"

#include <string>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/text/StringFormat.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioExtend.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/GameUtils.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/ads/AdManager.h"
#include "game/sidegames/ActivityEvents.h"
#include "game/sidegames/SideGameCounts.h"
#include "server/records/CommConfigBean.h"
#include "server/records/ServerReward.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

// Sent with each activity event here, so start, video click, reward and close fall under one
// activity.
constexpr std::string_view kActivityType = "储钱罐";

/// The server has credited a collection: the bank is paid out and saves again from now on, the
/// counters move, and the prize shows what was credited. Runs whether or not the dialog is still open.
void Collected(const ServerRewardInfo& info) {
  // Works only through singletons and the server's answer, which is why it needs no dialog. The
  // order matters to the reader of the bank: flag and savings are stored before the prize dialog
  // opens, so whatever that dialog triggers already finds an empty, saving bank.
  UserNetData& saved = UserNetData::Instance();
  saved.SaveUserCache0("isContinueAdd", true);
  saved.SaveUserInfo("pigMoney", engine::Decimal(0), true);
  const int today = saved.userCache0().pigCount + 1;
  saved.SaveUserCache0("pigCount", today);
  DataManager::Instance().SetCurMoney(info.user_info.money);
  // The prize is worked out from the credited money, not from the savings, which are already zero
  // by now. info.money is this payout, while info.user_info.money above replaces the whole
  // balance.
  const engine::Decimal coupons = RedpackAndMoney::GetRedPackByMoney(info.money);
  DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::储钱罐});
  const UserNetInfo& user = saved.userNetInfo();
  const int openRedNum = user.openRedNum + 1;
  // This pigCount is the running total in the user record; the one in userCache0 above is the
  // daily count. Both new totals are computed before the save, so the event below reports the same
  // numbers that were stored.
  const int total = user.pigCount + 1;
  saved.SaveUserInfos({"openRedNum", "pigCount"}, {openRedNum, total});
  ++SideGameCounts::Instance().pigCollections;

  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set("activity_daily_num", engine::JsonValue::MakeInt(today));
  properties.Set("activity_total_num", engine::JsonValue::MakeInt(total));
  properties.Set("red_pack_number", engine::JsonValue::MakeDecimal(coupons));
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(openRedNum));
  SendActivityEvent(kActivityType, "activity_reward_get", std::move(properties));
}

}  // namespace

std::string DialogRedPig::SavingsText(const engine::Decimal& coupons) {
  return coupons.Format(0);
}

engine::Decimal DialogRedPig::CollectYuan(const engine::Decimal& coupons) {
  return RedpackAndMoney::GetMoneyByRedPack(coupons.Truncate());
}

// With a cap of 1000, 250.7 coupons are cut to 250 and give 0.25, and 1000 or more give 1. The
// first test also keeps a cap of 0 out of the division, and the second leaves only amounts below
// an int cap for the integer conversion.
float DialogRedPig::FillOf(const engine::Decimal& coupons, int cap) {
  if (cap <= 0 || coupons.IsZero() || coupons.IsNegative()) return 0;
  if (coupons >= engine::Decimal(cap)) return 1;
  return static_cast<float>(coupons.Truncate().ToInt64()) / static_cast<float>(cap);
}

const CommPiggy_Bank_Section* DialogRedPig::Get_Section() {
  return DataManager::Instance().CommConfig().Piggy_Bank_Section.get();
}

void DialogRedPig::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogRedPig);
}

void DialogRedPig::OnDynamicLoad() {
  // Later code checks each of these for null before use, so a layout lacking one loses just that
  // part of the display. New uses need the same check.
  PigImg = FindNode("PigImg");
  CoinEffect = FindComponent<engine::ParticleSystem>("CoinEffect");
  ReceiveBg = FindNode("ReceiveBg");
  UnclaimedBg = FindNode("UnclaimedBg");
  Btn_Close = FindNode(AudioExtend::kCloseButton);
  MoneyTxt = FindComponent<engine::Text>("MoneyTxt");
  MoneyTxt2 = FindComponent<engine::Text>("MoneyTxt2");
  PigFill = FindComponent<engine::Image>("PigFill");
}

void DialogRedPig::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  location = RewardLocation::储钱罐;
  engine::Scheduler& scheduler = engine().scheduler();
  if (Btn_Close) Btn_Close->SetActive(false);
  // Cancelling first restarts the full wait when the dialog is initialised again; an older timer
  // would otherwise show the button early.
  scheduler.Cancel(closeTimer_);
  closeTimer_ = scheduler.After(this, kCloseDelaySeconds, [this] {
    if (Btn_Close) Btn_Close->SetActive(true);
  });

  UserNetData& saved = UserNetData::Instance();
  // Only a bank open for collection is topped up; a saving bank may rightly stand at zero. The
  // amount is stored rather than just displayed because Collect reads the saved figure: 100
  // coupons become a request for 0.01 yuan.
  if (!saved.userCache0().isContinueAdd &&
      (saved.userNetInfo().pigMoney.IsZero() || saved.userNetInfo().pigMoney.IsNegative()))
    saved.SaveUserInfo("pigMoney", engine::Decimal(kEmptyBankCoupons), true);
  ShowState();

  // Dropping an earlier registration first keeps a dialog that is initialised again from handling
  // each message twice.
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_ADD_MONEY);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ADD_MONEY, &DialogRedPig::OnAddMoney);
  SendActivityEvent(kActivityType, "activity_click_start");

  scheduler.Cancel(coinTimer_);
  Shake();
  coinTimer_ = scheduler.Every(this, kCoinEverySeconds, [this] {
    if (CoinEffect) CoinEffect->Play();
    Shake();
  });
}

// Draws entirely from the saved data and keeps no copy, so it can be called after any change to
// the bank. Exactly one of the two panels is active, and both amount texts are filled so that
// either panel is right. Before the configuration arrives the cap counts as 0 and the fill stays
// empty.
void DialogRedPig::ShowState() {
  UserNetData& saved = UserNetData::Instance();
  const bool saving = saved.userCache0().isContinueAdd;
  if (ReceiveBg) ReceiveBg->SetActive(!saving);
  if (UnclaimedBg) UnclaimedBg->SetActive(saving);
  const engine::Decimal& savings = saved.userNetInfo().pigMoney;
  const std::string text = SavingsText(savings);
  if (MoneyTxt) MoneyTxt->text = text;
  if (MoneyTxt2) MoneyTxt2->text = text;
  const CommPiggy_Bank_Section* section = Get_Section();
  if (PigFill) PigFill->fillAmount = FillOf(savings, section != nullptr ? section->piggy_max : 0);
}

void DialogRedPig::Shake() {
  if (PigImg == nullptr) return;
  // Ends a shake still running before starting another, so that two never move the same node at
  // once.
  engine::KillTweensOf(PigImg, true);
  engine::DOShakePosition(PigImg, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness);
}

void DialogRedPig::OnShowed() {
  // Clears any banner or pending banner timer from an earlier showing before the draw decides
  // about a new one.
  StopBanner();
  const CommPiggy_Bank_Section* section = Get_Section();
  const int ratio = section != nullptr ? section->banner_ad_ratio : 0;
  // The draw is 0 to 99, so a ratio of 30 lets 0 to 29 through, a 30 in 100 chance. A ratio of 0,
  // also used without a configuration, never shows a banner, and 100 always does.
  if (engine().random().Range(0, 100) >= ratio) return;
  bannerTimer_ = engine().scheduler().After(this, kBannerDelaySeconds, [] {
    if (AdManager* ads = AdManager::Instance()) ads->loadBanner();
  });
}

void DialogRedPig::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_Pick") {
    if (!GameUtils::IsFastClick()) Collect();
  } else if (name == "Btn_PickNext") {
    LogicTips::AddTips(DataManager::Instance().IsFirstLogin() ? kFirstDayTip : kCollectedTip);
  } else if (name == AudioExtend::kCloseButton || name == "Btn_Off") {
    // A repeated tap leaves before the ad request, so one closing asks for one interstitial.
    if (GameUtils::IsFastClick()) return;
    const CommPiggy_Bank_Section* section = Get_Section();
    if (AdManager* ads = AdManager::Instance())
      ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
    Close();
  }
}

void DialogRedPig::Collect() {
  UserNetData& saved = UserNetData::Instance();
  // The collect button shows only in the collect state; a tap that reaches it otherwise pays nothing.
  if (collecting_ || saved.userCache0().isContinueAdd) return;
  SendActivityEvent(kActivityType, "activity_click_rv");
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kSpillSound);
  // Set before the request goes out: should the answer arrive within the call itself, its reset
  // must come after this, or the dialog would stay locked.
  collecting_ = true;
  // The answer may come after the dialog has gone, so the callback holds a handle and not the bare
  // pointer.
  const engine::Handle<DialogRedPig> self(this);
  CommHttpManager::Instance().GetServerReward(
      kRewardType, kRewardId,
      [self](std::optional<ServerRewardInfo> info) {
        // Cleared for a failed answer too, so the player can try the collection again.
        if (DialogRedPig* dialog = self.Get()) dialog->collecting_ = false;
        if (!info) return;  // refused or lost: the bank stays as it was
        Collected(*info);
        // Looked up afresh because Collected runs other code in between, and the dialog found
        // above need not still exist. The redraw switches the panels to the saving state.
        if (DialogRedPig* dialog = self.Get()) dialog->ShowState();
      },
      CollectYuan(saved.userNetInfo().pigMoney));
}

void DialogRedPig::OnAddMoney(const ParamList& args) {
  const auto* where = MsgArg<RewardLocation>(args, 0, MsgNameDefine::MSG_ADD_MONEY);
  if (where != nullptr && *where == RewardLocation::储钱罐) {
    UserNetData& saved = UserNetData::Instance();
    // Each value is written only if it still differs, so a payout already booked by Collected
    // causes no second save. Money from any other place leaves the bank's contents alone and leads
    // just to the redraw.
    if (!saved.userCache0().isContinueAdd) saved.SaveUserCache0("isContinueAdd", true);
    if (!saved.userNetInfo().pigMoney.IsZero()) saved.SaveUserInfo("pigMoney", engine::Decimal(0), true);
  }
  ShowState();
}

void DialogRedPig::StopBanner() {
  // The timer goes first, so that no banner is loaded after the cleanup below.
  engine().scheduler().Cancel(bannerTimer_);
  bannerTimer_ = {};
  if (AdManager* ads = AdManager::Instance()) ads->cleanBannerAd();
}

void DialogRedPig::OnHideDone() {
  // Undoes what opening set up: timers, banner, shake and message registration. A collection still
  // waiting for its answer is not cancelled; its callback books the payout without the dialog.
  engine::Scheduler& scheduler = engine().scheduler();
  scheduler.Cancel(closeTimer_);
  scheduler.Cancel(coinTimer_);
  StopBanner();
  if (PigImg) engine::KillTweensOf(PigImg, true);
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_ADD_MONEY);
  SendActivityEvent(kActivityType, "activity_click_close");
}

}  // namespace candrel
