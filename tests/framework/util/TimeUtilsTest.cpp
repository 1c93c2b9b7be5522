/*
 * Checks the conversions between Unix time and local calendar readings, with a fake device
 * supplying the zone offset and its changes. ToDateTime takes 32-bit values as seconds and 64-bit
 * ones as milliseconds, so the argument's type matters throughout. FromLocal goes the other way
 * and has to settle readings that a clock change skips or repeats. The day helpers build on both
 * and must find day boundaries by calendar, not by adding 24 hours.
 */
#include "framework/util/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/standins/FakeDevice.h"
#include "framework/util/DateTime.h"

namespace {

using candrel::DateTime;
using candrel::FrameWork::TimeUtils;

// A zone with one fixed offset from UTC, given in seconds, east positive.
engine::FakeDevice Zone(int32_t offsetSeconds) {
  engine::FakeDevice device;
  device.utcOffsetSeconds = offsetSeconds;
  return device;
}

// Central European rules for 2025: summer time from 30 March 01:00 UTC to 26 October 01:00 UTC.
engine::FakeDevice Berlin2025() {
  // Winter time, one hour ahead of UTC, holds until the first change.
  engine::FakeDevice device = Zone(3600);
  // Each entry pairs the UTC second of a change with the offset that holds from then on.
  device.offsetChanges = {{1'743'296'400, 7200}, {1'761'440'400, 3600}};
  return device;
}

// Gives expected values without a device: the fields are turned into milliseconds with no offset
// applied, which makes them UTC.
int64_t UnixSecondsOfUtc(int year, int month, int day, int hour, int minute, int second) {
  return DateTime::LocalMillisOf(year, month, day, hour, minute, second) / 1000;
}

TEST(TimeUtilsReading, TheEpochReadsInTheDevicesZone) {
  struct Case {
    int32_t offset;
    std::string reading;
  };
  const std::vector<Case> cases = {
      {0, "1970-01-01 00:00:00"},         {8 * 3600, "1970-01-01 08:00:00"},
      {-5 * 3600, "1969-12-31 19:00:00"}, {5 * 3600 + 1800, "1970-01-01 05:30:00"},
      {14 * 3600, "1970-01-01 14:00:00"},
  };
  for (const Case& c : cases) {
    const engine::FakeDevice device = Zone(c.offset);
    // The plain 0 is an int and so picks the overload that takes seconds.
    const DateTime t = TimeUtils::ToDateTime(0, device);
    EXPECT_EQ(t.ToString(), c.reading) << c.offset;
    EXPECT_EQ(t.UtcOffsetSeconds(), c.offset);
    // The offset changes the reading but not the instant, so converting back gives 0 in every
    // zone.
    EXPECT_EQ(TimeUtils::ToInt(t), 0);
    EXPECT_EQ(TimeUtils::ToLong(t), 0);
  }
}

TEST(TimeUtilsReading, EveryThirtyTwoBitSecondIsAReadingAndMillisecondsClampToTheCalendar) {
  const engine::FakeDevice utc = Zone(0);
  EXPECT_EQ(TimeUtils::ToDateTime(std::numeric_limits<int32_t>::max(), utc).ToString(),
            "2038-01-19 03:14:07");
  EXPECT_EQ(TimeUtils::ToDateTime(std::numeric_limits<int32_t>::min(), utc).ToString(),
            "1901-12-13 20:45:52");
  // One second before the epoch, as the argument is an int; a 64-bit -1 would be one millisecond
  // before it.
  EXPECT_EQ(TimeUtils::ToDateTime(-1, utc).ToString(), "1969-12-31 23:59:59");

  const engine::FakeDevice east = Zone(8 * 3600);
  // Far beyond year 9999, so the result stops at the last millisecond the calendar can show.
  const DateTime far = TimeUtils::ToDateTime(std::numeric_limits<int64_t>::max(), east);
  EXPECT_EQ(far.ToString(), "9999-12-31 23:59:59");
  EXPECT_EQ(far.Millisecond(), 999);
  EXPECT_EQ(TimeUtils::ToInt(far), std::numeric_limits<int32_t>::max());  // clamped to the server's fields
  const DateTime early = TimeUtils::ToDateTime(std::numeric_limits<int64_t>::min(), east);
  EXPECT_EQ(early.ToString(), "0001-01-01 00:00:00");
  EXPECT_TRUE(early.IsMinValue());
  // The year 1 lies long before 1901, where 32-bit seconds end, so the result is held at their
  // lower limit.
  EXPECT_EQ(TimeUtils::ToInt(early), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(DateTime::MinValue().IsMinValue());
  EXPECT_FALSE(TimeUtils::ToDateTime(0, east).IsMinValue());
}

TEST(TimeUtilsReading, MillisecondsBeforeTheEpochRoundDown) {
  const engine::FakeDevice utc = Zone(0);
  const DateTime t = TimeUtils::ToDateTime(int64_t{-1}, utc);
  EXPECT_EQ(t.ToString(), "1969-12-31 23:59:59");
  EXPECT_EQ(t.Millisecond(), 999);
  // Dividing -1 ms by 1000 with truncation would give 0, the wrong side of the epoch; rounding
  // down gives -1.
  EXPECT_EQ(TimeUtils::ToInt(t), -1);
  EXPECT_EQ(TimeUtils::ToLong(t), -1);
}

TEST(TimeUtilsCalendar, LeapDaysAndCarriedFields) {
  struct Case {
    int year, month, day;
    std::string reading;
  };
  // Fields out of range carry over: 30 February 2024 is one day past the 29th and so 1 March,
  // month 13 is the next January, and day 0 is the last day of the month before. 1900 has no leap
  // day because it divides by 100 but not by 400; 2000 has one.
  const std::vector<Case> cases = {
      {2024, 2, 29, "2024-02-29 00:00:00"}, {2024, 2, 30, "2024-03-01 00:00:00"},
      {2023, 2, 29, "2023-03-01 00:00:00"}, {2000, 2, 29, "2000-02-29 00:00:00"},
      {1900, 2, 29, "1900-03-01 00:00:00"}, {2025, 13, 1, "2026-01-01 00:00:00"},
      {2025, 1, 0, "2024-12-31 00:00:00"},  {1969, 12, 31, "1969-12-31 00:00:00"},
      {1, 1, 1, "0001-01-01 00:00:00"},
  };
  const engine::FakeDevice utc = Zone(0);
  for (const Case& c : cases)
    EXPECT_EQ(TimeUtils::FromLocal(c.year, c.month, c.day, 0, 0, 0, utc).ToString(), c.reading)
        << c.year << "-" << c.month << "-" << c.day;
  // Hour 24 carries in the same way, to midnight of the next day.
  EXPECT_EQ(TimeUtils::FromLocal(2025, 12, 18, 24, 0, 0, utc).ToString(), "2025-12-19 00:00:00");
}

TEST(TimeUtilsCalendar, ALocalReadingRoundTripsInAFixedZone) {
  const engine::FakeDevice device = Zone(8 * 3600);
  const DateTime t = TimeUtils::FromLocal(2025, 12, 18, 23, 59, 58, device);
  EXPECT_EQ(t.ToString(), "2025-12-18 23:59:58");
  // 23:59:58 at eight hours ahead is 15:59:58 UTC.
  EXPECT_EQ(TimeUtils::ToInt(t), UnixSecondsOfUtc(2025, 12, 18, 15, 59, 58));
  EXPECT_EQ(TimeUtils::ToDateTime(TimeUtils::ToInt(t), device), t);
  EXPECT_EQ(t.Year(), 2025);
  EXPECT_EQ(t.Month(), 12);
  EXPECT_EQ(t.Day(), 18);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 59);
  EXPECT_EQ(t.Second(), 58);
}

TEST(TimeUtilsDaylightSaving, ReadingsFollowTheOffsetOfTheirInstant) {
  const engine::FakeDevice device = Berlin2025();
  // The cast selects the overload for seconds; the int64_t value as it stands would be read as
  // milliseconds. Noon UTC plus 3600 s reads 13:00.
  EXPECT_EQ(
      TimeUtils::ToDateTime(static_cast<int32_t>(UnixSecondsOfUtc(2025, 1, 15, 12, 0, 0)), device).ToString(),
      "2025-01-15 13:00:00");
  EXPECT_EQ(
      TimeUtils::ToDateTime(static_cast<int32_t>(UnixSecondsOfUtc(2025, 7, 15, 12, 0, 0)), device).ToString(),
      "2025-07-15 14:00:00");
  // The last second of winter time, then the first of summer time.
  EXPECT_EQ(TimeUtils::ToDateTime(static_cast<int32_t>(UnixSecondsOfUtc(2025, 3, 30, 0, 59, 59)), device)
                .ToString(),
            "2025-03-30 01:59:59");
  // One second after 01:59:59 the clock shows 03:00:00, so no instant reads from 02:00:00 to
  // 02:59:59 on this day.
  EXPECT_EQ(
      TimeUtils::ToDateTime(static_cast<int32_t>(UnixSecondsOfUtc(2025, 3, 30, 1, 0, 0)), device).ToString(),
      "2025-03-30 03:00:00");
}

TEST(TimeUtilsDaylightSaving, SkippedReadingsMoveOnAndRepeatedOnesTakeTheEarlier) {
  const engine::FakeDevice device = Berlin2025();
  // 02:30 does not exist on this day. Taken with the winter offset it is 01:30 UTC, which the
  // summer offset then shows as 03:30.
  const DateTime skipped = TimeUtils::FromLocal(2025, 3, 30, 2, 30, 0, device);
  EXPECT_EQ(skipped.ToString(), "2025-03-30 03:30:00");
  EXPECT_EQ(TimeUtils::ToInt(skipped), UnixSecondsOfUtc(2025, 3, 30, 1, 30, 0));
  // 02:30 occurs twice, at 00:30 UTC in summer time and at 01:30 UTC in winter time.
  const DateTime repeated = TimeUtils::FromLocal(2025, 10, 26, 2, 30, 0, device);
  EXPECT_EQ(repeated.ToString(), "2025-10-26 02:30:00");
  // Both occurrences have the same text, so the offset and the instant are what tell them apart.
  EXPECT_EQ(repeated.UtcOffsetSeconds(), 7200);
  EXPECT_EQ(TimeUtils::ToInt(repeated), UnixSecondsOfUtc(2025, 10, 26, 0, 30, 0));
}

TEST(TimeUtilsDays, DaysAre24HoursLongExceptWhenTheOffsetChanges) {
  struct Case {
    int month, day;
    int64_t hours;
  };
  // In March the day loses the skipped hour. In October it runs from 22:00 UTC on the 25th to
  // 23:00 UTC on the 26th, which is 25 hours.
  const std::vector<Case> cases = {{1, 15, 24}, {3, 30, 23}, {3, 31, 24}, {10, 26, 25}, {12, 31, 24}};
  const engine::FakeDevice device = Berlin2025();
  for (const Case& c : cases) {
    // Noon is hours away from either change, so the starting reading is unambiguous.
    const DateTime noon = TimeUtils::FromLocal(2025, c.month, c.day, 12, 0, 0, device);
    const DateTime start = TimeUtils::StartOfDay(noon, device);
    const DateTime next = TimeUtils::StartOfNextDay(noon, device);
    // The sum is 0 only if hour and minute are both 0.
    EXPECT_EQ(start.Hour() * 60 + start.Minute(), 0) << c.month << "-" << c.day;
    EXPECT_EQ(start.Day(), c.day);
    EXPECT_EQ(next.Hour(), 0);
    EXPECT_EQ((next.UnixMillis() - start.UnixMillis()) / 3'600'000, c.hours) << c.month << "-" << c.day;
    EXPECT_EQ(TimeUtils::StartOfDay(start, device), start);  // midnight is its own day's start
  }
}

TEST(TimeUtilsDays, AZoneThatSkipsMidnightStartsTheDayAtTheChange) {
  // Clocks go from 00:00 straight to 01:00 (−3 h to −2 h at 03:00 UTC on 7 September).
  engine::FakeDevice device = Zone(-3 * 3600);
  device.offsetChanges = {{UnixSecondsOfUtc(2025, 9, 7, 3, 0, 0), -2 * 3600}};
  const DateTime noon = TimeUtils::FromLocal(2025, 9, 7, 12, 0, 0, device);
  // Midnight does not exist on this day. At 03:00 UTC the new offset of -2 h already applies, so
  // the day's first reading is 01:00.
  const DateTime start = TimeUtils::StartOfDay(noon, device);
  EXPECT_EQ(start.ToString(), "2025-09-07 01:00:00");
  EXPECT_EQ(TimeUtils::ToInt(start), UnixSecondsOfUtc(2025, 9, 7, 3, 0, 0));
  const DateTime eve = TimeUtils::FromLocal(2025, 9, 6, 23, 0, 0, device);
  // Coming from the evening before must lead to the same instant as looking back from noon.
  EXPECT_EQ(TimeUtils::StartOfNextDay(eve, device), start);
}

TEST(TimeUtilsDays, TheLatestNinePmAtOrBeforeAMoment) {
  struct Case {
    int day, hour, minute, second;
    std::string expected;
  };
  // The moment's own day counts once 21:00 is reached, that second included; before it the answer
  // is the previous day, so 20:59:59 on the 18th goes back to the 17th.
  const std::vector<Case> cases = {
      {18, 20, 59, 59, "2025-12-17 21:00:00"}, {18, 21, 0, 0, "2025-12-18 21:00:00"},
      {18, 23, 30, 0, "2025-12-18 21:00:00"},  {19, 0, 0, 0, "2025-12-18 21:00:00"},
      {19, 8, 0, 0, "2025-12-18 21:00:00"},
  };
  const engine::FakeDevice device = Zone(8 * 3600);
  for (const Case& c : cases) {
    const DateTime t = TimeUtils::FromLocal(2025, 12, c.day, c.hour, c.minute, c.second, device);
    EXPECT_EQ(TimeUtils::LatestHourAtOrBefore(t, 21, device).ToString(), c.expected) << t.ToString();
  }
}

}  // namespace
