#pragma once
// A moment as the device's clock face shows it: the instant (Unix milliseconds, UTC) together with
// the UTC offset the device's zone had at that instant. Ordering and differences go by the instant;
// the calendar fields are the local reading. Readings run from 0001-01-01 00:00:00.000 to
// 9999-12-31 23:59:59.999; a value made from an instant outside that range is clamped to its end.
// Turning a local reading back into an instant needs the zone's rules: FrameWork::TimeUtils does it.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace candrel {

class DateTime {
 public:
  static constexpr int64_t kMinLocalMillis = -62'135'596'800'000;  // 0001-01-01 00:00:00.000
  static constexpr int64_t kMaxLocalMillis = 253'402'300'799'999;  // 9999-12-31 23:59:59.999
  static constexpr int32_t kMaxUtcOffsetSeconds = 18 * 3600;       // zones stay within ±18 hours
  static constexpr int64_t kMillisPerDay = 86'400'000;

  /// The smallest value: 0001-01-01 00:00:00 at UTC, which stands for "no time".
  constexpr DateTime() = default;
  static constexpr DateTime MinValue() { return DateTime(); }
  /// The instant read with `utcOffsetSeconds` (clamped to ±18 hours); clamped to the readable range.
  static DateTime FromUnixMillis(int64_t unixMillis, int32_t utcOffsetSeconds);

  /// True when the local reading is the smallest one (whatever the offset).
  bool IsMinValue() const { return LocalMillis() == kMinLocalMillis; }
  int64_t UnixMillis() const { return unixMillis_; }
  int32_t UtcOffsetSeconds() const { return utcOffsetSeconds_; }
  /// The local reading as milliseconds since 1970-01-01 00:00, counted as if the reading were UTC: a
  /// number for calendar arithmetic, not an instant.
  int64_t LocalMillis() const { return unixMillis_ + int64_t{utcOffsetSeconds_} * 1000; }

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  /// The local reading as "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
  /// The same text written into `buffer`, without allocating; the view points into `buffer`.
  using TextBuffer = char[32];
  std::string_view WriteTo(TextBuffer& buffer) const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.unixMillis_ == b.unixMillis_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.unixMillis_ <=> b.unixMillis_;
  }

  /// Days since 1970-01-01 of a proleptic Gregorian date; the month carries over outside 1..12 and the
  /// day counts on from the month's first (day 0 is the last of the month before).
  static int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
  /// Milliseconds of a local reading, counted like LocalMillis(), with the same carrying as DaysFromCivil.
  static int64_t LocalMillisOf(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                               int64_t second);
  /// Floor division and its non-negative remainder, for times before 1970.
  static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
  static int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

 private:
  struct Civil {
    int year, month, day;
  };
  Civil CivilDate() const;

  int64_t unixMillis_ = kMinLocalMillis;
  int32_t utcOffsetSeconds_ = 0;
};

}  // namespace candrel
