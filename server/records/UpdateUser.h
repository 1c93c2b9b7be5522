#pragma once
// The user update: what the client reports about the device and the install (fingerprint id,
// attribution), answered with the refreshed user record. Strings the caller leaves unset travel as null.

#include <optional>
#include <string>

#include "engine/data/JsonRecord.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

struct UpdateUserRequest {
  int user_id = 0;
  int app_id = 0;
  std::optional<std::string> app_version;  // the version code as decimal text
  std::optional<std::string> name;
  std::optional<std::string> did;  // the device fingerprint id
  int device_type = 0;
  std::optional<std::string> android_id;
  int t = 0;  // Unix seconds
  std::optional<std::string> af_status;
  std::optional<std::string> af_adset_id;
  std::optional<std::string> af_keyevent;
};
ENGINE_JSON_RECORD(UpdateUserRequest, user_id, app_id, app_version, name, did, device_type, android_id, t,
                   af_status, af_adset_id, af_keyevent)

struct UpdateUserResponse {
  int effect = 0;
  CommLoginResponse user_info;
};
ENGINE_JSON_RECORD(UpdateUserResponse, effect, user_info)

}  // namespace candrel
