// Ordering: a play is counted when the server's credit arrives, not when the egg is tapped, so a
// video that is closed early or refused costs no play. The break runs on timers owned by the dialog;
// while it runs the eggs take no taps and the close buttons do nothing. The credited amount waits in
// pendingPrize_ until the prize dialog shows it: should the dialog be taken down mid-break, it shows
// the prize at once rather than leave a credit unseen. A credit that arrives while another egg is
// breaking (two videos asked for in a row) is counted and shown straight away, without a break.

#include "game/sidegames/goldenegg/DialogEgg.h"
#include "game/sidegames/tasks/DailyQuests.h"

#include <algorithm>
#include <utility>

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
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
#include "game/sidegames/goldenegg/EggYoyo.h"
#include "services/DotManager.h"

namespace candrel {

namespace {

constexpr std::string_view kActivityType = "砸金蛋";
constexpr std::string_view kEggButton = "Btn_Egg_";

engine::Image* PictureOf(engine::Node* egg) {
  return egg != nullptr ? egg->GetComponent<engine::Image>() : nullptr;
}

// The first child of a look is taken to be its amount label.
engine::Node* TextOf(engine::Node* look) {
  return look != nullptr ? look->GetChild(0) : nullptr;
}

/// The egg number of "Btn_Egg_<n>": the third "_"-separated part; -1 when it is not 0..2.
int EggOfButton(std::string_view name) {
  // The length test lets exactly one character follow the prefix: "Btn_Egg_2" gives 2, while
  // "Btn_Egg_3" and "Btn_Egg_10" both give -1.
  if (name.size() != kEggButton.size() + 1 || name.substr(0, kEggButton.size()) != kEggButton) return -1;
  const char digit = name.back();
  return digit >= '0' && digit < '0' + DialogEgg::kEggCount ? digit - '0' : -1;
}

}  // namespace

// Only -1 stands for the limit. A saved 0 stays 0, so a used-up day is not refilled: with a limit
// of 15, -1 gives 15 and 0 gives 0.
int DialogEgg::PlaysLeft(int saved, int limit) {
  return saved == -1 ? limit : saved;
}

// A pool with fewer than two values counts as missing too, so callers can use the result without
// checking the section first.
std::pair<int, int> DialogEgg::BoundsOf(const std::vector<EggAwardsPool>& pools, int index) {
  if (index < 0 || static_cast<size_t>(index) >= pools.size()) return {0, 0};
  const std::vector<int>& value = pools[static_cast<size_t>(index)].value;
  if (value.size() < 2) return {0, 0};
  return {value[0], value[1]};
}

int DialogEgg::PoolOf(const engine::Decimal& coupons, const std::vector<EggAwardsPool>& pools) {
  for (int pool = 0; pool < kEggCount; ++pool) {
    // Missing pools are skipped here because BoundsOf() reports them as 0 to 0, which a credit of
    // zero would match.
    if (static_cast<size_t>(pool) >= pools.size() || pools[static_cast<size_t>(pool)].value.size() < 2)
      continue;
    const auto [low, high] = BoundsOf(pools, pool);
    // With both ends inclusive, a shared bound goes to the lower pool: for 10 to 20 and 20 to 30,
    // a credit of 20 gives pool 0. An amount in a gap between pools matches none and falls through
    // to 0.
    if (coupons >= engine::Decimal(low) && coupons <= engine::Decimal(high)) return pool;
  }
  return 0;
}

int DialogEgg::MadeUpAmount(const std::vector<EggAwardsPool>& pools, int index, engine::Random& random) {
  const auto [low, high] = BoundsOf(pools, index);
  return high > low ? random.Range(low, high) : low;
}

const CommGolden_Egg_Section* DialogEgg::Get_Section() {
  return DataManager::Instance().CommConfig().Golden_Egg_Section.get();
}

void DialogEgg::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogEgg);
}

