#pragma once
// The account reset: the whole account (no field list) or only the named balance fields.

#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace candrel {

struct ResetUserRequest {
  int user_id = 0;
  int app_id = 0;
  std::optional<std::string> device_id;
  std::optional<std::vector<std::string>> Fields;  // null: the whole account
};
ENGINE_JSON_RECORD(ResetUserRequest, user_id, app_id, device_id, Fields)

struct ResetUserResponse {
  int effect = 0;  // above 0: the reset was made
};
ENGINE_JSON_RECORD(ResetUserResponse, effect)

}  // namespace candrel
