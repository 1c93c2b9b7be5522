/*
 * Checks how clock readings and server times become Unix times and local date-times. A fake device
 * supplies the clock and the zone offset, either passed in directly or reached through the running
 * engine, so the results don't depend on the machine. Bad server times must fall back to that
 * device clock.
 */
#include "server/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "support/LogCapture.h"

namespace {

using candrel::TimeUtils;

TEST(GameTimeUtils, TheDeviceClockInSecondsRoundsDownAndInMillisecondsIsExact) {
  engine::FakeDevice device;
  device.nowUnixMillis = 1'766'000'000'999;
  EXPECT_EQ(TimeUtils::GetNowUnixTime(device), 1'766'000'000);
  EXPECT_EQ(TimeUtils::GetCurrentTimeUnix(device), 1'766'000'000'999);
  // -1.5 s rounds down to -2; plain integer division would cut it to -1.
  device.nowUnixMillis = -1'500;  // a clock set before 1970
  EXPECT_EQ(TimeUtils::GetNowUnixTime(device), -2);
}

TEST(GameTimeUtils, TheNoArgumentFormsReadTheCurrentEnginesDevice) {
  {
    engine::EngineSettings settings;
    auto device = std::make_unique<engine::FakeDevice>();
    // Clock and offset are set before the device is moved into the settings, as the local pointer
    // is empty afterwards.
    device->nowUnixMillis = 1'766'000'123'456;
    device->utcOffsetSeconds = -5 * 3600;
    settings.device = std::move(device);
    engine::Engine engine(std::move(settings));
    EXPECT_EQ(TimeUtils::GetNowUnixTime(), 1'766'000'123);
    EXPECT_EQ(TimeUtils::GetCurrentTimeUnix(), 1'766'000'123'456);
    EXPECT_EQ(TimeUtils::Now().UtcOffsetSeconds(), -5 * 3600);
    // The -5 h offset changes how the time reads, not the instant it stands for.
    EXPECT_EQ(TimeUtils::DateTime2Unix(TimeUtils::Now()), 1'766'000'123);
  }
  // No engine: the epoch.
  EXPECT_EQ(TimeUtils::GetNowUnixTime(), 0);
  EXPECT_EQ(TimeUtils::Now().ToString(), "1970-01-01 00:00:00");
}

TEST(GameTimeUtils, AServerTimeReadsInTheDevicesZone) {
  engine::FakeDevice device;
  device.utcOffsetSeconds = 8 * 3600;
  // Eight hours later is one second before midnight, so a slightly larger offset would also change
  // the date.
  const candrel::DateTime t = TimeUtils::FromServerTime(1'766'073'599, device);  // 2025-12-18 15:59:59 UTC
  EXPECT_EQ(t.ToString(), "2025-12-18 23:59:59");
  EXPECT_EQ(TimeUtils::DateTime2Unix(t), 1'766'073'599);
}

TEST(GameTimeUtils, AServerTimeThatIsNoTimeGivesTheDeviceClockAndAWarning) {
  engine::FakeDevice device;
  device.nowUnixMillis = 1'766'000'000'500;
  // Zero, negatives and anything from 2^31 up are refused, 2^31 being one past the largest signed
  // 32-bit value.
  const std::vector<int64_t> bad = {0, -1, -2'000'000'000, int64_t{1} << 31, INT64_MAX};
  for (const int64_t servertime : bad) {
    testsupport::LogCapture logs;
    const candrel::DateTime t = TimeUtils::FromServerTime(servertime, device);
    // The 500 ms survive, so the fallback keeps the clock's full precision.
    EXPECT_EQ(t.UnixMillis(), 1'766'000'000'500) << servertime;
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1) << servertime;
    EXPECT_TRUE(logs.Contains("is no time")) << servertime;
  }
}

}  // namespace