void DialogEgg::OnDynamicLoad() {
  for (int i = 0; i < kEggCount; ++i) {
    const std::string n = std::to_string(i);
    const auto at = static_cast<size_t>(i);
    eggs[at] = FindNode("Egg" + n);
    halos[at] = FindNode("Halo" + n);
    eggSui[at] = FindNode("SuiOther" + n);
    glows[at] = FindNode("dan_glow" + n);
    // The reward labels count from 1 while the other nodes count from 0, so egg 0 goes with
    // "PoolReward1".
    PoolReward[at] = FindComponent<engine::Text>("PoolReward" + std::to_string(i + 1));
    // The rocking sits on the egg's parent, the node that Break() later turns upright. The check
    // keeps a holder that already has the component from getting a second one.
    if (eggs[at] != nullptr && eggs[at]->parent() != nullptr &&
        eggs[at]->parent()->GetComponent<EggYoyo>() == nullptr)
      eggs[at]->parent()->AddComponent<EggYoyo>();
  }
  Btn_Off = FindNode("Btn_Off");
  Btn_Close = FindNode(AudioExtend::kCloseButton);
  number_tip = FindComponent<engine::Text>("number_tip");
  Btn_again = FindNode("Btn_again");
  Tips = FindNode("Tips");
}

void DialogEgg::ReadSection() {
  const CommGolden_Egg_Section* section = Get_Section();
  limitCount = section != nullptr ? section->daily_limit_times : 0;
  mAwardPool = section != nullptr ? section->awards_pool : std::vector<EggAwardsPool>{};
  if (mAwardPool.size() < static_cast<size_t>(kEggCount))
    engine::LogError("DialogEgg: the golden egg section has " + std::to_string(mAwardPool.size()) +
                     " prize pools, not three; the missing ones show 0");
  // This needs limitCount from above, because an unused day takes its plays from it. Without a
  // section the limit is 0, so an unused day has no plays.
  currentCount = PlaysLeft(UserNetData::Instance().userCache0().eggCount, limitCount);
}

void DialogEgg::ShowTip() {
  if (number_tip) number_tip->text = engine::StringFormat(kTipFormat, currentCount);
}

void DialogEgg::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  location = RewardLocation::砸金蛋;
  ReadSection();
  ShowTip();
  for (int i = 0; i < kEggCount; ++i) {
    const auto at = static_cast<size_t>(i);
    if (halos[at]) halos[at]->SetActive(false);
    if (eggSui[at]) eggSui[at]->SetActive(false);
  }
  engine::Scheduler& scheduler = engine().scheduler();
  if (Btn_Close) Btn_Close->SetActive(false);
  // A timer left from an earlier opening would otherwise bring the close button back before this
  // opening's three seconds are over.
  scheduler.Cancel(closeTimer_);
  closeTimer_ = scheduler.After(this, kCloseDelaySeconds, [this] {
    if (Btn_Close) Btn_Close->SetActive(true);
  });
  // The old break and its prize must go before Show() below, which returns at once while a prize
  // is pending.
  CancelBreak();
  pendingPrize_.reset();
  isCanClose = true;
  Show();
  // Cancelling first keeps a repeated OnInit from leaving two handlers registered.
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_ADD_MONEY);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ADD_MONEY, [this](const ParamList&) { Show(); });
  SendActivityEvent(kActivityType, "activity_click_start");
}

void DialogEgg::OnShowed() {
  StopBanner();
  const CommGolden_Egg_Section* section = Get_Section();
  const int ratio = section != nullptr ? section->banner_ad_ratio : 0;
  // The draw is 0 to 99, so a ratio of 30 loads the banner on the draws 0 to 29, a ratio of 0
  // never and 100 on every showing.
  if (engine().random().Range(0, 100) >= ratio) return;
  bannerTimer_ = engine().scheduler().After(this, kBannerDelaySeconds, [] {
    if (AdManager* ads = AdManager::Instance()) ads->loadBanner();
  });
}

// An egg's children are its looks in pool order. The egg index is not checked here, so callers
// must pass 0 to 2.
engine::Node* DialogEgg::LookOf(int egg, int pool) const {
  engine::Node* node = eggs[static_cast<size_t>(egg)];
  return node != nullptr ? node->GetChild(static_cast<size_t>(pool)) : nullptr;
}

