/*
 * Looks a location's name up in a table indexed by the enum's value, so both must keep the same
 * order.
 */
#include "game/ads/RewardLocation.h"

#include <array>

namespace candrel {

std::string_view RewardLocationName(RewardLocation location) {
  static constexpr std::array<std::string_view, 11> kNames = {"None",     "新人奖励", "通关奖励", "悬浮奖励",
                                                              "棋子奖励", "消除奖励", "大转盘",   "储钱罐",
                                                              "任务",     "砸金蛋",   "老虎机"};
  // A negative value turns into a huge index, so the single upper check catches it too.
  const auto index = static_cast<size_t>(location);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

}  // namespace candrel
