#pragma once
// The withdrawal dialog's rules that need no scene: how the server's payout list is counted, how a
// tier cell looks, and what a refused payout tells the player.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/records/CommConfigWithDraw.h"
#include "server/records/WithDraw.h"

namespace candrel {

/// What the server's payout list says for today's tiers: paid payouts per tier amount (keyed by
/// WithdrawConfig::KeyOf, so 0.3 and 0.30 count together), their number, and whether any payout
/// still waits for review.
struct WithDrawTally {
  std::map<std::string, int> paidByAmount;
  int paid = 0;
  bool underReview = false;
};
WithDrawTally CountWithDraws(const std::vector<std::optional<WithDrawResp>>& records);

/// The look of one tier cell: the offered tier is highlighted, a tier with no payouts left today or
/// one before the offered tier is greyed and marked done (the offered tier too, once every tier is
/// used up), any other shows its remaining payouts.
enum class TierCellLook { Open, Current, Done };
TierCellLook TierCellLookOf(int index, int currentIndex, int remaining);

/// Whether `text` is a non-empty run of CJK ideographs only (U+4E00 to U+9FA5); false for text that
/// is not valid UTF-8.
bool IsIdeographsOnly(std::string_view text);

/// The reason shown after "提现失败：" for the server's failure `message`: the message itself when it
/// is ideographs only, else the error table's text for it, else "请稍候重试".
std::string WithDrawFailReason(std::string_view message);

}  // namespace candrel