// Puts all three eggs back whole and rocking. It runs on opening, on "Btn_again" and on each money
// message, so it has to cope with being called at any point of a break.
void DialogEgg::Show() {
  // A prize still on its way keeps its break: the reset comes once it has been shown.
  if (pendingPrize_) return;
  CancelBreak();
  eggSprite = std::string(kSpriteFolder) + (currentCount == kFreshEggPlays ? "img_egg" : "img_egg2");
  for (int i = 0; i < kEggCount; ++i) {
    const auto at = static_cast<size_t>(i);
    shown_[at].reset();
    for (int pool = 0; pool < kEggCount; ++pool) {
      engine::Node* look = LookOf(i, pool);
      if (look == nullptr) continue;
      // The growing tween must end before the scale is reset, or its next step would overwrite the
      // 1.
      engine::KillTweensOf(look);
      if (engine::Node* text = TextOf(look); text != nullptr && text->parent() != look) text->SetParent(look);
      look->SetLocalScale({1, 1, 1});
      look->SetActive(false);
    }
    // Undoes what a break does to the picture, which gets the cracked sprite first and is then
    // disabled.
    if (engine::Image* picture = PictureOf(eggs[at])) {
      picture->sprite = eggSprite;
      picture->SetEnabled(true);
    }
    if (halos[at]) halos[at]->SetActive(false);
    if (eggSui[at]) eggSui[at]->SetActive(false);
    if (glows[at]) glows[at]->SetActive(true);
    if (eggs[at] != nullptr && eggs[at]->parent() != nullptr) {
      engine::Node* holder = eggs[at]->parent();
      // Ends a turn to upright that is still running, which would otherwise work against the new
      // rocking on the same node.
      engine::KillTweensOf(holder);
      if (EggYoyo* yoyo = holder->GetComponent<EggYoyo>()) yoyo->Play();
    }
  }
  for (int i = 0; i < kEggCount; ++i) {
    const auto [low, high] = BoundsOf(mAwardPool, i);
    if (PoolReward[static_cast<size_t>(i)])
      PoolReward[static_cast<size_t>(i)]->text = engine::StringFormat("{0}～{1}", low, high);
  }
  if (Tips) Tips->SetActive(true);
  if (Btn_again) Btn_again->SetActive(false);
  btnCtrl = true;
}

void DialogEgg::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (const int egg = EggOfButton(name); egg >= 0) {
    if (btnCtrl && !GameUtils::IsFastClick()) Tap(egg);
  } else if (name == "Btn_again") {
    if (!GameUtils::IsFastClick()) Show();
  } else if (name == AudioExtend::kCloseButton || name == "Btn_Off") {
    // isCanClose is false from the credit of a tapped egg until its prize is shown.
    if (!isCanClose || GameUtils::IsFastClick()) return;
    SendActivityEvent(kActivityType, "activity_click_close");
    const CommGolden_Egg_Section* section = Get_Section();
    if (AdManager* ads = AdManager::Instance())
      ads->showInterPicAd(section != nullptr ? section->inter_ad_ratio : 0, kAdPlace);
    Close();
  }
}

// Nothing is deducted or locked here, so a second egg can be tapped before the first video's
// credit arrives. Credited() therefore checks the plays again and handles eggs that are already
// broken.
void DialogEgg::Tap(int egg) {
  if (currentCount <= 0) {
    LogicTips::AddTips(kLimitTip);
    return;
  }
  // Reported at the tap, so the quest does not wait for a credit.
  DailyQuests::Report(kQuest);
  AdManager* ads = AdManager::Instance();
  if (ads == nullptr) {
    engine::LogError("DialogEgg: no advert manager to show the egg's video");
    return;
  }
  // The egg number travels with the callback, so the credit breaks the egg that was tapped. The
  // failure callback is empty because Tap() has changed no state that would need undoing.
  ads->checkAd([this, egg](const engine::Decimal& coupons) { Credited(egg, coupons); }, {}, location, this);
}

