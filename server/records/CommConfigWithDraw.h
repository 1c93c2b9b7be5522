#pragma once
// The withdrawal configuration ("newvalue"): the ladder of payout tiers in display order.

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

/// Not read.
struct CommWithdraw_Deposit {
  std::string des;
  bool manual_configuration = false;
  bool type = false;
};
ENGINE_JSON_RECORD(CommWithdraw_Deposit, des, manual_configuration, type)

/// One tier of the withdrawal ladder.
struct WithdrawConfig {
  enum class WithdrawType : int {
    None = 0,
    余额提现 = 1,
    金币提现 = 2,
    新人提现 = 3,
    独立提现不扣余额 = 5,
    猫狗新提现 = 9,
  };

  engine::Decimal amount;  // yuan
  int wd_type = 0;
  int autoPay = 0;
  int allowNum = 0;
  int dayCap = 0;
  int minActiveDays = 0;

  const engine::Decimal& WithdrawMoney() const { return amount; }
  WithdrawType Type() const { return static_cast<WithdrawType>(wd_type); }
  /// Paid out at once rather than reviewed by hand first.
  bool IsAutoWithdraw() const { return autoPay == 2; }
  int AllLimit() const { return allowNum; }
  int DailyLimit() const { return dayCap; }
  int MinActiveDays() const { return minActiveDays; }

  /// The key of `amount` in the per-tier payout counts: its value's shortest text, so that 0.3 and
  /// 0.30 (a tier and a payout record written differently) count as the same tier.
  static std::string KeyOf(const engine::Decimal& amount) { return amount.Normalize().ToString(); }
  std::string CountKey() const { return KeyOf(amount); }
  /// Payouts of this tier still allowed today, given those already paid; never below 0.
  int DailyRemaining(int paidToday) const { return dayCap > paidToday ? dayCap - paidToday : 0; }
};
ENGINE_JSON_RECORD(WithdrawConfig, amount, wd_type, autoPay, allowNum, dayCap, minActiveDays)

struct CommConfigWithDraw {
  std::shared_ptr<CommWithdraw_Deposit> Withdraw_Deposit;  // not read
  std::vector<WithdrawConfig> withdrawlist;
};
ENGINE_JSON_RECORD(CommConfigWithDraw, Withdraw_Deposit, withdrawlist)

}  // namespace candrel
