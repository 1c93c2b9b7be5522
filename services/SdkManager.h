#pragma once
// Calls into the app's native side: vibration, the device's ids.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/singletons/Singleton.h"

namespace candrel {

class SdkManager : public FrameWork::Singleton<SdkManager> {
 public:
  /// The short tick of a tap on the board and of a blow in battle, in milliseconds.
  static constexpr int64_t kShortVibrationMs = 15;
  /// The long buzz of a booster's blast, in milliseconds.
  static constexpr int64_t kBlastVibrationMs = 200;

  /// A vibration of `time` milliseconds, only while the player's vibration switch is on.
  void vibrator(int64_t time);
  /// The device fingerprint id of the anti-fraud service; none when the call fails.
  std::optional<std::string> getUdd();
  /// The system's per-device id.
  std::string getAndroidId();

 private:
  friend class FrameWork::Singleton<SdkManager>;
  SdkManager() = default;
};

}  // namespace candrel
