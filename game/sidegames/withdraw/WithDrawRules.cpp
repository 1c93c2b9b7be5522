/*
 * These are pure functions over the server's answers: one tallies the payout list, one picks a
 * tier cell's look, and the others turn a failure message into text for the player. They keep no
 * state, so they can be called in any order.
 */
#include "game/sidegames/withdraw/WithDrawRules.h"

#include <cstdint>

#include "framework/tables/ErrorCodeTemplateMgr.h"

namespace candrel {

WithDrawTally CountWithDraws(const std::vector<std::optional<WithDrawResp>>& records) {
  WithDrawTally tally;
  for (const std::optional<WithDrawResp>& record : records) {
    // Empty entries are skipped, and a status other than paid or review counts towards nothing.
    if (!record) continue;
    if (record->status == WithDrawResp::kStatusPaid) {
      ++tally.paidByAmount[WithdrawConfig::KeyOf(record->withdraw_value)];
      ++tally.paid;
    } else if (record->status == WithDrawResp::kStatusReview) {
      tally.underReview = true;
    }
  }
  return tally;
}

TierCellLook TierCellLookOf(int index, int currentIndex, int remaining) {
  // Done is tested first, so an offered tier with nothing remaining is Done and not Current.
  if (remaining <= 0 || index < currentIndex) return TierCellLook::Done;
  return index == currentIndex ? TierCellLook::Current : TierCellLook::Open;
}

bool IsIdeographsOnly(std::string_view text) {
  if (text.empty()) return false;
  size_t i = 0;
  while (i < text.size()) {
    // Every ideograph of the range is three UTF-8 bytes: 1110xxxx 10xxxxxx 10xxxxxx.
    if (i + 3 > text.size()) return false;
    const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
               b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    // The payload bits are joined as 4, 6 and 6: E4 B8 AD gives 0x4E2D, which is in range. A
    // full-width comma, U+FF0C, is not, so a message containing one goes to the error table.
    const std::uint32_t code =
        (std::uint32_t{b0 & 0x0Fu} << 12) | (std::uint32_t{b1 & 0x3Fu} << 6) | (b2 & 0x3Fu);
    if (code < 0x4E00 || code > 0x9FA5) return false;
    i += 3;
  }
  return true;
}

std::string WithDrawFailReason(std::string_view message) {
  if (IsIdeographsOnly(message)) return std::string(message);
  if (const ErrorCodeTemplate* row = ErrorCodeTemplateMgr::Instance().FindErrorByMsg(message))
    return row->Content();
  return "请稍候重试";
}

}  // namespace candrel
