#pragma once
// The calls that move money. Amounts are exact decimals of yuan on the wire and whole coupons
// (10,000 to the yuan) in storage; an amount finer than a coupon is refused, never rounded.
//
// Rewards (check ad, server reward) go only to a user whose last update carried a genuine device
// verdict (device_type 0); others get 10000025. A credit adds to both the balance and the total.
//
// Payout checks, in order, each with its own code: a bound openid (and, when the request names one,
// the same), an amount that is exactly one of the tiers of "newvalue" compared as decimals (0.3 is
// 0.30), the tier's allowNum in all, its dayCap within the server day, then the balance. The payout
// deducts the amount and records status 2 (paid) when the tier's autoPay is 2, else 1 (waiting for
// review); the record keeps the tier's amount as the configuration writes it, so that the client's
// per-tier counts, keyed by that text, match.

#include "devserver/calls/CallContext.h"
#include "server/records/CheckAd.h"
#include "server/records/ServerReward.h"
#include "server/records/WithDraw.h"

namespace candrel::devserver {

/// POST check/imp_callback: an empty uniq_id, or one already credited for this application, is
/// answered isValid false (nothing credited); otherwise the ad reward setting is credited once and
/// answered isValid true with money = the yuan credited and red_envelope_val = its coupons.
Envelope CheckAdCall(const CheckAdRequest& request, const CallContext& ctx);

/// POST get/server_reward: type "2" credits the red packet setting; type "4" (the piggy bank) credits
/// the money the request names, at most the piggy bank bound setting (a request above it gets the
/// bound); money not above 0 or an unknown type is answered isValid false.
Envelope ServerRewardCall(const ServerRewardRequest& request, const CallContext& ctx);

/// POST set/userwithdraw: effect 1, create_id, t = the server's clock and the user record after the
/// deduction.
Envelope WithdrawCall(const WithDrawRequest& request, const CallContext& ctx);

/// POST get/userwithdraw: the user's payout records, newest first.
Envelope WithdrawListCall(const WithDrawListRequest& request, const CallContext& ctx);

}  // namespace candrel::devserver
