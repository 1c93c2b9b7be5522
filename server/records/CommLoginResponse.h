#pragma once
// The server's user record: the answer to login and the `user_info` of most other answers.

#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

/// Not read.
struct ExtItem {
  std::string name;
  int value = 0;
};
ENGINE_JSON_RECORD(ExtItem, name, value)

struct CommLoginResponse {
  int ID = 0;
  int created_at = 0;  // Unix seconds
  int update_at = 0;   // Unix seconds
  int login_at = 0;    // Unix seconds
  std::string name;
  std::string avatar_url;
  std::string invite_code;  // not read
  std::string device_id;
  std::string thirdparty_token;  // not read
  std::string openid;            // empty until WeChat is bound
  std::string country;           // not read
  std::string adid;              // not read
  int app_id = 0;                // not read
  std::string app_version;       // not read
  int coin = 0;                  // not read
  engine::Decimal money;         // balance, yuan
  int rv_count = 0;              // not read
  int is_register = 0;           // 1 on the login that created the user
  int is_black = 0;              // not read
  std::vector<ExtItem> ext;      // not read
  std::string device_tag;        // not read
  engine::Decimal total_money;   // total earned, yuan
  int daily_count = 0;           // not read
  engine::Decimal daily_amount;  // not read
  std::string ip;                // not read
  std::string city;              // not read
  std::string did;               // not read
  int device_type = 0;           // 0 = genuine device
  int black_time = 0;            // not read
  int black_type = 0;            // not read
  engine::Decimal rv_revenue;    // not read
  std::string unionid;
  std::string af_status;
  std::string af_adset_id;  // not read
  std::string af_keyevent;
};
ENGINE_JSON_RECORD(CommLoginResponse, ID, created_at, update_at, login_at, name, avatar_url, invite_code,
                   device_id, thirdparty_token, openid, country, adid, app_id, app_version, coin, money,
                   rv_count, is_register, is_black, ext, device_tag, total_money, daily_count, daily_amount,
                   ip, city, did, device_type, black_time, black_type, rv_revenue, unionid, af_status,
                   af_adset_id, af_keyevent)

}  // namespace candrel
