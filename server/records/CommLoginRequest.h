#pragma once
// The login request, for the visitor login by device (platform 0) and the WeChat bind (platform 1).
// Strings the caller leaves unset travel as null.

#include <optional>
#include <string>

#include "engine/data/JsonRecord.h"

namespace candrel {

struct CommLoginRequest {
  int user_id = 0;  // 0 on both logins
  int app_id = 0;
  int platform = 0;  // 0 = device login, 1 = WeChat bind
  std::optional<std::string> token;
  std::optional<std::string> openid;
  std::optional<std::string> device_id;
  std::optional<std::string> name;
  std::optional<std::string> avatar_url;
  std::optional<std::string> country;
  std::optional<std::string> adid;
  std::optional<std::string> app_version;  // the version code as decimal text
};
ENGINE_JSON_RECORD(CommLoginRequest, user_id, app_id, platform, token, openid, device_id, name, avatar_url,
                   country, adid, app_version)

}  // namespace candrel
