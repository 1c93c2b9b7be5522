#pragma once
// The calls about the player and the clock, as functions from a read request to an envelope; the
// HTTP side (GameServer) deciphers before and seals after. `now` is the server's clock in Unix
// seconds.

#include <cstdint>
#include <string>

#include "devserver/ServerLog.h"
#include "devserver/Storage.h"
#include "devserver/Wire.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"

namespace candrel::devserver {

/// GET servertime: the clock as a ServerTimeResponse.
Envelope ServerTimeCall(std::int64_t now);

/// POST login, the visitor login by device: the user of (`appId`, device_id) is found or made, and
/// answered as its user record with is_register 1 on the login that made it. `appId` is the one the
/// request's header named (whose key read the body); a body naming another application is refused.
Envelope LoginCall(const CommLoginRequest& request, int appId, std::int64_t now, Storage& storage,
                   ServerLog& log);

/// The user record the client keeps, from what the users table holds.
CommLoginResponse ToLoginResponse(const StoredUser& user, bool isRegister);

/// Unix seconds as the wire's 32-bit integer, held to its range.
int WireSeconds(std::int64_t seconds);

}  // namespace candrel::devserver
