#pragma once
// What every call of the local server works with: the caller's application, the server's clock,
// the storage, the log, the rules a test or an operator may change (reward amounts, the device
// verdict) and the configuration documents. Calls are functions from a read request and this
// context to an envelope; they never throw and never see the cipher.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/WeChatOAuth.h"
#include "devserver/Wire.h"
#include "engine/data/Decimal.h"
#include "server/records/CommConfigWithDraw.h"

namespace candrel::devserver {

/// The amounts the server credits, in yuan (exact, whole coupons).
struct ServerRewards {
  engine::Decimal adReward = engine::Decimal::FromScaled(300, 4);     // per credited video: 0.03
  // Server reward type "2", the tutorial's level-win packet: 0.30, the first payout tier it promises.
  engine::Decimal redPacket = engine::Decimal::FromScaled(3000, 4);
  engine::Decimal piggyBankMax = engine::Decimal::FromScaled(20, 0);  // bound of type "4": 20
};

/// The rules the server applies that are settings rather than code.
struct ServerRules {
  ServerRewards rewards;
  /// The verdict on every reporting device: 0 genuine, anything else not (no rewards are credited to a
  /// user whose last update carried another verdict).
  int deviceType = 0;
  /// The server's day (payout caps, cache tables' hours) runs on UTC plus this offset: China time.
  int utcOffsetSeconds = 8 * 3600;
};

/// The configuration documents served by key ("commonconfig", "newvalue"), as their JSON text, and
/// the payout tiers read from "newvalue".
struct ConfigDocuments {
  std::map<std::string, std::string, std::less<>> texts;
  CommConfigWithDraw withdraw;
};

struct CallContext {
  std::string_view what;  // "POST en/user/login", for the log
  int appId = 0;          // the application the "app_id" header names (whose key read the body)
  std::int64_t now = 0;   // the server's clock, Unix seconds
  Storage& storage;
  ServerLog& log;
  const ServerRules& rules;
  const ConfigDocuments& configs;
  /// The WeChat OAuth stand-in whose tokens a bind accepts; null: no bind is accepted.
  const WeChatOAuth* wechat = nullptr;

  /// Logs `problem` as a warning naming the call and the application, and answers `code`/`message`.
  Envelope Refuse(int code, std::string message, std::string_view problem) const {
    log.Warning(std::string(what) + " (application " + std::to_string(appId) + "): " + std::string(problem));
    return Failure(code, std::move(message));
  }
  /// Logs a storage failure and answers with the server failure code.
  Envelope StorageFailed(std::string_view error) const {
    log.Error(std::string(what) + ": the storage failed: " + std::string(error));
    return Failure(ServerCodes::kServerFailure, "服务器繁忙");
  }
};

inline constexpr int kCouponScale = 4;  // 10,000 coupons to the yuan

/// The coupons of `yuan` when it is a whole number of them and within ±10^12 yuan; nullopt otherwise.
inline std::optional<std::int64_t> ToCoupons(const engine::Decimal& yuan) {
  if (yuan.Abs() > engine::Decimal(1'000'000'000'000LL)) return std::nullopt;
  const engine::Decimal whole = yuan.Round(kCouponScale);
  if (whole != yuan) return std::nullopt;              // a fraction of a coupon
  return (whole * engine::Decimal(10'000)).ToInt64();  // at most 4 places: the product is exact
}

/// Coupons as yuan, without trailing zeros: 1500 → 0.15.
inline engine::Decimal Yuan(std::int64_t coupons) {
  return engine::Decimal::FromScaled(coupons, kCouponScale).Normalize();
}

/// The start of the server day that holds `unixSeconds`, as Unix seconds.
inline std::int64_t ServerDayStart(std::int64_t unixSeconds, int utcOffsetSeconds) {
  const std::int64_t local = unixSeconds + utcOffsetSeconds;
  std::int64_t day = local / 86'400;
  if (local % 86'400 < 0) --day;
  return day * 86'400 - utcOffsetSeconds;
}

/// The first moment strictly after `unixSeconds` at which the server's clock reads `hour`:00:00.
inline std::int64_t NextHourAfter(std::int64_t unixSeconds, int hour, int utcOffsetSeconds) {
  std::int64_t at = ServerDayStart(unixSeconds, utcOffsetSeconds) + std::int64_t{hour} * 3600;
  if (at <= unixSeconds) at += 86'400;
  return at;
}

}  // namespace candrel::devserver