void DialogEgg::Credited(int egg, const engine::Decimal& coupons) {
  const int pool = PoolOf(coupons, mAwardPool);
  // Reached when more videos were asked for than plays remain: with one play left and two eggs
  // tapped, the first credit takes the count to 0 and the second ends here.
  if (currentCount <= 0) {
    LogicTips::AddTips(kLimitTip);  // the credit stands in the balance
    return;
  }
  // The eggs are broken already (a break under way or its result on show) for an earlier credit.
  const bool broken = !btnCtrl;
  // Taps stay blocked until Show() has made the eggs whole again.
  btnCtrl = false;
  SendActivityEvent(kActivityType, "activity_click_rv");

  // Only a credit that starts its own break may lock the close buttons, since that break's Prize()
  // unlocks them. One arriving after the prize was shown would leave them locked.
  if (!broken) isCanClose = false;
  // The saved value is the plays left, and the first play of the day replaces the -1: with a limit
  // of 15 it becomes 14.
  --currentCount;
  UserNetData& saved = UserNetData::Instance();
  saved.SaveUserCache0("eggCount", currentCount);
  ShowTip();
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_REFRESH_HOME_NUM,
                         {false, std::string(RewardLocationName(RewardLocation::砸金蛋)), currentCount});
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySounds(kBreakSound);
  const int openRedNum = saved.userNetInfo().openRedNum + 1;
  const int total = saved.userNetInfo().eggCount + 1;
  saved.SaveUserInfos({"openRedNum", "eggCount"}, {openRedNum, total});
  ++SideGameCounts::Instance().eggs;
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  // Plays used today, this one included: a limit of 15 with 14 left gives 1.
  properties.Set("activity_daily_num", engine::JsonValue::MakeInt(limitCount - currentCount));
  properties.Set("activity_total_num", engine::JsonValue::MakeInt(total));
  properties.Set("red_pack_number", engine::JsonValue::MakeDecimal(coupons));
  properties.Set("red_pack_id", engine::JsonValue::MakeInt(openRedNum));
  SendActivityEvent(kActivityType, "activity_reward_get", std::move(properties));

  if (broken) {
    // This credit is shown as it stands.
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::None});
    return;
  }
  // Set before the break starts, so that a money message leaves the break alone and OnHideDone()
  // can still show the prize.
  pendingPrize_ = coupons;
  Break(egg, pool, coupons, true);
}

