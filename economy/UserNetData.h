#pragma once
// The player's records that the game server keeps: the evening record ("table21": enemies defeated
// since the last 21:00), held in memory for the run; it is neither restored nor uploaded.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/data/JsonRecord.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

struct UserCache21 {
  std::int32_t killEnemyCount = 0;
};
ENGINE_JSON_RECORD(UserCache21, killEnemyCount)

class UserNetData : public FrameWork::Singleton<UserNetData> {
 public:
  /// The evening record; a default one is made on the first read and kept.
  UserCache21& userCache21();
  /// Stores a record (null: a fresh default one).
  void SetUserCache21(std::optional<UserCache21> record);
  /// Sets the field `name`; a name the record does not have changes nothing.
  void SaveUserCache21(std::string_view name, std::int32_t value);

 private:
  friend class FrameWork::Singleton<UserNetData>;
  UserNetData() = default;

  std::optional<UserCache21> mUserCache21;
};

}  // namespace candrel
