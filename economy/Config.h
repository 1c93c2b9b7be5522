#pragma once
// The game's global switches (may this player receive cash rewards, has today's advert cap been
// reached, feature switches), the texts shown when a reward is refused, and the names of the server's
// storage tables and configuration documents.

#include <string_view>

#include "framework/singletons/Singleton.h"

namespace candrel {

class Config : public FrameWork::Singleton<Config> {
 public:
  static constexpr std::string_view NO_AD_TIP = "当前没有合适的广告，请稍后再试";
  static constexpr std::string_view DOG_USER_RVMAX = "你已达到今日最大广告观看次数，请明天继续游戏";
  static constexpr std::string_view USER_INFO = "user_info";
  static constexpr std::string_view USER_TABLE0 = "table0";
  static constexpr std::string_view USER_TABLE21 = "table21";
  static constexpr std::string_view COMMONCONFIG = "commonconfig";
  static constexpr std::string_view NEW_WITHDRAW = "newvalue";

  /// This player may receive cash rewards: true exactly when the server's device check reported a
  /// genuine device (device_type 0).
  bool isGiveRed = true;
  /// Today's rewarded-video cap has been reached (set by IsMaxRv).
  bool isMaxRV = false;
  /// The withdrawal list uses its newer layout.
  bool isNewData = true;
  /// Open the piggy bank on the main screen after the tutorial.
  bool isOpenPig = false;
  /// The player is in test group "A".
  bool isABTest = true;

 private:
  friend class FrameWork::Singleton<Config>;
  Config() = default;
};

}  // namespace candrel