// The tapped egg's run calls this again for the other two eggs when its look appears. Seconds from
// the credit: shell 0.4, look 1.9, the others' shells 2.3 and looks 3.8, full size at 4.3, prize
// at 4.4. Lengthening a step can push the others past the prize dialog. Both `egg` and `pool` must
// be 0 to 2.
void DialogEgg::Break(int egg, int pool, const engine::Decimal& amount, bool tapped) {
  const auto at = static_cast<size_t>(egg);
  shown_[at] = Shown{pool, amount};
  engine::Scheduler& scheduler = engine().scheduler();
  if (tapped && halos[at]) halos[at]->SetActive(true);
  if (eggs[at] != nullptr && eggs[at]->parent() != nullptr) {
    engine::Node* holder = eggs[at]->parent();
    // The rocking has to stop before the turn, as both rotate the holder. Stop() leaves it at an
    // angle, hence the tween to upright, which ends at 0.3, before the shell shows.
    if (EggYoyo* yoyo = holder->GetComponent<EggYoyo>()) yoyo->Stop();
    engine::DOLocalRotate(holder, {0, 0, 0}, kUprightSeconds);
  }
  if (engine::Image* picture = PictureOf(eggs[at]))
    picture->sprite = std::string(kSpriteFolder) + "img_egg_crack";

  breakTimers_.push_back(scheduler.After(this, kShellAt, [this, at] {
    if (eggSui[at]) eggSui[at]->SetActive(true);
    // Only the picture is disabled, not the node: the looks are children of the egg and would be
    // hidden with it.
    if (engine::Image* picture = PictureOf(eggs[at])) picture->SetEnabled(false);
    if (glows[at]) glows[at]->SetActive(false);
  }));
  breakTimers_.push_back(scheduler.After(this, kLookAt, [this, egg, pool, amount, tapped] {
    engine::Node* look = LookOf(egg, pool);
    if (look != nullptr) {
      look->SetActive(true);
      engine::Node* text = TextOf(look);
      if (text != nullptr) {
        // Truncated before formatting, so 12.9 reads 12 and not 13. The prize dialog gets the full
        // amount.
        if (auto* label = text->GetComponent<engine::Text>()) label->text = amount.Truncate().Format(0);
        // The label moves up to the egg before the look shrinks to zero, so it does not scale with
        // it, and goes back once the look has grown.
        text->SetParent(look->parent());
      }
      look->SetLocalScale({0, 0, 1});
      const float to = tapped ? kTappedLookScale : 1.0f;
      engine::DOScale(look, {to, to, 1}, kGrowSeconds).OnComplete([look, text] {
        if (text != nullptr) text->SetParent(look);
      });
    }
    // The untapped eggs stop here, which ends the recursion.
    if (!tapped) return;
    // The other two eggs show the other two pools, in an order drawn at even odds.
    std::vector<int> others, rest;
    // Each list ends up with two entries. For egg 0 and pool 2, `others` is {1, 2} and `rest` is
    // {0, 1}, or {1, 0} after the swap.
    for (int i = 0; i < kEggCount; ++i) {
      if (i != egg) others.push_back(i);
      if (i != pool) rest.push_back(i);
    }
    if (engine().random().Range(0, 2) == 1) std::swap(rest[0], rest[1]);
    for (size_t k = 0; k < others.size(); ++k)
      Break(others[k], rest[k], engine::Decimal(MadeUpAmount(mAwardPool, rest[k], engine().random())), false);
  }));
  // Scheduled for the tapped egg alone, so a break opens one prize dialog.
  if (tapped) breakTimers_.push_back(scheduler.After(this, kPrizeAt, [this] { Prize(); }));
}

void DialogEgg::Prize() {
  if (!pendingPrize_) return;
  const engine::Decimal coupons = *pendingPrize_;
  // Cleared before the dialog opens, so that OnHideDone() cannot show the same credit twice and
  // Show() may reset the eggs again.
  pendingPrize_.reset();
  DotManager::Instance().sendEvent("egg_redpack_show", DottingType::Tga);
  isCanClose = true;
  if (Tips) Tips->SetActive(false);
  if (Btn_again) Btn_again->SetActive(true);
  DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::None});
}

// Stops the timers only; running tweens are left to Show(). Break() just appends ids, so the list
// is emptied here.
void DialogEgg::CancelBreak() {
  engine::Scheduler& scheduler = engine().scheduler();
  for (engine::TimerId id : breakTimers_) scheduler.Cancel(id);
  breakTimers_.clear();
}

// Covers both cases: a banner still waiting for its half second and one already loaded.
void DialogEgg::StopBanner() {
  engine().scheduler().Cancel(bannerTimer_);
  bannerTimer_ = {};
  if (AdManager* ads = AdManager::Instance()) ads->cleanBannerAd();
}

void DialogEgg::OnHideDone() {
  engine::Scheduler& scheduler = engine().scheduler();
  scheduler.Cancel(closeTimer_);
  CancelBreak();
  StopBanner();
  MsgDispatcher::CancelLogicMsg(this, MsgNameDefine::MSG_ADD_MONEY);
  // The prize timer was cancelled above, so a credit whose break was cut short has to be shown
  // from here.
  if (pendingPrize_) {
    const engine::Decimal coupons = *pendingPrize_;
    pendingPrize_.reset();
    isCanClose = true;
    DialogMgr::Instance().ShowDialog(DialogName::DialogGetPrize, {coupons, RewardLocation::None});
  }
}

}  // namespace candrel
