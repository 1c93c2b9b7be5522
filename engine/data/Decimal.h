#pragma once
// Exact base-10 numbers for money (yuan and coupons). A value is a signed integer mantissa of at most
// 38 digits and a scale of 0..28 decimal places: value = mantissa / 10^scale. Like the decimal type the
// server records were designed around, a value keeps its scale ("0.30" stays "0.30"), addition keeps
// the larger scale and multiplication adds the scales. Results that need more digits are rounded
// half-to-even to fit; results whose integer part does not fit throw std::overflow_error.

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Decimal {
 public:
  static constexpr int kMaxScale = 28;
  static constexpr int kMaxDigits = 38;

  constexpr Decimal() = default;
  /// Exact for every integer type.
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Decimal(T value) : mantissa_(static_cast<__int128>(value)) {}

  /// mantissa × 10^-scale, e.g. FromScaled(12345, 2) is 123.45. Scales outside 0..28 throw
  /// std::overflow_error.
  static Decimal FromScaled(std::int64_t mantissa, int scale);

  /// Optional sign, digits, optional "." fraction, optional exponent ("1E-05"), surrounding blanks.
  /// Fraction digits beyond 28 places or 38 significant digits are rounded half-to-even; an integer
  /// part that does not fit or any other text gives nullopt.
  static std::optional<Decimal> Parse(std::string_view text);

  int Scale() const { return scale_; }
  bool IsZero() const { return mantissa_ == 0; }
  bool IsNegative() const { return mantissa_ < 0; }

  /// Toward zero, scale 0.
  Decimal Truncate() const;
  /// Half away from zero to at most `decimals` places (negative counts as 0); a value with fewer
  /// places is returned as is.
  Decimal Round(int decimals) const;
  /// Same value without trailing fraction zeros: 1.500 → 1.5.
  Decimal Normalize() const;
  Decimal Abs() const;

  /// Truncates toward zero; throws std::overflow_error outside the int64 range.
  std::int64_t ToInt64() const;
  /// For display and animation only (counters, progress bars); money never goes through a double.
  double ToDouble() const;

  /// Plain text at the value's own scale, never an exponent: "0.30", "-12", "3.0".
  std::string ToString() const;
  /// Exactly `decimals` places (the "f2" / "f0" formats), rounded half away from zero; a value that
  /// rounds to zero has no minus sign.
  std::string Format(int decimals) const;

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  /// Up to 28 places, rounded half-to-even; throws std::domain_error when dividing by zero.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

  /// Values compare across scales: 0.30 == 0.3 (hence weak ordering: equal values may print apart).
  friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }

 private:
  friend struct DecimalAccess;
  static int Compare(const Decimal& a, const Decimal& b);

  __int128 mantissa_ = 0;  // |mantissa_| < 10^38
  std::uint8_t scale_ = 0;
};

}  // namespace engine
