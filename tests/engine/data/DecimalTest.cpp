/*
 * Pins down how Decimal reads, computes, converts and prints exact decimal numbers. Results are
 * mostly compared as text, because equality ignores trailing zeros while ToString shows the scale,
 * the number of fraction digits kept. The helper D turns literals into values for the arithmetic
 * tests, and two parameterised suites run tables of parsing and formatting cases. Values hold up
 * to 38 significant digits and 28 fraction digits; excess fraction digits are rounded, while an
 * integer part that does not fit is rejected or throws.
 */
#include "engine/data/Decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using engine::Decimal;

// Reports a failed parse as a test failure and carries on with a default Decimal, so one bad
// literal does not end the test with an exception.
Decimal D(std::string_view text) {
  const std::optional<Decimal> d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

struct ParseCase {
  const char* text;
  const char* canonical;  // nullptr: rejected
};

class DecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, GivesCanonicalTextOrRejects) {
  const ParseCase& c = GetParam();
  const std::optional<Decimal> d = Decimal::Parse(c.text);
  if (c.canonical == nullptr) {
    // The message is built only when the expectation fails, which is when d holds a value, so
    // reading through it is valid there.
    EXPECT_FALSE(d.has_value()) << c.text << " read as " << d->ToString();
  } else {
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->ToString(), c.canonical) << c.text;
  }
}

