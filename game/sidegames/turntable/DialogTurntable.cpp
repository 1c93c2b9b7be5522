// Money: the wheel never decides an amount. The video's server check credits it, and the amount
// AdManager reports is what the prize dialog shows; the sector drawn afterwards only picks how it is
// presented. Every callback is bound to the dialog, so a credit that arrives after the dialog has gone
// runs nothing here (the balance has it all the same). A credit that arrives while the wheel still
// turns for an earlier one is shown at once instead of being lost under the running spin.

#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/tasks/DailyQuests.h"

#include <algorithm>
#include <string>

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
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
#include "game/sidegames/turntable/TurnTable.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

constexpr std::string_view kActivityType = "大转盘";

}  // namespace

// ShowResult takes the empty label as the sign to open no prize dialog. An unknown type falls to
// "normal", so its credit is still shown.
std::string_view DialogTurntable::PrizeLabel(int type) {
  switch (type) {
    case TurnTableBean::TYPE_BIG:
    case TurnTableBean::TYPE_BIG2:
    case TurnTableBean::TYPE_BIG3:
      return "big";
    case TurnTableBean::TYPE_SUPER:
      return "super";
    case TurnTableBean::TYPE_THANK:
      return {};
    default:
      return "normal";
  }
}

int DialogTurntable::SpinsLeft(int turntableCount, int limit) {
  // 0 has to mean that all spins are used, hence the separate mark: with a limit of 5, -1 gives 5,
  // 0 gives 0 and 3 stays 3.
  return turntableCount == -1 ? limit : turntableCount;
}

const CommLucky_Turntable_Section* DialogTurntable::Get_Section() {
  return DataManager::Instance().CommConfig().Lucky_Turntable_Section.get();
}

void DialogTurntable::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogTurntable);
}

void DialogTurntable::OnDynamicLoad() {
  turnable_bg = FindComponent<TurnTable>("turnable_bg");
  number_tip = FindComponent<engine::Text>("number_tip");
  Btn_Off = FindNode("Btn_Off");
  Btn_Close = FindNode(AudioExtend::kCloseButton);
  if (turnable_bg == nullptr) engine::LogError("DialogTurntable: the skin has no wheel on turnable_bg");
}

void DialogTurntable::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  const CommLucky_Turntable_Section* section = Get_Section();
  // Without a section the limit is 0, so an unused day (-1) also reads as 0 spins and StartSpin
  // answers with the limit toast.
  limitCount = section != nullptr ? section->daily_limit_times : 0;
  currentCount = SpinsLeft(UserNetData::Instance().userCache0().turntableCount, limitCount);
  if (number_tip != nullptr) number_tip->text = std::to_string(currentCount);
  if (Btn_Close != nullptr) Btn_Close->SetActive(false);
  engine::Scheduler& scheduler = engine().scheduler();
  // A timer left from an earlier showing would bring the close button back before this showing's
  // three seconds are over.
  scheduler.Cancel(closeTimer_);
  closeTimer_ = scheduler.After(this, kCloseDelaySeconds, [this] {
    if (Btn_Close != nullptr) Btn_Close->SetActive(true);
  });
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_TURNTABLE_SUCCESS);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_TURNTABLE_SUCCESS, &DialogTurntable::win);
  SendActivityEvent(kActivityType, "activity_click_start");
}

void DialogTurntable::OnShowed() {
  StopBanner();
  const CommLucky_Turntable_Section* section = Get_Section();
  const int ratio = section != nullptr ? section->banner_ad_ratio : 0;
  // A ratio of 30 lets a draw of 29 through and stops at 30; a ratio of 0 stops every draw from 0
  // up.
  if (engine().random().Range(0, 100) >= ratio) return;
  bannerTimer_ = engine().scheduler().After(this, kBannerDelaySeconds, [] {
    if (AdManager* ads = AdManager::Instance()) ads->loadBanner();
  });
}

void DialogTurntable::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  const bool closing = name == AudioExtend::kCloseButton || name == "Btn_Off";
  if (!closing && name != "Btn_Start") return;
  // Covers closing as well as starting, so a turning wheel keeps its dialog until the result is
  // due.
  if (turnable_bg != nullptr && !turnable_bg->IsIdle()) return;
  if (GameUtils::IsFastClick()) return;
  if (name == "Btn_Start") {
    StartSpin();
    return;
  }
  SendActivityEvent(kActivityType, "activity_click_close");
  const CommLucky_Turntable_Section* section = Get_Section();
  if (AdManager* ads = AdManager::Instance())
    ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
  Close();
}

