// Money: the lottery never decides an amount. The video's server check credits it and the reels only
// present it. A pull stays under way (isRolling) from the video request until the last reel stops; a
// video that cannot be shown ends it at once, a refused one (no red packets for this player, the
// day's videos used up) never starts it, and a pull whose video brings no credit (closed early, the
// server check failed) ends after kPullWaitSeconds, so the button never stays dead. Callbacks and
// reel starts are bound to the dialog.

#include "game/sidegames/lottery/DialogLottery.h"

#include <string>

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/GameUtils.h"
#include "framework/views/DialogMgr.h"
#include "game/ads/AdManager.h"
#include "game/sidegames/ActivityEvents.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/lottery/LotteryMgr.h"
#include "game/sidegames/lottery/ScollToDraw.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

constexpr std::string_view kActivityType = "老虎机";

}  // namespace

std::string DialogLottery::PoolText(const engine::Decimal& pool) {
  return engine::StringFormat("{0:f0}", pool);
}

const CommLottery_Section* DialogLottery::Get_Section() {
  return DataManager::Instance().CommConfig().Lottery_Section.get();
}

void DialogLottery::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogLottery);
}

void DialogLottery::OnDynamicLoad() {
  engine::Node* reels = FindNode("LotteryUI");
  LotteryUI = reels != nullptr ? reels->GetComponent<LotteryMgr>() : nullptr;
  RuleBG = FindNode("RuleBG");
  Text_Pool = FindComponent<engine::Text>("Text_Pool");
  if (LotteryUI == nullptr) engine::LogError("DialogLottery: the skin has no reels on LotteryUI");
}

void DialogLottery::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  isRolling = false;
  reward = engine::Decimal();
  if (LotteryUI != nullptr) LotteryUI->Init();
  if (RuleBG != nullptr) RuleBG->SetActive(false);
  if (TimeManager* time = TimeManager::Instance()) ShowPool(time->lotteryAll());
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_LOTTERY);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_LOTTERY, &DialogLottery::RefreshUI);
  SendActivityEvent(kActivityType, "activity_click_start");
}

void DialogLottery::ShowPool(const engine::Decimal& pool) {
  if (Text_Pool != nullptr) Text_Pool->text = PoolText(pool);
}

void DialogLottery::RefreshUI(const ParamList& args) {
  if (const auto* pool = MsgArg<engine::Decimal>(args, 0, MsgNameDefine::MSG_LOTTERY)) ShowPool(*pool);
}

void DialogLottery::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_Open") {
    if (isRolling || GameUtils::IsFastClick()) return;
    Pull();
  } else if (name == "Btn_Rule") {
    if (RuleBG != nullptr) RuleBG->SetActive(true);
  } else if (name == "Btn_RuleClose") {
    if (RuleBG != nullptr) RuleBG->SetActive(false);
  } else if (name == AudioExtend::kCloseButton) {
    if (isRolling && LotteryUI != nullptr) {
      for (const ScollToDraw* reel : LotteryUI->Scrolls)
        if (reel->Rolling()) return;  // the reels show a credit that is still to be shown
    }
    const CommLottery_Section* section = Get_Section();
    if (AdManager* ads = AdManager::Instance())
      ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
    Close();
    SendActivityEvent(kActivityType, "activity_click_close");
  }
}

void DialogLottery::Pull() {
  AdManager* ads = AdManager::Instance();
  if (ads == nullptr) {
    engine::LogError("DialogLottery: no advert manager to show the pull's video");
    return;
  }
  SendActivityEvent(kActivityType, "activity_click_rv");
  // The advert manager refuses these with its own toast and calls nothing back.
  Config& config = Config::Instance();
  const bool refused = !config.IsGiveRed() || config.IsMaxRv();
  if (!refused) {
    isRolling = true;
    const std::uint64_t pull = ++pulls_;
    engine().scheduler().After(
        this, kPullWaitSeconds,
        [this, pull] {
          if (pull == pulls_ && creditedPull_ != pull) isRolling = false;
        },
        engine::Clock::Realtime);
  }
  ads->checkAd([this](const engine::Decimal& coupons) { Credited(coupons); }, [this] { isRolling = false; },
               location, this);
}

void DialogLottery::Credited(const engine::Decimal& coupons) {
  creditedPull_ = pulls_;
  isRolling = true;  // from here until the last reel stops
  reward = coupons;
  UserNetData& saved = UserNetData::Instance();
  const int openRedNum = saved.userNetInfo().openRedNum + 1;
  saved.SaveUserInfo("openRedNum", openRedNum, true);
  SideGameCounts& counts = SideGameCounts::Instance();
  ++counts.lotteryPlays;
  counts.unshownCoupons += coupons;
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set("red_pack_number", engine::JsonValue::MakeDecimal(coupons));
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(openRedNum));
  SendActivityEvent(kActivityType, "activity_reward_get", std::move(properties));

  const auto prize = [this, coupons] {
    isRolling = false;
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::None, false});
    SideGameCounts::Instance().unshownCoupons -= coupons;
  };
  if (LotteryUI == nullptr || LotteryUI->Scrolls.size() != LotteryMgr::kReels) {
    prize();
    return;
  }
  const std::array<bool, LotteryMgr::kReels> red = LotteryMgr::RedReels(coupons, engine().random());
  for (std::size_t r = 0; r < LotteryMgr::kReels; ++r) {
    ScollToDraw* reel = LotteryUI->Scrolls[r];
    const bool last = r + 1 == LotteryMgr::kReels;
    const auto start = [reel, isRed = red[r], last, prize] {
      reel->DrawFun(isRed, last ? std::function<void()>(prize) : std::function<void()>());
    };
    if (kReelDelaySeconds[r] <= 0) {
      start();
    } else {
      engine().scheduler().After(this, kReelDelaySeconds[r], start);
    }
  }
}

void DialogLottery::OnHideDone() {
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_LOTTERY);
}

}  // namespace candrel
