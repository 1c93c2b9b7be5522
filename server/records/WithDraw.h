#pragma once
// Payouts: the request of one payout and the list of past ones. Amounts are yuan, exact decimals.

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

struct WithDrawRequest {
  int user_id = 0;
  int app_id = 0;
  int wd_type = 0;
  engine::Decimal withdraw_value;  // yuan
  std::optional<std::string> openid;
  int t = 0;  // Unix seconds
};
ENGINE_JSON_RECORD(WithDrawRequest, user_id, app_id, wd_type, withdraw_value, openid, t)

struct WithDrawResponse {
  int effect = 0;
  int create_id = 0;  // the new payout record's id
  int t = 0;
  CommLoginResponse user_info;
};
ENGINE_JSON_RECORD(WithDrawResponse, effect, create_id, t, user_info)

struct WithDrawListRequest {
  int user_id = 0;
  int app_id = 0;
  int wd_type = 0;
  int page = 0;
  int page_size = 0;
  std::optional<std::string> open_id;
};
ENGINE_JSON_RECORD(WithDrawListRequest, user_id, app_id, wd_type, page, page_size, open_id)

/// One past payout.
struct WithDrawResp {
  static constexpr int kStatusReview = 1;
  static constexpr int kStatusPaid = 2;

  int id = 0;
  int created_at = 0;  // Unix seconds
  int updated_at = 0;
  int uid = 0;
  int app_id = 0;
  engine::Decimal current_value;
  int rv_count = 0;
  int wd_type = 0;
  engine::Decimal withdraw_value;  // yuan
  int status = 0;                  // kStatusReview: waiting for review; kStatusPaid: paid out
  int cheat_status = 0;
};
ENGINE_JSON_RECORD(WithDrawResp, id, created_at, updated_at, uid, app_id, current_value, rv_count, wd_type,
                   withdraw_value, status, cheat_status)

struct WithDrawListResponse {
  // Entries may be null on the wire; they are kept as they came.
  std::optional<std::vector<std::optional<WithDrawResp>>> GetUserWithdrawResp;
};
ENGINE_JSON_RECORD(WithDrawListResponse, GetUserWithdrawResp)

}  // namespace candrel
