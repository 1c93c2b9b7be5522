#pragma once
// Conversions between Unix time and the device's local date-times. The device's zone comes from the
// engine's IDevice (the offset it had at each instant, daylight saving included), never from the
// process, so every conversion here is a pure function of its arguments and a test can fix the zone.

#include <cstdint>

#include "engine/ports/Device.h"
#include "framework/util/DateTime.h"

namespace candrel::FrameWork {

class TimeUtils {
 public:
  /// Unix seconds read in the device's zone: ToDateTime(0) is 1970-01-01 00:00 UTC as the device shows it.
  /// Every 32-bit value is a valid reading (1901 to 2038).
  static DateTime ToDateTime(int32_t seconds, const engine::IDevice& device);
  /// Unix milliseconds read in the device's zone, clamped to the years 1 to 9999.
  static DateTime ToDateTime(int64_t millis, const engine::IDevice& device);
  /// Unix seconds of the moment, rounded down, clamped to the 32-bit range of the server's fields.
  static int32_t ToInt(const DateTime& time);
  /// Unix milliseconds of the moment.
  static int64_t ToLong(const DateTime& time);

  /// The moment at which the device's clock shows `localMillis` (a reading as DateTime::LocalMillis
  /// counts it). A reading the zone skips (the hour lost when daylight saving starts) moves on by the
  /// length of the skip; a reading it shows twice (the hour repeated when it ends) is the earlier one.
  static DateTime FromLocalMillis(int64_t localMillis, const engine::IDevice& device);
  /// The same for a reading given by its fields, which carry over as DateTime::LocalMillisOf says.
  static DateTime FromLocal(int year, int month, int day, int hour, int minute, int second,
                            const engine::IDevice& device);

  /// The first moment of the local day that `time` falls on (its date part).
  static DateTime StartOfDay(const DateTime& time, const engine::IDevice& device);
  /// The first moment of the local day after the one `time` falls on: the next midnight. The day
  /// between is 24 hours long, or 23 or 25 on the days the zone's offset changes.
  static DateTime StartOfNextDay(const DateTime& time, const engine::IDevice& device);
  /// The latest moment at or before `time` at which the local clock read `hour`:00:00 (0..23).
  static DateTime LatestHourAtOrBefore(const DateTime& time, int hour, const engine::IDevice& device);
};

}  // namespace candrel::FrameWork
