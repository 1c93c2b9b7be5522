#pragma once
// The player's records that the game server keeps: the daily record ("table0": today's counters,
// started afresh at midnight) and the evening record ("table21": enemies defeated since the last
// 21:00), held in memory for the run; they are neither restored nor uploaded here.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "framework/singletons/Singleton.h"
#include "server/records/CommConfigBean.h"

namespace candrel {

/// Today's counters. −1 in the two "left today" counts means none used yet (read as the day's limit).
struct UserCache0 {
  std::int32_t turntableCount = -1;                // wheel spins left today
  std::int32_t eggCount = -1;                      // egg plays left today
  std::int32_t questCount = 0;                     // daily task claims made today
  std::int32_t pigCount = 0;                       // piggy bank collections made today
  bool isContinueAdd = false;                      // whether the piggy bank accepts deposits
  std::int32_t curRvCount = 0;                     // rewarded videos started today
  std::int32_t questsCount = 1;                    // daily tasks ready to claim (the badge)
  std::optional<std::vector<Daily_Quest>> quests;  // today's tasks; none until they are made
  std::int32_t wdlimit = 0;                        // withdrawal payouts counted today
};
ENGINE_JSON_RECORD(UserCache0, turntableCount, eggCount, questCount, pigCount, isContinueAdd, curRvCount,
                   questsCount, quests, wdlimit)

struct UserCache21 {
  std::int32_t killEnemyCount = 0;
};
ENGINE_JSON_RECORD(UserCache21, killEnemyCount)

class UserNetData : public FrameWork::Singleton<UserNetData> {
 public:
  /// The daily record; a default one is made on the first read and kept.
  UserCache0& userCache0();
  /// Stores a record (null: a fresh default one, which is how the day starts afresh).
  void SetUserCache0(std::optional<UserCache0> record);

  /// The evening record; a default one is made on the first read and kept.
  UserCache21& userCache21();
  /// Stores a record (null: a fresh default one).
  void SetUserCache21(std::optional<UserCache21> record);
  /// Sets the field `name`; a name the record does not have changes nothing.
  void SaveUserCache21(std::string_view name, std::int32_t value);

 private:
  friend class FrameWork::Singleton<UserNetData>;
  UserNetData() = default;

  std::optional<UserCache0> mUserCache0;
  std::optional<UserCache21> mUserCache21;
};

}  // namespace candrel