// Ties go to the even digit: a 5 in the 29th place after zeros rounds to 0, and 15 in the last two
// places rounds to 2. A 38-digit integer leaves no room for a fraction, so a trailing .5 is
// rounded away to the even 8. 1e38 would need 39 digits and is rejected, whereas 1e-400 just
// rounds to zero.
INSTANTIATE_TEST_SUITE_P(
    DecimalTexts, DecimalParse,
    testing::Values(
        // The value keeps the scale it was written with.
        ParseCase{"0.30", "0.30"}, ParseCase{"0.3", "0.3"}, ParseCase{"12", "12"},
        ParseCase{"-12.50", "-12.50"}, ParseCase{"+7", "7"}, ParseCase{"007.10", "7.10"},
        ParseCase{".5", "0.5"}, ParseCase{"5.", "5"}, ParseCase{"-0", "0"}, ParseCase{"-0.00", "0.00"},
        // Exponents as JSON numbers have them.
        ParseCase{"1E-05", "0.00001"}, ParseCase{"1e-5", "0.00001"}, ParseCase{"1.5E3", "1500"},
        ParseCase{"2.50e+1", "25.0"}, ParseCase{"0e10", "0"}, ParseCase{"123e-2", "1.23"},
        // Surrounding blanks are allowed.
        ParseCase{"  42.1\t\n", "42.1"},
        // 38 significant digits fit exactly; beyond 28 places the fraction rounds half-to-even.
        ParseCase{"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
        ParseCase{"0.12345678901234567890123456789", "0.1234567890123456789012345679"},
        ParseCase{"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        ParseCase{"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        ParseCase{"1e-400", "0.0000000000000000000000000000"},
        ParseCase{"1234567890123456789012345678901234567.89", "1234567890123456789012345678901234567.9"},
        ParseCase{"12345678901234567890123456789012345678.5", "12345678901234567890123456789012345678"},
        // Nothing else is a number, and integer parts that do not fit are rejected.
        ParseCase{"", nullptr}, ParseCase{"  ", nullptr}, ParseCase{"-", nullptr}, ParseCase{".", nullptr},
        ParseCase{"1.2.3", nullptr}, ParseCase{"1e", nullptr}, ParseCase{"1e+", nullptr},
        ParseCase{"12a", nullptr}, ParseCase{"0x10", nullptr}, ParseCase{"1 2", nullptr},
        ParseCase{"NaN", nullptr}, ParseCase{"--1", nullptr}, ParseCase{"1,5", nullptr},
        ParseCase{"123456789012345678901234567890123456789", nullptr}, ParseCase{"1e38", nullptr},
        ParseCase{"1e1000000000000", nullptr}));

TEST(DecimalMoney, CouponConversionsAreExact) {
  // The product keeps the four fraction digits of 0.0123, which the text shows; the next line
  // compares equal to 123 because the scale does not count there.
  EXPECT_EQ((D("0.0123") * 10000).ToString(), "123.0000");
  EXPECT_EQ(D("0.0123") * 10000, Decimal(123));
  EXPECT_EQ(D("1.234567") * 10000, D("12345.67"));
  EXPECT_EQ(Decimal(12345) * D("0.0001"), D("1.2345"));
  // 250000000 * 0.0000125 is exactly 3125, with nothing lost to the small factor.
  EXPECT_EQ((Decimal(450000000) - Decimal(200000000)) * D("0.0000125"), Decimal(3125));
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
}

TEST(DecimalArithmetic, ScalesFollowTheOperands) {
  EXPECT_EQ((D("0.3") + D("0.2")).ToString(), "0.5");
  // A product adds the scales of its operands: 1 + 0 gives 3.0 here, and 2 + 1 gives 0.250 below.
  // Sums and differences take the larger scale, so 1.50 - 0.5 is 1.00.
  EXPECT_EQ((D("1.5") * Decimal(2)).ToString(), "3.0");
  EXPECT_EQ((D("1.50") - D("0.5")).ToString(), "1.00");
  // A zero result keeps its scale as well.
  EXPECT_EQ((D("0.30") - D("0.30")).ToString(), "0.00");
  EXPECT_EQ((D("-1.25") * D("-0.2")).ToString(), "0.250");
  EXPECT_EQ((-D("2.5")).ToString(), "-2.5");
  EXPECT_EQ((D("0.5") - Decimal(1)).ToString(), "-0.5");
}

TEST(DecimalArithmetic, ComparesValuesAcrossScales) {
  EXPECT_EQ(D("0.30"), D("0.3"));
  EXPECT_NE(D("0.30").ToString(), D("0.3").ToString());
  EXPECT_LT(D("-0.5"), D("0.25"));
  EXPECT_LT(D("0.25"), D("0.250000001"));
  EXPECT_GT(D("-0.25"), D("-0.250000001"));
  EXPECT_EQ(D("0.000"), Decimal(0));
  // The left side already fills 38 digits, so it cannot be extended by the ten fraction digits of
  // the right side; the comparison has to work without overflowing.
  EXPECT_GT(D("99999999999999999999999999999999999999"), D("9999999999999999999999999999.9999999999"));
}

TEST(DecimalArithmetic, DivisionRoundsTo28Places) {
  EXPECT_EQ((Decimal(1) / Decimal(3)).ToString(), "0.3333333333333333333333333333");
  EXPECT_EQ((Decimal(2) / Decimal(3)).ToString(), "0.6666666666666666666666666667");
  // An exact quotient gets just the digits it needs. The scale starts at the dividend's minus the
  // divisor's, so 4.00 / 2 stays 2.00 and 1.5 / 0.5 is 3, and it grows when the division does not
  // come out even.
  EXPECT_EQ((Decimal(10) / Decimal(4)).ToString(), "2.5");
  EXPECT_EQ((D("4.00") / Decimal(2)).ToString(), "2.00");
  EXPECT_EQ((D("1.5") / D("0.5")).ToString(), "3");
  EXPECT_EQ((Decimal(-7) / Decimal(8)).ToString(), "-0.875");
  // The rounding of 1/3 is not undone by multiplying back: three times 0.333...3 is 0.999...9, not
  // 1.
  EXPECT_EQ((Decimal(1) / Decimal(3)) * 3, D("0.9999999999999999999999999999"));
  EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
}

TEST(DecimalArithmetic, OverflowThrows) {
  const Decimal max = D("99999999999999999999999999999999999999");
  EXPECT_THROW(max + Decimal(1), std::overflow_error);
  // The range is symmetric: -max itself is valid and one less is not.
  EXPECT_THROW(-max - Decimal(1), std::overflow_error);
  EXPECT_THROW(max * Decimal(2), std::overflow_error);
  // Dividing by 0.5 doubles the value, so division can overflow too.
  EXPECT_THROW(max / D("0.5"), std::overflow_error);
  EXPECT_THROW(D("1e20") * D("1e20"), std::overflow_error);
  // Near the limit, fraction digits give way before anything overflows.
  EXPECT_EQ((D("9999999999999999999999999999999999999.5") + D("0.4")).ToString(),
            "9999999999999999999999999999999999999.9");
  // No fraction digit fits beside 38 integer digits, so the sum is a tie and goes to the even 98.
  EXPECT_EQ((D("99999999999999999999999999999999999998") + D("0.5")).ToString(),
            "99999999999999999999999999999999999998");
  // The exact product has 56 fraction digits. Rounding to 28 drops the tiny square term and keeps
  // the 2.
  EXPECT_EQ((D("1.0000000000000000000000000001") * D("1.0000000000000000000000000001")).ToString(),
            "1.0000000000000000000000000002");
}

TEST(DecimalConversion, TruncatesTowardZero) {
  EXPECT_EQ(D("12.99").Truncate().ToString(), "12");
  EXPECT_EQ(D("-12.99").Truncate().ToString(), "-12");
  // Truncating to zero also drops the minus sign.
  EXPECT_EQ(D("-0.99").Truncate().ToString(), "0");
  EXPECT_EQ(D("3125.9").ToInt64(), 3125);
  EXPECT_EQ(D("-3125.9").ToInt64(), -3125);
  // The magnitude of this value is one more than the largest positive int64, so it would break a
  // conversion that negates within 64 bits.
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToInt64(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(D("9223372036854775808").ToInt64(), std::overflow_error);
  // An unsigned value above the int64 range must not turn negative on construction.
  EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
}

TEST(DecimalConversion, NormalizeDropsTrailingZeros) {
  EXPECT_EQ(D("1.500").Normalize().ToString(), "1.5");
  // Only zeros after the point go; the zeros of 100 are part of its value.
  EXPECT_EQ(D("100").Normalize().ToString(), "100");
  EXPECT_EQ(D("0.000").Normalize().ToString(), "0");
  EXPECT_TRUE(D("0.000").IsZero());
  EXPECT_FALSE(D("0.001").IsZero());
}

TEST(DecimalConversion, ToDoubleIsNearest) {
  // Exact comparison is right here: the result must be the same double that the literal gives.
  EXPECT_EQ(D("0.1").ToDouble(), 0.1);
  EXPECT_EQ(D("-1234.5678").ToDouble(), -1234.5678);
  // The second argument is the scale: 12345 with two fraction digits is 123.45.
  EXPECT_EQ(Decimal::FromScaled(12345, 2).ToString(), "123.45");
  EXPECT_EQ(Decimal::FromScaled(std::numeric_limits<std::int64_t>::min(), 0).ToString(),
            "-9223372036854775808");
}

struct FormatCase {
  const char* value;
  int decimals;
  const char* text;
};

class DecimalFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(DecimalFormat, RoundsHalfAwayFromZero) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(D(c.value).Format(c.decimals), c.text) << c.value << " f" << c.decimals;
}

// Formatting rounds ties differently from parsing: 1.245 becomes 1.25, where half-to-even would
// give 1.24. A negative value that rounds to zero loses its sign, 9.999 carries into a new integer
// digit, and missing digits are filled with zeros. With -1 decimals, 0.1 prints without a
// fraction.
INSTANTIATE_TEST_SUITE_P(DecimalValues, DecimalFormat,
                         testing::Values(FormatCase{"1.234567", 2, "1.23"}, FormatCase{"1.235", 2, "1.24"},
                                         FormatCase{"-1.235", 2, "-1.24"}, FormatCase{"1.245", 2, "1.25"},
                                         FormatCase{"0.004", 2, "0.00"}, FormatCase{"-0.004", 2, "0.00"},
                                         FormatCase{"-0.005", 2, "-0.01"}, FormatCase{"2.5", 0, "3"},
                                         FormatCase{"-2.5", 0, "-3"}, FormatCase{"0.49", 0, "0"},
                                         FormatCase{"-0.49", 0, "0"}, FormatCase{"1.5", 2, "1.50"},
                                         FormatCase{"7", 3, "7.000"}, FormatCase{"9.999", 2, "10.00"},
                                         FormatCase{"12345.6789", 0, "12346"}, FormatCase{"0.1", -1, "0"}));

}  // namespace
