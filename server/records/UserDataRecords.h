#pragma once
// The saved-data calls: the lasting user data (one text per key) and the cache tables (one text per
// table, started afresh by the server at the table's hour). Every stored value is itself JSON text.

#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace candrel {

/// One stored entry.
struct UserData {
  std::optional<std::string> data_k;  // the key
  std::optional<std::string> data_v;  // the value, a JSON text
};
ENGINE_JSON_RECORD(UserData, data_k, data_v)

struct UserDataSaveRequest {
  int user_id = 0;
  int app_id = 0;
  std::vector<UserData> data;
};
ENGINE_JSON_RECORD(UserDataSaveRequest, user_id, app_id, data)

struct UserDataGetRequest {
  int user_id = 0;
  int app_id = 0;
  std::vector<std::string> key;
};
ENGINE_JSON_RECORD(UserDataGetRequest, user_id, app_id, key)

struct UserDataGetResponse {
  int user_id = 0;
  int app_id = 0;
  std::vector<UserData> data;
};
ENGINE_JSON_RECORD(UserDataGetResponse, user_id, app_id, data)

struct CacheUserSaveRequest {
  int user_id = 0;
  int app_id = 0;
  int hour = 0;  // the hour of the server's day at which the table starts afresh
  std::optional<std::string> table_name;
  std::vector<UserData> data;
};
ENGINE_JSON_RECORD(CacheUserSaveRequest, user_id, app_id, hour, table_name, data)

struct CacheUserGetRequest {
  int user_id = 0;
  int app_id = 0;
  std::optional<std::string> table_name;
};
ENGINE_JSON_RECORD(CacheUserGetRequest, user_id, app_id, table_name)

/// A cache table's read answers in the user data's own form.
using CacheUserGetResponse = UserDataGetResponse;

}  // namespace candrel
