#pragma once
// The calls about the player and the clock: the device login and the WeChat bind (one path, told
// apart by `platform`), the user update, the account reset and the server time. Each is a function
// from a read request to an envelope; the request handler deciphers before and seals after.
//
// Every call that names a user (user_id) is answered with 10000003 when the application has no such
// user, and refused when the body names another application than the header. The wire carries no
// session, so a user id is all that identifies the caller; the reset, which destroys data, must also
// name the user's own device.

#include <optional>
#include <string>

#include "devserver/calls/CallContext.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ResetUser.h"
#include "server/records/UpdateUser.h"

namespace candrel::devserver {

/// GET servertime: the clock as a ServerTimeResponse.
Envelope ServerTimeCall(const CallContext& ctx);

/// POST login. Platform 0, the visitor login by device: the user of (application, device_id) is
/// found or made, and answered as its user record with is_register 1 on the login that made it (and
/// on the first login after a whole-account reset). Platform 1, the WeChat bind: the device's user
/// gets the openid and name (see AcceptWeChatToken); an openid already bound to another user, or a
/// user bound to another openid, is refused. Other platforms are refused.
Envelope LoginCall(const CommLoginRequest& request, const CallContext& ctx);

/// Whether a bind's WeChat token and openid are accepted: the token must be one the server's WeChat
/// OAuth stand-in issued for that openid and still unexpired by the server's clock.
bool AcceptWeChatToken(const CallContext& ctx, const std::optional<std::string>& token,
                       const std::optional<std::string>& openid);

/// POST update/userinfo: stores the reported did, android_id, af_status, af_adset_id, af_keyevent
/// (and app_version) that are not null, sets device_type to the server's device verdict, and answers
/// effect 1 with the user record.
Envelope UpdateUserCall(const UpdateUserRequest& request, const CallContext& ctx);

/// POST reset/user. Fields null: the whole account back to a new user's state (Storage::ResetAccount).
/// A list: each of "money", "total_money", "coin" named is zeroed; any other name refuses the whole
/// request (10000016) and changes nothing; an empty list changes nothing (effect 0). The device_id,
/// when given, must be the user's.
Envelope ResetUserCall(const ResetUserRequest& request, const CallContext& ctx);

/// The user `userId` of the caller's application, or the refusal (logged) in `refusal`. `bodyAppId`
/// is the body's app_id: 0 (not sent) or the header's.
std::optional<StoredUser> FindCaller(const CallContext& ctx, int userId, int bodyAppId, Envelope& refusal);

/// The user again after a change, or the refusal in `refusal`.
std::optional<StoredUser> Reload(const CallContext& ctx, std::int64_t userId, Envelope& refusal);

/// The user record the client keeps, from what the users table holds.
CommLoginResponse ToLoginResponse(const StoredUser& user, bool isRegister);

/// Unix seconds as the wire's 32-bit integer, held to its range.
int WireSeconds(std::int64_t seconds);

}  // namespace candrel::devserver
