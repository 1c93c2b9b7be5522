#pragma once
// The game's global switches (may this player receive cash rewards, has today's advert cap been
// reached, feature switches), the texts shown when a reward is refused, the names of the server's
// storage tables and configuration documents, and the deployment settings in use: each server's
// address, application id and key, picked by the saved switch ServerRelease at the moment of use.

#include <string>
#include <string_view>

#include "economy/GameSettings.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class CommHttpClient;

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

  /// True when this player may receive cash rewards; otherwise shows DOG_USER_TIP and returns false.
  bool IsGiveRed();
  /// True (after the toast DOG_USER_RVMAX) once today's rewarded videos have reached the remote cap
  /// rv_amount_limit; the analytics event "rv_limit" goes out when the count equals the cap exactly.
  bool IsMaxRv();

  /// The refusal toast: the support e-mail address inside the size tag.
  std::string DOG_USER_TIP() const;

  /// The application's version text, read from the engine's device on first use.
  const std::string& AppVersion();
  /// The package identifier sent as "Pkg-Name": the setting, else the platform's own.
  std::string APPLICATION_ID() const;

  int debug_appID() const { return mSettings.test.app_id; }
  int release_appID() const { return mSettings.release.app_id; }
  /// The application id of the server in use (release_appID when ServerRelease is on).
  int appId() const;
  const std::string& debug_key() const { return mSettings.test.key; }
  const std::string& release_key() const { return mSettings.release.key; }
  /// The cipher key of the server in use.
  const std::string& appKey() const;
  /// The base URL of the server in use: the override when one is set, else RELEASE_URL or DEBUG_URL.
  const std::string& BaseUrl() const;
  /// The base URL of WeChat's OAuth web API: the settings' native.wx_api, else the server in use
  /// (whose stand-in serves it).
  const std::string& WeChatApiUrl() const;
  const std::string& RELEASE_URL() const { return mSettings.release.url; }
  const std::string& DEBUG_URL() const { return mSettings.test.url; }

  const std::string& USER_AGREEMENT() const { return mSettings.user_agreement; }
  const std::string& USER_PRIVACY_POLICY() const { return mSettings.privacy_policy; }
  const std::string& Email() const { return mSettings.support_email; }

  /// Vibration on: the saved "key_shock", stored inverted (0 on, 1 off; on when never set).
  bool isShock() const;
  void SetisShock(bool on);

  /// The deployment settings in use (GameSettings.h). Kept in memory only, never saved.
  const GameSettings& Settings() const { return mSettings; }
  /// Refuses settings that are not usable (the problem is returned, the held ones kept); empty on
  /// success. Call ApplyServer afterwards for the transport to follow.
  std::string SetSettings(GameSettings settings);

  /// Points the transport at the server in use: `client`'s base URL, application id and package id,
  /// and AesCbcUtil's key and IV. Called at start-up and whenever ServerRelease or the settings
  /// change. Empty on success; otherwise what is wrong (no settings yet), and nothing changes.
  std::string ApplyServer(CommHttpClient& client) const;

 private:
  friend class FrameWork::Singleton<Config>;
  Config() = default;

  GameSettings mSettings;
  std::string mAppVersion;
};

}  // namespace candrel
