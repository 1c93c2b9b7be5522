#pragma once
// The main screen's rules that need no scene: which withdrawal tier is offered now, how a credited
// reward feeds the piggy bank, and what a home button reports to analytics.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Decimal.h"
#include "server/records/CommConfigWithDraw.h"

namespace candrel {

/// The tier offered now and how many of its payouts are left today.
struct CurrentTier {
  int index = 0;
  int remaining = 0;
};

/// The first tier in ladder order with payouts left today (its dayCap less today's paid count of its
/// amount, keyed by the amount's text); tier 0 with none left when every tier is used up or the
/// ladder is empty.
CurrentTier FindCurrentTier(const std::vector<WithdrawConfig>& tiers,
                            const std::map<std::string, int>& paidToday);

/// The piggy bank after a credited reward of `coupons`: `ratio` tenths of the reward are added, and
/// the content never exceeds `max` (a content already above `max` is brought down to it). Exact.
engine::Decimal PigMoneyAfterFeed(const engine::Decimal& saved, const engine::Decimal& coupons, int ratio,
                                  int max);

/// What a home button reports as "home_page_location": the part of its name after the first "_"
/// and before the next one ("Btn_Task" → "Task"); empty for a name without one.
std::string_view HomeButtonLocation(std::string_view buttonName);

}  // namespace candrel
