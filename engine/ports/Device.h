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
  /// Offset of the device's local time from UTC now, in seconds.
  virtual int32_t UtcOffsetSeconds() const = 0;
  /// Offset from UTC, in seconds, that the device's time zone had (or will have) at the instant
  /// `unixSeconds`, daylight saving included: what turns any server time into a local reading.
  virtual int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const = 0;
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

}  // namespace engine
