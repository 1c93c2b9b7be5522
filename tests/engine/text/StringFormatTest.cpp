/*
 * Checks how text patterns with numbered placeholders are filled in. StringFormat is tested on
 * whole patterns and FormatValue on one argument and one format at a time, while StringFormatTo
 * must give the same text as StringFormat when it writes into a used string. A placeholder that
 * cannot be filled stays in the result as written and logs one error, so the log is part of what
 * is compared. The value tables run as parameterized tests, one case per row.
 */
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/LogCapture.h"

namespace {

using engine::Decimal;
using engine::StringFormat;

// Takes the parsed value without a check, so the text must be a valid decimal. The parameter table
// further down calls this while its cases are being built.
Decimal D(std::string_view text) {
  return Decimal::Parse(text).value();
}

TEST(StringFormat, FillsTheGameTexts) {
  testsupport::LogCapture logs;
  EXPECT_EQ(StringFormat("{0:f2}元", D("1.234567")), "1.23元");
  EXPECT_EQ(StringFormat("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03");
  EXPECT_EQ(StringFormat("{0}_{1}", "a", std::string("b")), "a_b");
  EXPECT_EQ(StringFormat("{1}{0}{1}", 'x', std::string_view("y")), "yxy");
  EXPECT_EQ(StringFormat("第{0}关", 12), "第12关");
  // Doubled braces stand for one literal brace. "{{{0}}}" reads as a literal "{", the placeholder
  // {0} and a literal "}", which gives "{5}"; "{{0}}" has no placeholder left and gives "{0}".
  EXPECT_EQ(StringFormat("{{{0}}} {{0}}", 5), "{5} {0}");
  EXPECT_EQ(StringFormat("no placeholders"), "no placeholders");
  // One capture spans the whole test, so none of the patterns above may log anything.
  EXPECT_TRUE(logs.entries().empty());
}

struct ArgCase {
  engine::FormatArg arg;
  const char* format;
  const char* text;
};

class StringFormatArg : public testing::TestWithParam<ArgCase> {};

// FormatValue reports success as its result and puts the text in out, which starts empty here. The
// format is printed on failure because many rows differ only in it.
TEST_P(StringFormatArg, FormatsEachKind) {
  const ArgCase& c = GetParam();
  std::string out;
  ASSERT_TRUE(engine::FormatValue(c.arg, c.format, out)) << c.format;
  EXPECT_EQ(out, c.text) << c.format;
}

// 1.005 is stored as slightly less than 1.005, so rounding the stored value would give 1.00;
// rounding its shortest text gives 1.01. A float is shortened as a float, so 0.1f is "0.1" and not
// the longer digits of its double. A negative that rounds to zero loses its sign: -0.004 with f2
// is "0.00". The smallest 64-bit integer is included because its magnitude does not fit the signed
// type.
INSTANTIATE_TEST_SUITE_P(
    StringFormatValues, StringFormatArg,
    testing::Values(
        // Doubles: shortest round-trip text, exponent notation only far from 1.
        ArgCase{0.5, "", "0.5"}, ArgCase{3.0, "", "3"}, ArgCase{-2.25, "", "-2.25"},
        ArgCase{0.1 + 0.2, "", "0.30000000000000004"}, ArgCase{123456789012345.0, "", "123456789012345"},
        ArgCase{1e15, "", "1E+15"}, ArgCase{1.5e-7, "", "1.5E-07"}, ArgCase{0.0001, "", "0.0001"},
        ArgCase{0.00001, "", "1E-05"}, ArgCase{0.0, "", "0"},
        ArgCase{std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        ArgCase{-std::numeric_limits<double>::infinity(), "", "-Infinity"}, ArgCase{0.1f, "", "0.1"},
        ArgCase{1e7f, "", "1E+07"},
        // Fixed places round half away from zero, from the shortest text.
        ArgCase{1.005, "f2", "1.01"}, ArgCase{2.5, "f0", "3"}, ArgCase{-2.5, "f0", "-3"},
        ArgCase{0.125, "F2", "0.13"}, ArgCase{-0.004, "f2", "0.00"}, ArgCase{1.0, "f", "1.00"},
        ArgCase{1e40, "f1", "10000000000000000303786028427003666890752.0"}, ArgCase{2.5f, "f0", "3"},
        // Integers.
        ArgCase{7, "", "7"}, ArgCase{-7, "000", "-007"}, ArgCase{123, "00", "123"}, ArgCase{5, "f2", "5.00"},
        ArgCase{std::numeric_limits<std::uint64_t>::max(), "", "18446744073709551615"},
        ArgCase{std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        ArgCase{0, "000", "000"}, ArgCase{-1, "", "-1"},
        ArgCase{std::numeric_limits<std::int64_t>::min(), "00", "-9223372036854775808"},
        ArgCase{std::numeric_limits<std::uint64_t>::max(), "0000000000000000000000",
                "0018446744073709551615"},
        // Decimals keep their scale by default.
        ArgCase{D("0.30"), "", "0.30"}, ArgCase{D("1.235"), "f2", "1.24"},
        ArgCase{D("-1.235"), "f2", "-1.24"}, ArgCase{D("1.5"), "00", "02"},
        ArgCase{D("12345.5"), "f0", "12346"}, ArgCase{2.5, "00", "03"},
        // Texts and truth values ignore formats.
        ArgCase{true, "", "True"}, ArgCase{false, "f2", "False"}, ArgCase{"abc", "00", "abc"}));

TEST(StringFormat, BadPlaceholdersStayAsWrittenAndLog) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  // Each pattern is called with the single argument 7, so {1} and {2} are out of range. In
  // "{0}{1}" the good half is still replaced, which gives "7{1}".
  const Case cases[] = {
      {"a{2}b", "a{2}b"},       {"{0}{1}", "7{1}"},
      {"{x}", "{x}"},           {"{}", "{}"},
      {"{-1}", "{-1}"},         {"{0:x2}", "{0:x2}"},
      {"open {0", "open {0"},   {"close }", "close }"},
      {"{ 0}", "{ 0}"},         {"{99999999999}", "{99999999999}"},
      {"{0:f999}", "{0:f999}"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each pattern makes the count of one error belong to that pattern alone.
    testsupport::LogCapture logs;
    EXPECT_EQ(StringFormat(c.pattern, 7), c.text) << c.pattern;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << c.pattern;
    EXPECT_TRUE(logs.Contains(c.pattern)) << c.pattern;
  }
}

TEST(StringFormat, KeepsGoodPlaceholdersAroundABadOne) {
  testsupport::LogCapture logs;
  // Two arguments are given, so {3} is out of range and stays. 2.25 lies exactly halfway between
  // 2.2 and 2.3 and goes away from zero to 2.3.
  EXPECT_EQ(StringFormat("{0}+{3}={1:f1}", 1, 2.25), "1+{3}=2.3");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
}

}  // namespace

// StringFormatTo writes over a string that already holds text (longer, shorter, empty): the result is
// StringFormat's, nothing of the old text is left.
struct IntoCase {
  const char* before;
  const char* pattern;
  const char* expected;
};

class StringFormatInto : public testing::TestWithParam<IntoCase> {};

// The literal text pins the result, and the comparison with StringFormat keeps the two functions
// from drifting apart. The arguments are 12 and 30 in each case, even where the pattern uses one
// or none of them.
TEST_P(StringFormatInto, ReplacesTheOldTextWithStringFormatsResult) {
  const IntoCase& c = GetParam();
  std::string out = c.before;
  engine::StringFormatTo(out, c.pattern, 12, 30);
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(out, engine::StringFormat(c.pattern, 12, 30));
}

// The empty pattern is the edge case: it produces nothing to write, yet "old" must still be
// cleared.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringFormatInto,
    testing::Values(IntoCase{"", "{0}/{1}", "12/30"},
                    IntoCase{"a much longer text than the result will be", "{0}/{1}", "12/30"},
                    IntoCase{"1/3", "Sprites/Energy/img_energy_foreground_{0}",
                             "Sprites/Energy/img_energy_foreground_12"},
                    IntoCase{"old", "{{{0}}}", "{12}"}, IntoCase{"old", "no placeholder", "no placeholder"},
                    IntoCase{"old", "", ""}));
