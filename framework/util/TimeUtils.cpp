#include "framework/util/TimeUtils.h"

#include <algorithm>
#include <limits>

// A local reading maps back to an instant through the zone's offsets. Zones change their offset at
// most a few times a year, so the offsets one day before and one day after the reading are the only
// candidates: a candidate is right when the zone really has that offset at the instant it gives. Two
// right candidates mean the reading occurs twice (the earlier wins); none mean the zone skips it, and
// the offset from before the skip then places it that far past the change, as clocks do.

namespace candrel::FrameWork {

namespace {

int64_t FloorSeconds(int64_t millis) {
  return DateTime::FloorDiv(millis, 1000);
}

DateTime Read(int64_t unixMillis, const engine::IDevice& device) {
  return DateTime::FromUnixMillis(unixMillis, device.UtcOffsetSecondsAt(FloorSeconds(unixMillis)));
}

}  // namespace

DateTime TimeUtils::ToDateTime(int32_t seconds, const engine::IDevice& device) {
  return Read(int64_t{seconds} * 1000, device);
}

DateTime TimeUtils::ToDateTime(int64_t millis, const engine::IDevice& device) {
  return Read(millis, device);
}

int32_t TimeUtils::ToInt(const DateTime& time) {
  const int64_t seconds = FloorSeconds(time.UnixMillis());
  return static_cast<int32_t>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t TimeUtils::ToLong(const DateTime& time) {
  return time.UnixMillis();
}

DateTime TimeUtils::FromLocalMillis(int64_t localMillis, const engine::IDevice& device) {
  localMillis = std::clamp(localMillis, DateTime::kMinLocalMillis, DateTime::kMaxLocalMillis);
  const int64_t roughSeconds = FloorSeconds(localMillis);
  const int32_t before = device.UtcOffsetSecondsAt(roughSeconds - 86400);
  const int32_t after = device.UtcOffsetSecondsAt(roughSeconds + 86400);
  bool found = false;
  int64_t best = 0;
  for (const int32_t offset : {before, after}) {
    const int64_t unixMillis = localMillis - int64_t{offset} * 1000;
    if (device.UtcOffsetSecondsAt(FloorSeconds(unixMillis)) != offset) continue;
    if (!found || unixMillis < best) best = unixMillis;
    found = true;
  }
  if (!found) best = localMillis - int64_t{before} * 1000;
  return Read(best, device);
}

DateTime TimeUtils::FromLocal(int year, int month, int day, int hour, int minute, int second,
                              const engine::IDevice& device) {
  return FromLocalMillis(DateTime::LocalMillisOf(year, month, day, hour, minute, second), device);
}

DateTime TimeUtils::StartOfDay(const DateTime& time, const engine::IDevice& device) {
  const int64_t day = DateTime::FloorDiv(time.LocalMillis(), DateTime::kMillisPerDay);
  return FromLocalMillis(day * DateTime::kMillisPerDay, device);
}

DateTime TimeUtils::StartOfNextDay(const DateTime& time, const engine::IDevice& device) {
  const int64_t day = DateTime::FloorDiv(time.LocalMillis(), DateTime::kMillisPerDay);
  return FromLocalMillis((day + 1) * DateTime::kMillisPerDay, device);
}

DateTime TimeUtils::LatestHourAtOrBefore(const DateTime& time, int hour, const engine::IDevice& device) {
  hour = std::clamp(hour, 0, 23);
  const int64_t day = DateTime::FloorDiv(time.LocalMillis(), DateTime::kMillisPerDay);
  const int64_t hourMillis = int64_t{hour} * 3'600'000;
  DateTime candidate = FromLocalMillis(day * DateTime::kMillisPerDay + hourMillis, device);
  if (candidate > time) candidate = FromLocalMillis((day - 1) * DateTime::kMillisPerDay + hourMillis, device);
  return candidate;
}

}  // namespace candrel::FrameWork
