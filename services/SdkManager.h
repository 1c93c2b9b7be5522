#pragma once
// Calls into the app's native side: vibration.

#include <cstdint>

#include "framework/singletons/Singleton.h"

namespace candrel {

class SdkManager : public FrameWork::Singleton<SdkManager> {
 public:
  /// A vibration of `time` milliseconds, only while the player's vibration switch is on.
  void vibrator(int64_t time);

 private:
  friend class FrameWork::Singleton<SdkManager>;
  SdkManager() = default;
};

}  // namespace candrel
