#pragma once
// A red packet amount granted by the server: by reward type ("2" a red packet, "4" the piggy bank).

#include <optional>
#include <string>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

struct ServerRewardRequest {
  int user_id = 0;
  int app_id = 0;
  int t = 0;  // Unix seconds
  std::optional<std::string> type;
  int red_envelope_id = 0;
  engine::Decimal money;  // yuan asked for (0: the server decides)
  int app_ver = 0;        // the version code
};
ENGINE_JSON_RECORD(ServerRewardRequest, user_id, app_id, t, type, red_envelope_id, money, app_ver)

struct ServerRewardInfo {
  bool isValid = false;
  engine::Decimal money;     // yuan credited
  int red_envelope_val = 0;  // coupons, filled by the client from `money`
  CommLoginResponse user_info;
};
ENGINE_JSON_RECORD(ServerRewardInfo, isValid, money, red_envelope_val, user_info)

}  // namespace candrel