void DialogTurntable::StartSpin() {
  // The count is only checked here and goes down in Credited, so a video that brings no credit
  // costs no spin.
  if (currentCount <= 0) {
    LogicTips::AddTips(kLimitTip);
    return;
  }
  SendActivityEvent(kActivityType, "activity_click_rv");
  AdManager* ads = AdManager::Instance();
  if (ads == nullptr) {
    engine::LogError("DialogTurntable: no advert manager to show the spin's video");
    return;
  }
  ads->checkAd([this](const engine::Decimal& coupons) { Credited(coupons); }, {}, location, this);
}

void DialogTurntable::Credited(const engine::Decimal& coupons) {
  DailyQuests::Report(kQuest);
  // Two videos credited for one spin left must not read back as a fresh day (−1).
  currentCount = std::max(0, currentCount - 1);
  // Saved before the wheel turns, so the spin stays used even if its result is never shown. With a
  // limit of 5 the day's first credit replaces -1 with 4.
  UserNetData::Instance().SaveUserCache0("turntableCount", currentCount);
  if (number_tip != nullptr) number_tip->text = std::to_string(currentCount);
  SideGameCounts& counts = SideGameCounts::Instance();
  ++counts.spins;
  // Holds credits whose prize dialog has not opened. ShowResult takes the amount off again when it
  // opens that dialog; a consolation result leaves it in.
  counts.unshownCoupons += coupons;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kTurnSound);
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_NUM,
                         {false, std::string(RewardLocationName(location)), currentCount});
  // The wheel can present one credit at a time. The flag is tested besides IsIdle because a
  // stopped wheel may still owe its result, and starting again would overwrite `reward` before
  // win() has read it.
  if (turnable_bg == nullptr || !turnable_bg->IsIdle() || resultOwed_) {
    ShowResult(TurnTableBean::TYPE_NORMAL, coupons);
    return;
  }
  // Amount and flag are set before the wheel starts, because win() ignores a stop message while no
  // result is owed.
  reward = coupons;
  resultOwed_ = true;
  turnable_bg->startMove();
}

void DialogTurntable::win(const ParamList& args) {
  const int* type = MsgArg<int>(args, 0, MsgNameDefine::MSG_TURNTABLE_SUCCESS);
  if (type == nullptr || *type < TurnTableBean::TYPE_NORMAL || *type > TurnTableBean::TYPE_BIG3) return;
  if (!resultOwed_) return;
  // Cleared before the result is shown, so a repeated stop message cannot present the same credit
  // twice.
  resultOwed_ = false;
  ShowResult(*type, reward);
}

void DialogTurntable::ShowResult(int type, const engine::Decimal& coupons) {
  const std::string_view label = PrizeLabel(type);
  // Only the analytics amount changes for a consolation result; `coupons` itself, and what the
  // server credited, stay as they are.
  engine::Decimal reported = coupons;
  if (label.empty()) {
    LogicTips::AddTips(kThanksTip);
    reported = engine::Decimal();
  } else {
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::None, false});
    SideGameCounts::Instance().unshownCoupons -= coupons;
  }
  UserNetData& saved = UserNetData::Instance();
  const UserNetInfo& info = saved.userNetInfo();
  // Consolation results are numbered and counted too, so both totals advance by one for each
  // result shown, whatever the sector.
  const int openRedNum = info.openRedNum + 1;
  const int total = info.turntableCount + 1;
  saved.SaveUserInfos({"openRedNum", "turntableCount"}, {openRedNum, total});
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  // Spins used today: with a limit of 5 and 3 left this reports 2.
  properties.Set("activity_daily_num", engine::JsonValue::MakeInt(limitCount - currentCount));
  properties.Set("activity_total_num", engine::JsonValue::MakeInt(total));
  properties.Set("red_pack_number", engine::JsonValue::MakeDecimal(reported));
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(openRedNum));
  SendActivityEvent(kActivityType, "activity_reward_get", std::move(properties));
}

void DialogTurntable::StopBanner() {
  engine().scheduler().Cancel(bannerTimer_);
  bannerTimer_ = {};
  if (AdManager* ads = AdManager::Instance()) ads->cleanBannerAd();
}

void DialogTurntable::OnHideDone() {
  engine().scheduler().Cancel(closeTimer_);
  StopBanner();
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_TURNTABLE_SUCCESS);
  // A flag left set would make the next showing's first credit skip the wheel and go straight to
  // the prize dialog.
  resultOwed_ = false;
}

}  // namespace candrel
