#pragma once
// The server's check of a rewarded video impression, and what it credits.

#include <optional>
#include <string>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

struct CheckAdRequest {
  int user_id = 0;
  int app_id = 0;
  std::optional<std::string> uniq_id;  // the impression's unique id
  engine::Decimal rv_value;            // the impression's publisher revenue
  int app_ver = 0;                     // the version code
  int is_money = 0;
  int t = 0;  // Unix seconds
};
ENGINE_JSON_RECORD(CheckAdRequest, user_id, app_id, uniq_id, rv_value, app_ver, is_money, t)

struct CheckAdInfo {
  bool isValid = false;
  engine::Decimal money;  // yuan credited
  int red_envelope_val = 0;
  CommLoginResponse user_info;
};
ENGINE_JSON_RECORD(CheckAdInfo, isValid, money, red_envelope_val, user_info)

}  // namespace candrel
