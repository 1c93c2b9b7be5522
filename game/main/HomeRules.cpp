/*
 * Pure calculations for the main screen: each function works from its arguments alone and changes
 * nothing, so PanelMain does the reading and saving.
 */
#include "game/main/HomeRules.h"

#include <algorithm>

namespace candrel {

CurrentTier FindCurrentTier(const std::vector<WithdrawConfig>& tiers,
                            const std::map<std::string, int>& paidToday) {
  for (size_t i = 0; i < tiers.size(); ++i) {
    const auto paid = paidToday.find(tiers[i].CountKey());
    const int remaining = tiers[i].DailyRemaining(paid != paidToday.end() ? paid->second : 0);
    if (remaining > 0) return {static_cast<int>(i), remaining};
  }
  return {0, 0};
}

engine::Decimal PigMoneyAfterFeed(const engine::Decimal& saved, const engine::Decimal& coupons, int ratio,
                                  int max) {
  // FromScaled(1, 1) is one tenth. With 10 saved, a reward of 50 and ratio 3, the sum is 10 + 15 =
  // 25; a max of 20 cuts it to 20.
  const engine::Decimal fed = saved + coupons * engine::Decimal(ratio) * engine::Decimal::FromScaled(1, 1);
  const engine::Decimal cap(max);
  return fed > cap ? cap : fed;
}

std::string_view HomeButtonLocation(std::string_view buttonName) {
  const size_t first = buttonName.find('_');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = buttonName.substr(first + 1);
  // Without a second "_" the whole rest is taken. The result views the caller's text and must not
  // outlive it.
  return rest.substr(0, rest.find('_'));
}

}  // namespace candrel
