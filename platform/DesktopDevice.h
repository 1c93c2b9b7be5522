#pragma once
// The desktop's answers to the engine's device questions: the real clock, the design screen size
// and a network that is there (the local game server runs on this machine).

#include "engine/ports/Device.h"

namespace platform {

class DesktopDevice : public engine::IDevice {
 public:
  int64_t NowUnixMillis() const override;
  int32_t UtcOffsetSeconds() const override;
  int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const override;
  std::string AppVersion() const override { return "1.0.0"; }
  int VersionCode() const override { return 1; }
  std::string PackageId() const override { return "com.candrel.game"; }
  std::string DeviceId() const override;
  std::string Language() const override { return "ChineseSimplified"; }
  int ScreenWidth() const override { return 1080; }
  int ScreenHeight() const override { return 1920; }
  engine::NetworkReachability Reachability() const override {
    return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  }
};

}  // namespace platform
