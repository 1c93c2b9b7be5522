#pragma once
// The device of headless runs and tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ports/Device.h"

namespace engine {

/// A device whose every answer is a plain field: tests and the headless game set them.
class FakeDevice : public IDevice {
 public:
  /// The device's clock; while it follows engine time, the instant at which following started (a
  /// test may still move it to jump the clock).
  int64_t nowUnixMillis = 1'766'000'000'000;  // a fixed December 2025 instant
  int32_t utcOffsetSeconds = 8 * 3600;
  /// Daylight saving and other zone changes: from `fromUnixSeconds` on the offset is `offsetSeconds`.
  /// Kept in time order; before the first one the offset is utcOffsetSeconds.
  struct OffsetChange {
    int64_t fromUnixSeconds = 0;
    int32_t offsetSeconds = 0;
  };
  std::vector<OffsetChange> offsetChanges;
  std::string appVersion = "1.0.0";
  int versionCode = 1;
  std::string packageId = "com.candrel.game";
  std::string deviceId = "fake-device-0001";
  std::string language = "ChineseSimplified";
  int screenWidth = 1080;
  int screenHeight = 1920;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

  /// From now on the clock reads nowUnixMillis plus the real time `time` gains from here, rounded
  /// once to the millisecond, so device time moves exactly with the engine however many frames
  /// pass. `time` is the engine's own clock and must outlive the device (the engine owns both).
  void FollowEngineTime(const Time& time) {
    followed_ = &time;
    followedFrom_ = time.realtimeSinceStartup;
  }

  int64_t NowUnixMillis() const override {
    if (followed_ == nullptr) return nowUnixMillis;
    return nowUnixMillis + std::llround((followed_->realtimeSinceStartup - followedFrom_) * 1000.0);
  }
  int32_t UtcOffsetSeconds() const override {
    const int64_t millis = NowUnixMillis();
    return UtcOffsetSecondsAt(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
  }
  int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const override {
    int32_t offset = utcOffsetSeconds;
    for (const OffsetChange& change : offsetChanges) {
      if (change.fromUnixSeconds > unixSeconds) break;
      offset = change.offsetSeconds;
    }
    return offset;
  }
  std::string AppVersion() const override { return appVersion; }
  int VersionCode() const override { return versionCode; }
  std::string PackageId() const override { return packageId; }
  std::string DeviceId() const override { return deviceId; }
  std::string Language() const override { return language; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  NetworkReachability Reachability() const override { return reachability; }

 private:
  const Time* followed_ = nullptr;
  double followedFrom_ = 0;
};

}  // namespace engine
