#pragma once
// The saved-data calls and the configuration fetch.
//
// User data keeps the last text saved under each key of a user. A cache table keeps, per user and
// table name, the entries of its last save with the save's hour and time; it reads back empty once
// the server's clock has passed the first `hour`:00 after the save (so "table0", saved with hour 0,
// is empty from the next midnight on). Keys and table names must be non-empty; hours are 0..23.

#include <string_view>

#include "devserver/calls/CallContext.h"
#include "server/records/UserDataRecords.h"

namespace candrel::devserver {

/// The answer of the two saves, which the client does not read: how many entries were stored.
struct SaveAnswer {
  int effect = 0;
};
ENGINE_JSON_RECORD(SaveAnswer, effect)

Envelope SaveUserDataCall(const UserDataSaveRequest& request, const CallContext& ctx);
Envelope GetUserDataCall(const UserDataGetRequest& request, const CallContext& ctx);
Envelope SaveCacheCall(const CacheUserSaveRequest& request, const CallContext& ctx);
Envelope GetCacheCall(const CacheUserGetRequest& request, const CallContext& ctx);

/// GET user/config: `query` is the deciphered "key=…&app_ver=…&app_id=…". Answers the document of
/// the key as CommConfigInfo's `value`; an unknown key, a missing key or an app_id other than the
/// header's is an error envelope.
Envelope ConfigCall(std::string_view query, const CallContext& ctx);

}  // namespace candrel::devserver
