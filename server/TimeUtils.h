#pragma once
// The game's time helpers: the device clock as the server calls send it, and the server's own
// `servertime` read as a local date-time. The no-argument forms use the current engine's device;
// without an engine they read the Unix epoch in UTC.

#include <cstdint>

#include "engine/ports/Device.h"
#include "framework/util/DateTime.h"

namespace candrel {

class TimeUtils {
 public:
  /// The device clock's Unix time in whole seconds (rounded down): the `t` fields of the requests.
  static int64_t GetNowUnixTime();
  static int64_t GetNowUnixTime(const engine::IDevice& device);
  /// The device clock's Unix time in milliseconds.
  static int64_t GetCurrentTimeUnix();
  static int64_t GetCurrentTimeUnix(const engine::IDevice& device);
  /// Whole seconds from the Unix epoch to the moment (rounded down).
  static int64_t DateTime2Unix(const DateTime& time);

  /// The device's current local date-time.
  static DateTime Now();
  static DateTime Now(const engine::IDevice& device);

  /// The server's `servertime` (Unix seconds) as a local date-time in the device's zone. A value that
  /// is no time (0 or below, or beyond the 32-bit field) gives the device's current local time and a
  /// warning, as a failed answer does.
  static DateTime FromServerTime(int64_t servertime, const engine::IDevice& device);
};

}  // namespace candrel
