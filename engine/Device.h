#pragma once
// What the game may ask of the device. Game code never reads a wall clock or the OS directly: it asks
// the engine's IDevice, which the platform implements and tests fake.

#include <cstdint>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class IDevice {
 public:
  virtual ~IDevice() = default;
  /// Device wall time in milliseconds since the Unix epoch (UTC).
  virtual int64_t NowUnixMillis() const = 0;
  /// Offset of the device's local time from UTC, in seconds.
  virtual int32_t UtcOffsetSeconds() const = 0;
  virtual std::string AppVersion() const = 0;
  /// The build's whole-number version code (the store's version counter).
  virtual int VersionCode() const = 0;
  virtual std::string PackageId() const = 0;
  virtual std::string DeviceId() const = 0;
  /// The system language, e.g. "ChineseSimplified" or "English".
  virtual std::string Language() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual NetworkReachability Reachability() const = 0;
};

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
