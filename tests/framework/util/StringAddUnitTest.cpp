/*
 * Checks the text helpers that shorten long numbers for display and that parse integers and floats
 * strictly. AddUnit works on decimal text, so it also takes numbers far beyond 64 bits, and its
 * integer overload must agree with the text one. The parsers return 0 for input they refuse and
 * log an error naming themselves, so each case checks the value and the log together.
 */
#include "framework/util/StringAddUnit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/LogCapture.h"

namespace {

using candrel::StringAddUnit;
using engine::LogLevel;

TEST(StringAddUnit, AddUnitAbbreviatesDigitStrings) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Shortening starts at five digits. The unit follows from the digit count before rounding, and
  // the rest rounds half up: 14499 gives 14K and 14500 gives 15K. A carry does not move to the
  // next unit, so 999999 becomes 1,000K and not 1M. A minus sign is kept and not counted as a
  // digit, and text with other characters comes back unchanged.
  const Case cases[] = {
      {"", ""},
      {"0", "0"},
      {"9999", "9999"},
      {"10000", "10K"},
      {"12345", "12K"},
      {"14499", "14K"},
      {"14500", "15K"},
      {"99999", "100K"},
      {"123456", "123K"},
      {"999999", "1,000K"},
      {"1234567", "1M"},
      {"1500000", "2M"},
      {"123456789", "123M"},
      {"1234567890", "1B"},
      {"999999999999", "1,000B"},
      {"1000000000000", "1T"},
      {"1000000000000000", "1aa"},
      {"1000000000000000000", "1ab"},
      {"1000000000000000000000", "1ac"},
      {"999999999999999999999999999", "1,000ad"},                        // 27 digits: the last unit
      {"1000000000000000000000000000", "1000000000000000000000000000"},  // 28: beyond it, unchanged
      {"-12345", "-12K"},
      {"-1234", "-1234"},
      {"12a45", "12a45"},
      {"1,234,567", "1,234,567"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringAddUnit::AddUnit(c.in), c.out) << c.in;
}

TEST(StringAddUnit, AddUnitOfIntegersUsesTheirDecimalText) {
  EXPECT_EQ(StringAddUnit::AddUnit(int64_t{12345}), "12K");
  EXPECT_EQ(StringAddUnit::AddUnit(int64_t{999999}), "1,000K");
  // The maximum, 9223372036854775807, has 19 digits, which leaves one digit before the ab unit.
  EXPECT_EQ(StringAddUnit::AddUnit(std::numeric_limits<int64_t>::max()), "9ab");
  // The minimum has no positive counterpart in int64_t, so negating it first would overflow.
  EXPECT_EQ(StringAddUnit::AddUnit(std::numeric_limits<int64_t>::min()), "-9ab");
}

TEST(StringAddUnit, ToIntAcceptsOnlySignAndDigits) {
  struct Case {
    const char* in;
    int out;
    bool logged;
  };
  // An empty string gives 0 without an error, while a lone sign is an error. One past either use
  // of the range is not wrapped: 2147483648 gives 0 and a log entry.
  const Case cases[] = {
      {"42", 42, false},
      {"-7", -7, false},
      {"+5", 5, false},
      {"007", 7, false},
      {"2147483647", 2147483647, false},
      {"-2147483648", std::numeric_limits<int>::min(), false},
      {"", 0, false},
      {"+", 0, true},
      {"-", 0, true},
      {"2147483648", 0, true},
      {"99999999999999999999", 0, true},
      {"1.5", 0, true},
      {" 1", 0, true},
      {"1e3", 0, true},
      {"--1", 0, true},
      {"abc", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A new capture for each row keeps the errors of earlier rows out of the count.
    testsupport::LogCapture logs;
    EXPECT_EQ(StringAddUnit::ToInt(c.in), c.out);
    EXPECT_EQ(logs.Count(LogLevel::Error), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(logs.Contains("ToInt"));
    }
  }
}

TEST(StringAddUnit, ToFloatAcceptsOnlyDigitsPointDigits) {
  struct Case {
    // A std::string and not a char pointer, because the last row builds its text at run time.
    std::string in;
    float out;
    bool logged;
  };
  // Digits must come before the point but may be absent after it, so "3." passes while ".5" and
  // "3" fail. Signs are refused, and unlike ToInt an empty string is logged.
  const Case cases[] = {
      {"3.25", 3.25f, false}, {"3.", 3.0f, false},
      {"0.5", 0.5f, false},   {"0010.0", 10.0f, false},
      {"3", 0, true},         {".5", 0, true},
      {"-1.5", 0, true},      {"+1.5", 0, true},
      {"1.2.3", 0, true},     {"1.5f", 0, true},
      {"", 0, true},          {"1" + std::string(60, '0') + ".0", 0, true},  // beyond the float range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    testsupport::LogCapture logs;
    // Exact comparison works because every accepted value here has an exact binary form.
    EXPECT_EQ(StringAddUnit::ToFloat(c.in), c.out);
    EXPECT_EQ(logs.Count(LogLevel::Error), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(logs.Contains("ToFloat"));
    }
  }
}

}  // namespace
