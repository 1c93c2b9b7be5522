#pragma once
// What the client knows about the player between server calls: the records that arrive at start-up
// (the user record and the two remote configurations) and the level the player plays next.

#include <optional>
#include <string>
#include <string_view>

#include "framework/singletons/Singleton.h"
#include "server/records/CommConfigBean.h"
#include "server/records/CommConfigWithDraw.h"
#include "server/records/CommLoginResponse.h"

namespace candrel {

class DataManager : public FrameWork::Singleton<DataManager> {
 public:
  /// The "commonconfig" record. Until one is stored this is an empty record (every section null),
  /// made on the first read and kept. References stay valid when a later record replaces it.
  const CommConfigBean& CommConfig();
  void SetCommConfig(CommConfigBean config);
  /// Reads a "commonconfig" document and holds it. On failure returns false with `error` naming the
  /// field path, logs it, and keeps the record held before.
  bool LoadCommConfig(std::string_view jsonText, std::string& error);

  /// The "newvalue" record, with the same empty-until-stored behaviour as CommConfig().
  const CommConfigWithDraw& CommWDConfig();
  void SetCommWDConfig(CommConfigWithDraw config);
  /// As LoadCommConfig, for a "newvalue" document.
  bool LoadCommWDConfig(std::string_view jsonText, std::string& error);

  /// The level the player plays next; −1 until it is known. Setting it tells the main screen
  /// ("MSG_SET_CURRENT_LEVEL"). It is held for the run, not saved.
  int CurrentLevel() const { return mCurrentLevel; }
  void SetCurrentLevel(int level);

  /// The server's user record. Until one is stored this is a default record (`is_black` 1, balance 0),
  /// made on the first read and kept.
  const CommLoginResponse& UserInfo();
  void SetUserInfo(CommLoginResponse info);

 private:
  friend class FrameWork::Singleton<DataManager>;
  DataManager() = default;

  std::optional<CommConfigBean> commConfig;
  std::optional<CommConfigWithDraw> commWDConfig;
  std::optional<CommLoginResponse> userInfo;
  int mCurrentLevel = -1;
};

}  // namespace candrel
