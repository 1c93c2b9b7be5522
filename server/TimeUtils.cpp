/*
 * Reads the time from a device passed in or, in the forms without one, from the current engine's
 * device, looked up afresh on each call. Those forms hand over to their device overloads, so the
 * conversions exist once.
 */
#include "server/TimeUtils.h"

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/util/TimeUtils.h"

namespace candrel {

namespace {

const engine::IDevice* CurrentDevice() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? &e->device() : nullptr;
}

}  // namespace

int64_t TimeUtils::GetNowUnixTime() {
  const engine::IDevice* device = CurrentDevice();
  return device != nullptr ? GetNowUnixTime(*device) : 0;
}

int64_t TimeUtils::GetNowUnixTime(const engine::IDevice& device) {
  // Division rounding towards zero would turn -1 ms into second 0 instead of -1.
  return DateTime::FloorDiv(device.NowUnixMillis(), 1000);
}

int64_t TimeUtils::GetCurrentTimeUnix() {
  const engine::IDevice* device = CurrentDevice();
  return device != nullptr ? GetCurrentTimeUnix(*device) : 0;
}

int64_t TimeUtils::GetCurrentTimeUnix(const engine::IDevice& device) {
  return device.NowUnixMillis();
}

int64_t TimeUtils::DateTime2Unix(const DateTime& time) {
  return DateTime::FloorDiv(time.UnixMillis(), 1000);
}

DateTime TimeUtils::Now() {
  const engine::IDevice* device = CurrentDevice();
  return device != nullptr ? Now(*device) : DateTime::FromUnixMillis(0, 0);
}

DateTime TimeUtils::Now(const engine::IDevice& device) {
  return FrameWork::TimeUtils::ToDateTime(device.NowUnixMillis(), device);
}

DateTime TimeUtils::FromServerTime(int64_t servertime, const engine::IDevice& device) {
  // Checked while still 64 bits wide, since the cast below would change larger values: 2147483647
  // passes, 2147483648 falls back to the device's clock.
  if (servertime <= 0 || servertime > std::numeric_limits<int32_t>::max()) {
    engine::LogWarning("server time " + std::to_string(servertime) +
                       " is no time; the device's clock stands in for it");
    return Now(device);
  }
  // Passes seconds as int32_t, whereas Now gives the same function name milliseconds.
  return FrameWork::TimeUtils::ToDateTime(static_cast<int32_t>(servertime), device);
}

}  // namespace candrel
