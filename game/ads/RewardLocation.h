#pragma once
// Where a rewarded video or an interstitial is shown from; the member's name goes to analytics as
// "ad_location". The names are the designers' own.

#include <string_view>

namespace candrel {

enum class RewardLocation {
  None = 0,
  新人奖励 = 1,
  通关奖励 = 2,
  悬浮奖励 = 3,
  棋子奖励 = 4,
  消除奖励 = 5,
  大转盘 = 6,
  储钱罐 = 7,
  任务 = 8,
  砸金蛋 = 9,
  老虎机 = 10,
};

/// The member's name ("None", "大转盘", …); "None" for a value outside the list.
std::string_view RewardLocationName(RewardLocation location);

/// Which edge of the screen a banner sits at.
enum class BannerLocation { TOP = 0, BOTTOM = 1 };

}  // namespace candrel
