/*
 * Converts an instant plus UTC offset into calendar fields and calendar dates into day counts.
 * FromUnixMillis clamps its input, and the field readers work from LocalMillis. Both date
 * conversions count years from March, which puts the leap day last, and work in 400-year eras of
 * 146097 days.
 */
#include "framework/util/DateTime.h"

#include <algorithm>
#include <cstdio>

namespace candrel {

DateTime DateTime::FromUnixMillis(int64_t unixMillis, int32_t utcOffsetSeconds) {
  DateTime t;
  t.utcOffsetSeconds_ = std::clamp(utcOffsetSeconds, -kMaxUtcOffsetSeconds, kMaxUtcOffsetSeconds);
  const int64_t offsetMillis = int64_t{t.utcOffsetSeconds_} * 1000;
  // Clamping the instant first keeps the sum below far from overflow.
  const int64_t local =
      std::clamp(unixMillis, kMinLocalMillis - offsetMillis, kMaxLocalMillis - offsetMillis) + offsetMillis;
  t.unixMillis_ = local - offsetMillis;
  return t;
}

int64_t DateTime::DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Howard Hinnant's days_from_civil, with the month carried into the year first.
  year += FloorDiv(month - 1, 12);
  // Must follow the year's adjustment, which needs the original month. Month 14 of 2023 becomes
  // February 2024; month 0 becomes December of the year before.
  month = FloorMod(month - 1, 12) + 1;
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;                                     // [0, 399]
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;  // [0, 365], day 1
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                // [0, 146096]
  // The day is added outside the era arithmetic, so day 0 or 32 simply counts on. 1970-01-01 gives
  // 4 * 146097 + 135080 - 719468 + 0 = 0.
  return era * 146097 + doe - 719468 + (day - 1);
}

int64_t DateTime::LocalMillisOf(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                                int64_t second) {
  return DaysFromCivil(year, month, day) * kMillisPerDay + ((hour * 60 + minute) * 60 + second) * 1000;
}

DateTime::Civil DateTime::CivilDate() const {
  // Howard Hinnant's civil_from_days.
  const int64_t z = FloorDiv(LocalMillis(), kMillisPerDay) + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // `mp` counts months from March: 0 to 9 are March to December, 10 and 11 are January and
  // February of the next civil year.
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

int DateTime::Year() const {
  return CivilDate().year;
}
int DateTime::Month() const {
  return CivilDate().month;
}
int DateTime::Day() const {
  return CivilDate().day;
}
int DateTime::Hour() const {
  // The floor remainder keeps times before 1970 right: a local reading of -1 gives 86,399,999, so
  // hour 23.
  return static_cast<int>(FloorMod(LocalMillis(), kMillisPerDay) / 3'600'000);
}
int DateTime::Minute() const {
  return static_cast<int>(FloorMod(LocalMillis(), 3'600'000) / 60'000);
}
int DateTime::Second() const {
  return static_cast<int>(FloorMod(LocalMillis(), 60'000) / 1000);
}
int DateTime::Millisecond() const {
  return static_cast<int>(FloorMod(LocalMillis(), 1000));
}

std::string DateTime::ToString() const {
  TextBuffer text;
  return std::string(WriteTo(text));
}

std::string_view DateTime::WriteTo(TextBuffer& buffer) const {
  const Civil c = CivilDate();
  // Clamping holds the year to four digits, so the text is 19 characters and fits the buffer.
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                              Hour(), Minute(), Second());
  return std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace candrel
