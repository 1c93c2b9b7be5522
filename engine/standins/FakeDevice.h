#pragma once
// The device of headless runs and tests.

#include <cstdint>
#include <string>

#include "engine/ports/Device.h"

namespace engine {

/// A device whose every answer is a plain field: tests and the headless game set them.
class FakeDevice : public IDevice {
 public:
  int64_t nowUnixMillis = 1'766'000'000'000;  // a fixed December 2025 instant
  int32_t utcOffsetSeconds = 8 * 3600;
  std::string appVersion = "1.0.0";
  int versionCode = 1;
  std::string packageId = "com.candrel.game";
  std::string deviceId = "fake-device-0001";
  std::string language = "ChineseSimplified";
  int screenWidth = 1080;
  int screenHeight = 1920;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

  int64_t NowUnixMillis() const override { return nowUnixMillis; }
  int32_t UtcOffsetSeconds() const override { return utcOffsetSeconds; }
  std::string AppVersion() const override { return appVersion; }
  int VersionCode() const override { return versionCode; }
  std::string PackageId() const override { return packageId; }
  std::string DeviceId() const override { return deviceId; }
  std::string Language() const override { return language; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  NetworkReachability Reachability() const override { return reachability; }
};

}  // namespace engine
