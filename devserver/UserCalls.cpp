/*
 * Turns requests that are already read into answer envelopes. LoginCall checks the request, passes
 * a DeviceLogin to Storage::LoginDevice and shapes the stored row with ToLoginResponse. Refusals
 * and storage failures are envelopes too: the details go to the log, and the client gets a code
 * and a short message.
 */
#include "devserver/UserCalls.h"

#include <algorithm>
#include <limits>

#include "engine/data/Decimal.h"
#include "server/records/ServerTimeResponse.h"

namespace candrel::devserver {
namespace {

constexpr int kCouponScale = 4;  // 10,000 coupons to the yuan

// The coupon count is taken as a number with four decimal places: 12,500 coupons are 1.25 yuan.
engine::Decimal Yuan(std::int64_t coupons) {
  return engine::Decimal::FromScaled(coupons, kCouponScale).Normalize();
}

}  // namespace

int WireSeconds(std::int64_t seconds) {
  // Clamped before the cast, so 2,147,483,648 becomes 2,147,483,647 and not a negative time.
  return static_cast<int>(
      std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Envelope ServerTimeCall(std::int64_t now) {
  return Success(ServerTimeResponse{WireSeconds(now)});
}

CommLoginResponse ToLoginResponse(const StoredUser& user, bool isRegister) {
  CommLoginResponse record;
  record.ID = static_cast<int>(user.id);
  record.created_at = WireSeconds(user.createdAt);
  record.update_at = WireSeconds(user.updatedAt);
  record.login_at = WireSeconds(user.loginAt);
  record.device_id = user.deviceId;
  record.country = user.country;
  record.adid = user.adid;
  record.app_id = user.appId;
  record.app_version = user.appVersion;
  record.coin = static_cast<int>(user.coin);
  record.money = Yuan(user.moneyCoupons);
  record.total_money = Yuan(user.totalMoneyCoupons);
  record.is_register = isRegister ? 1 : 0;
  return record;
}

Envelope LoginCall(const CommLoginRequest& request, int appId, std::int64_t now, Storage& storage,
                   ServerLog& log) {
  if (request.platform != 0) {
    log.Warning("login: platform " + std::to_string(request.platform) + " is not a device login");
    return Failure(ServerCodes::kBadParameters, "不支持的登录方式");
  }
  // An app_id of 0 in the body counts as not named. The header's id is the one stored in either
  // case.
  if (request.app_id != 0 && request.app_id != appId) {
    log.Warning("login: the body names application " + std::to_string(request.app_id) + ", the header " +
                std::to_string(appId));
    return Failure(ServerCodes::kBadParameters, "应用不符");
  }
  // The device id is half of the user's unique key, so empty ones would all share one row per
  // application.
  if (!request.device_id || request.device_id->empty()) {
    log.Warning("login: no device id");
    return Failure(ServerCodes::kBadParameters, "缺少设备号");
  }
  // Fields the request leaves out become empty text, which replaces what an earlier login stored.
  DeviceLogin login{appId, *request.device_id, request.country.value_or(""), request.adid.value_or(""),
                    request.app_version.value_or("")};
  std::string error;
  std::optional<LoginOutcome> outcome = storage.LoginDevice(login, now, error);
  if (!outcome) {
    log.Error("login: the users table failed: " + error);
    return Failure(ServerCodes::kServerFailure, "服务器繁忙");
  }
  if (outcome->created) {
    log.Info("login: user " + std::to_string(outcome->user.id) + " made for application " +
             std::to_string(appId));
  }
  return Success(ToLoginResponse(outcome->user, outcome->created));
}

}  // namespace candrel::devserver
