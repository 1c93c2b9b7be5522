#pragma once
// The golden egg: three rocking eggs, a limited number of plays a day. Tapping an egg costs a
// rewarded video; the server credits an amount, the tapped egg breaks to show it dressed in the look
// of the prize pool it falls in, the other two break to show made-up amounts from the other two
// pools, and after 4.4 s the prize dialog shows what was credited. The pools only dress the result;
// the amount is the server's. Opened without arguments.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/time/Scheduler.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/views/DialogBase.h"
#include "game/ads/RewardLocation.h"
#include "server/records/CommConfigBean.h"

namespace engine {
class Image;
class Node;
class Random;
class Text;
}  // namespace engine

namespace candrel {

class DialogEgg : public DialogBase, public MsgAutoCancel {
  ENGINE_COMPONENT(DialogEgg)
 public:
  static constexpr int kEggCount = 3;
  static constexpr std::string_view kSpriteFolder = "Sprites/Dialog/Egg/";
  static constexpr std::string_view kBreakSound = "Sound/UI/ui_breakegg_click";
  static constexpr std::string_view kAdPlace = "Egg";
  static constexpr std::string_view kQuest = "quest_goldenEgg";
  static constexpr std::string_view kLimitTip = "今日已达上限,请明日再来";
  static constexpr std::string_view kTipFormat = "剩余次数：<color=#60E000>{0}</color>";
  static constexpr double kCloseDelaySeconds = 3;
  static constexpr double kBannerDelaySeconds = 0.5;
  /// The break, in seconds from the tap's credit: the egg turns upright, the shell shows, the prize
  /// look grows in, the prize dialog opens.
  static constexpr float kUprightSeconds = 0.3f;
  static constexpr double kShellAt = 0.4;
  static constexpr double kLookAt = 1.9;
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr double kPrizeAt = 4.4;
  static constexpr float kTappedLookScale = 1.5f;
  /// The plays left at which the eggs wear the fresh picture.
  static constexpr int kFreshEggPlays = 15;

  /// The plays left today: the daily count, −1 (none used yet) read as the limit.
  static int PlaysLeft(int saved, int limit);
  /// The pool whose bounds (both inclusive) hold `coupons`, the first such of pools 0, 1, 2; 0 when
  /// none does.
  static int PoolOf(const engine::Decimal& coupons, const std::vector<EggAwardsPool>& pools);
  /// Pool `index`'s low and high bounds; 0 and 0 for a pool the section lacks.
  static std::pair<int, int> BoundsOf(const std::vector<EggAwardsPool>& pools, int index);
  /// The amount an egg showing pool `index` makes up: whole, from the low bound up to but not
  /// including the high one (the low bound when they leave no room).
  static int MadeUpAmount(const std::vector<EggAwardsPool>& pools, int index, engine::Random& random);

  RewardLocation location = RewardLocation::砸金蛋;
  int limitCount = 0;
  int currentCount = 0;
  bool btnCtrl = false;
  bool isCanClose = true;
  std::vector<EggAwardsPool> mAwardPool;
  std::string eggSprite;

  std::array<engine::Node*, kEggCount> eggs{};
  std::array<engine::Node*, kEggCount> halos{};
  std::array<engine::Node*, kEggCount> eggSui{};
  std::array<engine::Node*, kEggCount> glows{};
  engine::Node* Btn_Off = nullptr;
  engine::Node* Btn_Close = nullptr;
  engine::Text* number_tip = nullptr;
  std::array<engine::Text*, kEggCount> PoolReward{};
  engine::Node* Btn_again = nullptr;
  engine::Node* Tips = nullptr;

  /// The golden egg section of the remote configuration; null before it has arrived.
  static const CommGolden_Egg_Section* Get_Section();

  /// What egg `egg` shows once broken: its pool and amount (none while it is whole).
  struct Shown {
    int pool = 0;
    engine::Decimal amount;
  };
  const std::optional<Shown>& shown(int egg) const { return shown_[static_cast<size_t>(egg)]; }

  void OnInit(const ViewArgs& args) override;
  void OnShowed() override;
  void OnClick(engine::Node* node) override;
  void OnHideDone() override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;

 private:
  void ReadSection();
  void ShowTip();
  void Show();
  void Tap(int egg);
  void Credited(int egg, const engine::Decimal& coupons);
  void Break(int egg, int pool, const engine::Decimal& amount, bool tapped);
  void Prize();
  void StopBanner();
  engine::Node* LookOf(int egg, int pool) const;
  void CancelBreak();

  std::array<std::optional<Shown>, kEggCount> shown_;
  std::optional<engine::Decimal> pendingPrize_;  // credited, its prize dialog not yet opened
  std::vector<engine::TimerId> breakTimers_;
  engine::TimerId closeTimer_;
  engine::TimerId bannerTimer_;
};

}  // namespace candrel
