#pragma once
// The only caller of the app's native side (engine::INativeBridge): WeChat's app login, the values the
// app carries in its resources, the device's ids, runtime permissions, vibration, installing an
// update package and the splash advert. Every call is made on the main thread and returns at once.
//
// Without a native side (no engine, or a bridge that is not attached) the channel falls back to
// kDefaultChannel, the login, the splash and vibration do nothing, and the other calls fail: logged,
// and reported to the caller as none, an empty id or false.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ports/NativeBridge.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class SdkManager : public FrameWork::Singleton<SdkManager> {
 public:
  /// The short tick of a tap on the board and of a blow in battle, in milliseconds.
  static constexpr int64_t kShortVibrationMs = 15;
  /// The long buzz of a booster's blast, in milliseconds.
  static constexpr int64_t kBlastVibrationMs = 200;
  /// The channel of a build whose resources name none.
  static constexpr std::string_view kDefaultChannel = "toutiao";
  /// Resource keys: the WeChat application id and secret, and the distribution channel.
  static constexpr std::string_view kWxIdKey = "wx_id";
  static constexpr std::string_view kWxSecretKey = "wx_secret";
  static constexpr std::string_view kChannelKey = "channel";
  /// The update package's file name inside the persistent data folder.
  static constexpr std::string_view kUpdatePackageName = "Update.apk";

  /// The resource text under `key`; none when the call fails (logged without the value).
  std::optional<std::string> getResValue(std::string_view key);
  /// The distribution channel; kDefaultChannel when it cannot be read.
  std::string getChannel();
  /// Asks the native side to start WeChat's login; the code comes back to LoginManager.getToken.
  void Login();
  /// The device fingerprint id of the anti-fraud service; none when the call fails.
  std::optional<std::string> getUdd();
  /// The system's per-device id; empty when the call fails.
  std::string getAndroidId();
  /// Asks for the runtime permissions; false when the call failed.
  bool requestPermission();
  /// A vibration of `time` milliseconds, only while the player's vibration switch is on.
  void vibrator(int64_t time);
  /// Hands the downloaded update package (UpdatePackagePath) to the installer as an update of this
  /// application; false when the call failed or there is no persistent data folder.
  bool InstallApk();
  /// Opens a web page or a "mailto:" address outside the game; false when the native side failed or
  /// refused it.
  bool OpenUrl(std::string_view url);
  void ShowSplash();
  /// The splash advert's information; none when the call fails.
  std::optional<std::string> getSplashInfo();

  /// Where the update package is downloaded to: the persistent data folder + "/Update.apk"; empty
  /// when the engine keeps no persistent data.
  static std::string UpdatePackagePath();

  /// Replaces the receiver of the native side's messages.
  void SetMessageHandler(engine::NativeMessageHandler handler);

 private:
  friend class FrameWork::Singleton<SdkManager>;
  SdkManager();

  // The native side, or null (logged with `call`) when there is none to call.
  engine::INativeBridge* Bridge(std::string_view call, bool quiet = false);
};

}  // namespace candrel
