/*
 * Credits rewards to users and pays out their balance, with the storage holding the amounts as
 * whole coupons. Each call resolves the caller, runs its checks, and only then lets the storage
 * change anything. The user record read at the start is stale after a credit or payout, so those
 * paths call Reload before answering. Storage results carry two layers: an empty optional means
 * the storage failed, while the value inside, or an extra output, tells whether the money moved.
 */
#include "devserver/calls/MoneyCalls.h"

#include <optional>
#include <string>

#include "devserver/calls/UserCalls.h"

namespace candrel::devserver {
namespace {

constexpr const char* kRedPacketType = "2";
constexpr const char* kPiggyBankType = "4";

// The refusal of a reward to a device the verdict does not trust, or nullopt.
std::optional<Envelope> DeviceRefusal(const StoredUser& user, const CallContext& ctx) {
  // Judges by the verdict stored with the user, not by the current ctx.rules.deviceType, so
  // changing that rule does not by itself alter the outcome for a user already stored.
  if (user.deviceType == 0) return std::nullopt;
  return ctx.Refuse(
      ServerCodes::kDeviceRefused, "当前设备暂时无法领取奖励",
      "user " + std::to_string(user.id) + " has device verdict " + std::to_string(user.deviceType));
}

// The coupons of a reward setting; a setting finer than a coupon cannot be credited.
std::optional<std::int64_t> SettingCoupons(const engine::Decimal& yuan, const CallContext& ctx,
                                           Envelope& refusal) {
  auto coupons = ToCoupons(yuan);
  // 0.03 yuan gives 300 coupons, while 0.00005 is half a coupon and fails. Zero passes. The fault
  // lies in the server's settings and not in the request, so the player gets kServerFailure
  // instead of kBadAmount.
  if (!coupons || *coupons < 0) {
    refusal = ctx.StorageFailed("a reward setting is not a whole number of coupons");
    return std::nullopt;
  }
  return coupons;
}

}  // namespace

Envelope CheckAdCall(const CheckAdRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  if (auto refused = DeviceRefusal(*user, ctx)) return *refused;
  CheckAdInfo info;
  // Without an impression id a repeat could not be recognised, so nothing is credited. The answer
  // is still a success envelope, carrying the unchanged user record.
  if (!request.uniq_id || request.uniq_id->empty()) {
    ctx.log.Warning(std::string(ctx.what) + ": user " + std::to_string(user->id) + ": no impression id");
    info.user_info = ToLoginResponse(*user, false);
    return Success(info);
  }
  auto coupons = SettingCoupons(ctx.rules.rewards.adReward, ctx, refusal);
  if (!coupons) return refusal;
  std::string error;
  // The storage both checks the impression id and credits, so this call makes no separate lookup
  // first. False inside the optional means the id was credited before.
  auto credited =
      ctx.storage.CreditImpression(ctx.appId, user->id, *request.uniq_id, *coupons, ctx.now, error);
  if (!credited) return ctx.StorageFailed(error);
  auto after = Reload(ctx, user->id, refusal);
  if (!after) return refusal;
  info.user_info = ToLoginResponse(*after, false);
  if (!*credited) {
    ctx.log.Warning(std::string(ctx.what) + ": user " + std::to_string(user->id) +
                    ": the impression was credited before");
    return Success(info);
  }
  // Set only once the credit is known to be new. With the default setting, money is 0.03 and
  // red_envelope_val is 300, the same amount in the two units.
  info.isValid = true;
  info.money = Yuan(*coupons);
  info.red_envelope_val = static_cast<int>(*coupons);
  return Success(info);
}

Envelope ServerRewardCall(const ServerRewardRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  if (auto refused = DeviceRefusal(*user, ctx)) return *refused;
  ServerRewardInfo info;
  // Prepares the answer for the paths that credit nothing; after a credit it is replaced with the
  // reloaded record.
  info.user_info = ToLoginResponse(*user, false);
  // A missing type becomes empty text, matches neither known type and ends in the unknown-type
  // branch.
  const std::string type = request.type.value_or("");
  std::optional<std::int64_t> coupons;
  if (type == kRedPacketType) {
    coupons = SettingCoupons(ctx.rules.rewards.redPacket, ctx, refusal);
    if (!coupons) return refusal;
  } else if (type == kPiggyBankType) {
    auto asked = ToCoupons(request.money);
    if (!asked) {
      return ctx.Refuse(ServerCodes::kBadAmount, "金额错误",
                        "a piggy bank amount finer than a coupon or out of range");
    }
    auto bound = SettingCoupons(ctx.rules.rewards.piggyBankMax, ctx, refusal);
    if (!bound) return refusal;
    // Must come before the cap: std::min would let a zero or negative amount through to the
    // storage as a credit.
    if (*asked <= 0) {
      ctx.log.Warning(std::string(ctx.what) + ": user " + std::to_string(user->id) + ": an empty piggy bank");
      return Success(info);
    }
    // With the default bound of 20 yuan, a request for 25 is 250,000 coupons and is cut to
    // 200,000, while one for 5 stays at 50,000. The answer's money is this capped amount, not the
    // one asked for.
    coupons = std::min(*asked, *bound);
  } else {
    ctx.log.Warning(std::string(ctx.what) + ": user " + std::to_string(user->id) +
                    ": an unknown reward type");
    return Success(info);
  }
  std::string error;
  const std::string source = "type " + type;
  if (type == kPiggyBankType) {
    // The bank pays out once per server day, the day the other daily caps count in.
    auto credited = ctx.storage.CreditOncePerDay(
        user->id, *coupons, source, ServerDayStart(ctx.now, ctx.rules.utcOffsetSeconds), ctx.now, error);
    if (!credited) return ctx.StorageFailed(error);
    // The storage worked but this day's collection was already made, so the player gets the daily
    // cap code and no credit.
    if (!*credited) {
      return ctx.Refuse(ServerCodes::kDailyCap, "今日已领取,请明日再来",
                        "user " + std::to_string(user->id) + ": the piggy bank was collected today");
    }
  } else if (!ctx.storage.Credit(user->id, *coupons, ctx.now, error, source)) {
    return ctx.StorageFailed(error);
  }
  auto after = Reload(ctx, user->id, refusal);
  if (!after) return refusal;
  info.isValid = true;
  info.money = Yuan(*coupons);
  info.user_info = ToLoginResponse(*after, false);
  return Success(info);
}

Envelope WithdrawCall(const WithDrawRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  const std::string who = "user " + std::to_string(user->id);
  if (user->openid.empty()) {
    return ctx.Refuse(ServerCodes::kNotBound, "请先绑定微信", who + " has no WeChat account bound");
  }
  // A request that leaves the openid out, or sends it empty, is accepted; the bound openid is the
  // one that counts.
  if (request.openid && !request.openid->empty() && *request.openid != user->openid) {
    return ctx.Refuse(ServerCodes::kOpenidMismatch, "微信账号不符",
                      who + ": the payout names another openid");
  }
  auto coupons = ToCoupons(request.withdraw_value);
  if (!coupons || *coupons <= 0) {
    return ctx.Refuse(ServerCodes::kBadAmount, "金额错误",
                      who + ": the amount is not a positive coupon count");
  }
  const WithdrawConfig* tier = nullptr;
  for (const WithdrawConfig& candidate : ctx.configs.withdraw.withdrawlist) {
    // The first tier of that amount wins, so if the configuration lists an amount twice, the
    // limits and autoPay of the earlier entry apply.
    if (candidate.amount == request.withdraw_value) {
      tier = &candidate;
      break;
    }
  }
  if (tier == nullptr) {
    return ctx.Refuse(ServerCodes::kNoSuchTier, "提现金额不在档位中",
                      who + " asked for " + request.withdraw_value.ToString() + ", which is no tier");
  }
  std::string error;
  // With the default offset of eight hours the day turns at 16:00 UTC, which is midnight in China.
  const std::int64_t dayStart = ServerDayStart(ctx.now, ctx.rules.utcOffsetSeconds);
  auto counts = ctx.storage.CountWithdrawals(user->id, *coupons, dayStart, error);
  if (!counts) return ctx.StorageFailed(error);
  // The counts cover earlier payouts only, hence >=: with allowNum 1, a count of 0 passes and a
  // count of 1 is refused. A limit of 0 closes the tier. The daily check below works the same way.
  if (counts->all >= tier->allowNum) {
    return ctx.Refuse(ServerCodes::kTierUsedUp, "该档位提现次数已用完",
                      who + ": tier " + tier->amount.ToString() + " used up in all");
  }
  if (counts->since >= tier->dayCap) {
    return ctx.Refuse(ServerCodes::kDailyCap, "今日提现次数已用完",
                      who + ": tier " + tier->amount.ToString() + " used up today");
  }
  const int status = tier->IsAutoWithdraw() ? WithDrawResp::kStatusPaid : 1;
  // Takes the amount's text from the tier, not the request: a request for 0.3 against a tier
  // written 0.30 is recorded in the tier's form.
  WithdrawalOrder order{user->id, *coupons, tier->amount.ToString(), request.wd_type, status};
  WithdrawRefusal low = WithdrawRefusal::None;
  auto id = ctx.storage.Withdraw(order, ctx.now, low, error);
  if (!id) return ctx.StorageFailed(error);
  // A low balance comes back through `low` and not as a storage failure, so it has to be checked
  // before *id is used as a payout's id.
  if (low == WithdrawRefusal::LowBalance) {
    return ctx.Refuse(ServerCodes::kLowBalance, "余额不足", who + ": the balance is below the amount");
  }
  auto after = Reload(ctx, user->id, refusal);
  if (!after) return refusal;
  ctx.log.Info(std::string(ctx.what) + ": " + who + " withdrew " + tier->amount.ToString() +
               (status == WithDrawResp::kStatusPaid ? ", paid" : ", waiting for review"));
  return Success(
      WithDrawResponse{1, static_cast<int>(*id), WireSeconds(ctx.now), ToLoginResponse(*after, false)});
}

Envelope WithdrawListCall(const WithDrawListRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  std::string error;
  auto records = ctx.storage.ListWithdrawals(user->id, error);
  if (!records) return ctx.StorageFailed(error);
  WithDrawListResponse answer;
  // Creates the list even when there are no records, so a user without payouts gets an empty list;
  // the push_back below also relies on it.
  answer.GetUserWithdrawResp.emplace();
  for (const StoredWithdrawal& record : *records) {
    WithDrawResp item;
    item.id = static_cast<int>(record.id);
    item.created_at = WireSeconds(record.createdAt);
    item.updated_at = WireSeconds(record.updatedAt);
    item.uid = static_cast<int>(record.userId);
    item.app_id = record.appId;
    // The balance as recorded with that payout, not the user's present one.
    item.current_value = Yuan(record.balanceAfterCoupons);
    item.rv_count = record.rvCount;
    item.wd_type = record.wdType;
    // Prefers the recorded text because Yuan drops trailing zeros: 3000 coupons would come back as
    // 0.3 where the tier says 0.30. The coupon count serves only when the text does not parse.
    item.withdraw_value = engine::Decimal::Parse(record.amountText).value_or(Yuan(record.amountCoupons));
    item.status = record.status;
    answer.GetUserWithdrawResp->push_back(item);
  }
  return Success(answer);
}

}  // namespace candrel::devserver
