/*
 * Answers the clock call and the calls about one player, each time turning a request record into
 * an envelope. A player call first settles which user it concerns, by device for the login and
 * bind or by id for the update and reset, and only then writes to the storage. The bind and the
 * update read the user back afterwards, so the answer shows the row as stored. Lookups give nested
 * optionals: an empty outer one is a storage fault explained in `error`, an empty inner one means
 * there is no such user.
 */
#include "devserver/calls/UserCalls.h"

#include <algorithm>
#include <limits>

#include "server/records/ServerTimeResponse.h"

namespace candrel::devserver {
namespace {

// Reached from LoginCall, which has already matched the application. The token is checked before
// the device is looked up, so a caller without an accepted token learns nothing about which
// devices have users.
Envelope Bind(const CommLoginRequest& request, const CallContext& ctx) {
  if (!AcceptWeChatToken(ctx, request.token, request.openid)) {
    return ctx.Refuse(ServerCodes::kBadToken, "微信授权失败", "bind without a token issued for its openid");
  }
  if (!request.device_id || request.device_id->empty()) {
    return ctx.Refuse(ServerCodes::kBadParameters, "缺少设备号", "bind without a device id");
  }
  std::string error;
  auto user = ctx.storage.FindDevice(ctx.appId, *request.device_id, error);
  if (!user) return ctx.StorageFailed(error);
  if (!*user)
    return ctx.Refuse(ServerCodes::kUnknownUser, "用户不存在", "bind of a device that never logged in");
  // `openid` may be dereferenced here only because AcceptWeChatToken has refused a missing or
  // empty one; keep that check first. An empty result is a storage fault, and a verdict other than
  // the two refusals below lets the bind go on.
  auto refusal =
      ctx.storage.Bind(ctx.appId, (*user)->id, *request.openid, request.name.value_or(""), ctx.now, error);
  if (!refusal) return ctx.StorageFailed(error);
  if (*refusal == BindRefusal::OpenidTaken) {
    return ctx.Refuse(ServerCodes::kOpenidTaken, "该微信已绑定其他账号",
                      "user " + std::to_string((*user)->id) + ": the openid is bound to another user");
  }
  if (*refusal == BindRefusal::UserBoundElsewhere) {
    return ctx.Refuse(ServerCodes::kAlreadyBound, "账号已绑定其他微信",
                      "user " + std::to_string((*user)->id) + " is bound to another openid");
  }
  Envelope failed;
  auto bound = Reload(ctx, (*user)->id, failed);
  if (!bound) return failed;
  ctx.log.Info(std::string(ctx.what) + ": user " + std::to_string(bound->id) + " bound to WeChat");
  return Success(ToLoginResponse(*bound, false));
}

}  // namespace

// A plain cast would turn times past the 32-bit range into negative ones; clamping pins them to
// the limit, so 2147483648 becomes 2147483647.
int WireSeconds(std::int64_t seconds) {
  return static_cast<int>(
      std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Envelope ServerTimeCall(const CallContext& ctx) {
  return Success(ServerTimeResponse{WireSeconds(ctx.now)});
}

bool AcceptWeChatToken(const CallContext& ctx, const std::optional<std::string>& token,
                       const std::optional<std::string>& openid) {
  if (!token || token->empty() || !openid || openid->empty() || ctx.wechat == nullptr) return false;
  return ctx.wechat->TokenIssued(*token, *openid, ctx.now);
}

// `isRegister` comes from the caller, not from the stored user: only the device login can pass
// true, so a bind or update is not taken for a registration.
CommLoginResponse ToLoginResponse(const StoredUser& user, bool isRegister) {
  CommLoginResponse record;
  record.ID = static_cast<int>(user.id);
  record.created_at = WireSeconds(user.createdAt);
  record.update_at = WireSeconds(user.updatedAt);
  record.login_at = WireSeconds(user.loginAt);
  record.name = user.name;
  record.avatar_url = user.avatarUrl;
  record.device_id = user.deviceId;
  record.openid = user.openid;
  record.country = user.country;
  record.adid = user.adid;
  record.app_id = user.appId;
  record.app_version = user.appVersion;
  // The stored balance is 64 bits wide and the wire's is not: 3000000000 goes out as 2147483647,
  // and a negative balance as 0.
  record.coin = static_cast<int>(std::clamp<std::int64_t>(user.coin, 0, std::numeric_limits<int>::max()));
  record.money = Yuan(user.moneyCoupons);
  record.total_money = Yuan(user.totalMoneyCoupons);
  record.rv_count = user.rvCount;
  record.is_register = isRegister ? 1 : 0;
  record.did = user.did;
  record.device_type = user.deviceType;
  record.af_status = user.afStatus;
  record.af_adset_id = user.afAdsetId;
  record.af_keyevent = user.afKeyevent;
  return record;
}

// `refusal` is filled only when the result is empty, so a caller may return it only in that case.
std::optional<StoredUser> FindCaller(const CallContext& ctx, int userId, int bodyAppId, Envelope& refusal) {
  if (bodyAppId != 0 && bodyAppId != ctx.appId) {
    refusal = ctx.Refuse(ServerCodes::kBadParameters, "应用不符",
                         "the body names application " + std::to_string(bodyAppId));
    return std::nullopt;
  }
  std::string error;
  // An id of 0 or less skips the storage and gives a filled outer optional around an empty one,
  // which lands in the unknown-user refusal. The nested type is spelled out because a bare nullopt
  // would empty the outer optional and be answered as a storage fault.
  auto user = userId > 0 ? ctx.storage.FindUser(ctx.appId, userId, error)
                         : std::optional<std::optional<StoredUser>>(std::optional<StoredUser>());
  if (!user) {
    refusal = ctx.StorageFailed(error);
    return std::nullopt;
  }
  if (!*user) {
    refusal = ctx.Refuse(ServerCodes::kUnknownUser, "用户不存在", "no user " + std::to_string(userId));
    return std::nullopt;
  }
  return **user;
}

// A missing user is a storage failure here, not an unknown user as in FindCaller, because the
// caller has just written that row.
std::optional<StoredUser> Reload(const CallContext& ctx, std::int64_t userId, Envelope& refusal) {
  std::string error;
  auto user = ctx.storage.FindUser(ctx.appId, userId, error);
  if (!user || !*user) {
    refusal = ctx.StorageFailed(user ? "the user just written is missing" : error);
    return std::nullopt;
  }
  return **user;
}

// The application check stands before the platform split, so it covers the bind too. An app_id of
// 0 counts as not sent; the storage is then asked with the header's application.
Envelope LoginCall(const CommLoginRequest& request, const CallContext& ctx) {
  if (request.app_id != 0 && request.app_id != ctx.appId) {
    return ctx.Refuse(ServerCodes::kBadParameters, "应用不符",
                      "the body names application " + std::to_string(request.app_id));
  }
  if (request.platform == 1) return Bind(request, ctx);
  if (request.platform != 0) {
    return ctx.Refuse(ServerCodes::kBadParameters, "不支持的登录方式",
                      "platform " + std::to_string(request.platform) + " is not a device login");
  }
  if (!request.device_id || request.device_id->empty()) {
    return ctx.Refuse(ServerCodes::kBadParameters, "缺少设备号", "no device id");
  }
  DeviceLogin login{ctx.appId, *request.device_id, request.country.value_or(""), request.adid.value_or(""),
                    request.app_version.value_or("")};
  std::string error;
  std::optional<LoginOutcome> outcome = ctx.storage.LoginDevice(login, ctx.now, error);
  if (!outcome) return ctx.StorageFailed(error);
  if (outcome->created) {
    ctx.log.Info(std::string(ctx.what) + ": user " + std::to_string(outcome->user.id) +
                 " registered for application " + std::to_string(ctx.appId));
  }
  return Success(ToLoginResponse(outcome->user, outcome->created));
}

Envelope UpdateUserCall(const UpdateUserRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  // device_type comes from the server's rules and not from the request; the reloaded record
  // carries it back to the client.
  UserUpdate update{request.did,         request.android_id,  request.af_status,   request.af_adset_id,
                    request.af_keyevent, request.app_version, ctx.rules.deviceType};
  std::string error;
  if (!ctx.storage.UpdateUser(user->id, update, ctx.now, error)) return ctx.StorageFailed(error);
  auto updated = Reload(ctx, user->id, refusal);
  if (!updated) return refusal;
  return Success(UpdateUserResponse{1, ToLoginResponse(*updated, false)});
}

Envelope ResetUserCall(const ResetUserRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  if (request.device_id && *request.device_id != user->deviceId) {
    return ctx.Refuse(ServerCodes::kDeviceMismatch, "设备不符",
                      "a reset of user " + std::to_string(user->id) + " from another device");
  }
  std::string error;
  if (!request.Fields) {
    if (!ctx.storage.ResetAccount(user->id, ctx.now, error)) return ctx.StorageFailed(error);
    ctx.log.Info(std::string(ctx.what) + ": user " + std::to_string(user->id) + " reset to a new account");
    return Success(ResetUserResponse{1});
  }
  // The names are gathered as flags before anything is written, so one bad name refuses the whole
  // list: "money" followed by "level" sets a flag, then returns with the balance untouched. A
  // repeated name just sets its flag again.
  ResetFields fields;
  for (const std::string& name : *request.Fields) {
    if (name == "money") {
      fields.money = true;
    } else if (name == "total_money") {
      fields.totalMoney = true;
    } else if (name == "coin") {
      fields.coin = true;
    } else {
      // The name is the player's text: logged by length only.
      return ctx.Refuse(
          ServerCodes::kUnknownField, "无法重置该字段",
          "a reset names a field that cannot be reset (" + std::to_string(name.size()) + " bytes)");
    }
  }
  if (!fields.money && !fields.totalMoney && !fields.coin) return Success(ResetUserResponse{0});
  if (!ctx.storage.ResetBalances(user->id, fields, ctx.now, error)) return ctx.StorageFailed(error);
  return Success(ResetUserResponse{1});
}

}  // namespace candrel::devserver
