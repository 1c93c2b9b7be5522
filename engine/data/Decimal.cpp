/*
 * Implements decimal numbers stored as a signed 128-bit mantissa and a count of places, so 12.50
 * is 1250 with scale 2. The arithmetic operators split off the signs, work on U256 magnitudes and
 * hand the result to DecimalAccess::Fit, which does their rounding and overflow checks; Parse ends
 * there too. Truncate, Round and Normalize stay within 128 bits and build their result directly
 * with Make. Trailing zeros are kept as part of the stored form, yet Compare treats 1.5 and 1.50
 * as equal. Arithmetic reports failure by throwing, Parse by returning nullopt.
 */
#include "engine/data/Decimal.h"

// Every operation computes the exact result on 256-bit magnitudes (two 38-digit mantissas multiplied,
// or one aligned to 28 more places, stay below 10^77 < 2^256), then fits it back into 38 digits and at
// most 28 places with one rounding step. So each result is the exact value rounded once, never a chain
// of intermediate roundings.

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace engine {
namespace {

using U128 = unsigned __int128;

// Holds 10^0 to 10^38; 10^38 is the largest power of ten that fits in 128 bits.
constexpr std::array<U128, 39> kPow10 = [] {
  std::array<U128, 39> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// There is no range check: n must be between 0 and 38.
U128 Pow10(int n) {
  return kPow10[static_cast<std::size_t>(n)];
}

constexpr U128 kLimit = kPow10[Decimal::kMaxDigits];  // mantissas stay below this

struct U256 {
  U128 hi = 0;
  U128 lo = 0;

  static U256 From(U128 v) { return {0, v}; }
  bool IsZero() const { return hi == 0 && lo == 0; }
  bool FitsMantissa() const { return hi == 0 && lo < kLimit; }
};

int Cmp(const U256& a, const U256& b) {
  if (a.hi != b.hi) return a.hi < b.hi ? -1 : 1;
  if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
  return 0;
}

U256 Add(const U256& a, const U256& b) {
  U256 r{a.hi + b.hi, a.lo + b.lo};
  // Unsigned addition wraps, so a low half smaller than one of its operands means a carry into the
  // high half.
  if (r.lo < a.lo) ++r.hi;
  return r;
}

// Requires a >= b.
U256 Sub(const U256& a, const U256& b) {
  U256 r{a.hi - b.hi, a.lo - b.lo};
  if (a.lo < b.lo) --r.hi;
  return r;
}

// Builds the full product from four 64-by-64-bit products. The two middle ones weigh 2^64, so each
// is split across both halves, and Add carries what spills out of the low half.
U256 Mul(U128 a, U128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  const U128 p00 = static_cast<U128>(a0) * b0;
  const U128 p01 = static_cast<U128>(a0) * b1;
  const U128 p10 = static_cast<U128>(a1) * b0;
  const U128 p11 = static_cast<U128>(a1) * b1;
  U256 r{p11, p00};
  r = Add(r, U256{p01 >> 64, p01 << 64});
  r = Add(r, U256{p10 >> 64, p10 << 64});
  return r;
}

// Only called where the product is known to fit in 256 bits.
U256 MulSmall(const U256& a, std::uint64_t m) {
  U256 lo = Mul(a.lo, m);
  return U256{lo.hi + a.hi * m, lo.lo};
}

U256 MulPow10(U256 a, int n) {
  // 10^19 is the largest power of ten that fits in 64 bits, so 28 places are done as 10^19 and
  // then 10^9.
  while (n >= 19) {
    a = MulSmall(a, 10'000'000'000'000'000'000ull);
    n -= 19;
  }
  return n > 0 ? MulSmall(a, static_cast<std::uint64_t>(Pow10(n))) : a;
}

// Divides in place, returns the remainder.
std::uint64_t DivSmall(U256& a, std::uint64_t d) {
  U128 rem = 0;
  std::uint64_t words[4] = {static_cast<std::uint64_t>(a.hi >> 64), static_cast<std::uint64_t>(a.hi),
                            static_cast<std::uint64_t>(a.lo >> 64), static_cast<std::uint64_t>(a.lo)};
  for (std::uint64_t& w : words) {
    // Long division from the top word down. The remainder is below d, so each quotient digit fits
    // in 64 bits.
    const U128 cur = (rem << 64) | w;
    w = static_cast<std::uint64_t>(cur / d);
    rem = cur % d;
  }
  a.hi = (static_cast<U128>(words[0]) << 64) | words[1];
  a.lo = (static_cast<U128>(words[2]) << 64) | words[3];
  return static_cast<std::uint64_t>(rem);
}

U256 ShiftLeft1(const U256& a) {
  return U256{(a.hi << 1) | (a.lo >> 127), a.lo << 1};
}

// Schoolbook binary division; only division uses it, and division is rare.
void DivMod(const U256& n, const U256& d, U256& q, U256& r) {
  // Brings down one bit of n at a time, keeping r below d between steps. d must be non-zero, which
  // operator/ checks, and small enough that doubling r never loses its top bit; the divisors
  // passed here stay below 10^66.
  q = {};
  r = {};
  for (int bit = 255; bit >= 0; --bit) {
    r = ShiftLeft1(r);
    const U128 word = bit >= 128 ? n.hi : n.lo;
    if ((word >> (bit & 127)) & 1) r.lo |= 1;
    if (Cmp(r, d) >= 0) {
      r = Sub(r, d);
      if (bit >= 128) {
        q.hi |= U128{1} << (bit - 128);
      } else {
        q.lo |= U128{1} << bit;
      }
    }
  }
}

U128 Magnitude(__int128 v) {
  // Converting before negating keeps even the most negative value defined, as unsigned negation
  // wraps.
  return v < 0 ? -static_cast<U128>(v) : static_cast<U128>(v);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Appends the digits of `mag` with a point `scale` places from the right, then `extraZeros` zeros.
void AppendDigits(std::string& out, U128 mag, int scale, int extraZeros) {
  // Digits are collected from the right and written out in reverse. For mag 5 and scale 2 the
  // buffer is padded to three digits and comes out as 0.05.
  char buf[48];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + static_cast<int>(mag % 10));
    mag /= 10;
  } while (mag != 0);
  while (n <= scale) buf[n++] = '0';  // at least one digit before the point
  for (int i = n - 1; i >= 0; --i) {
    out += buf[i];
    // The point is also written at scale 0 when zeros follow, so 7 with two extra zeros becomes
    // 7.00.
    if (i == scale && (scale > 0 || extraZeros > 0)) out += '.';
  }
  out.append(static_cast<std::size_t>(std::max(extraZeros, 0)), '0');
}

}  // namespace

// Lets the helpers and operators here build and read a Decimal's raw fields. Make checks nothing:
// the caller must pass a magnitude below kLimit and a scale from 0 to 28.
struct DecimalAccess {
  static Decimal Make(bool negative, U128 mag, int scale) {
    Decimal d;
    d.mantissa_ = negative ? -static_cast<__int128>(mag) : static_cast<__int128>(mag);
    d.scale_ = static_cast<std::uint8_t>(scale);
    return d;
  }
  static U128 Mag(const Decimal& d) { return Magnitude(d.mantissa_); }
  static bool Negative(const Decimal& d) { return d.mantissa_ < 0; }

  // The exact magnitude, rounded half-to-even into 38 digits and at most 28 places. `roundDigit` and
  // `sticky` describe digits already dropped by the caller: the first one, and whether any later one
  // is non-zero.
  static Decimal Fit(bool negative, U256 mag, int scale, int roundDigit = 0, bool sticky = false) {
    // Drops one digit per pass, folding the previous round digit into sticky so that a tie can be
    // told from just above one. At scale 30, 12251 becomes 122 with round digit 5 and sticky set,
    // and rounds up to 123; 1225 at scale 29 is a true tie and stays at the even 122.
    while (scale > Decimal::kMaxScale || !mag.FitsMantissa()) {
      // With no places left, dropping another digit would change the size of the number, so this
      // is an overflow.
      if (scale == 0) throw std::overflow_error("Decimal overflow");
      sticky = sticky || roundDigit != 0;
      roundDigit = static_cast<int>(DivSmall(mag, 10));
      --scale;
    }
    U128 m = mag.lo;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (m & 1) != 0))) {
      ++m;
      // Rounding up 38 nines gives 10^38, one digit too many. It ends in zero, so giving up one
      // place loses nothing.
      if (m == kLimit) {
        if (scale == 0) throw std::overflow_error("Decimal overflow");
        m /= 10;
        --scale;
      }
    }
    return Make(negative && m != 0, m, scale);
  }

  // Both magnitudes are brought to the larger scale first. Equal signs add; otherwise the smaller
  // is taken from the larger, whose sign wins: 1.5 - 2.25 becomes 150 against 225 and gives -0.75.
  // Subtraction comes here with negateB set.
  static Decimal AddSigned(const Decimal& a, bool negateB, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    const U256 ma = MulPow10(U256::From(Mag(a)), scale - a.scale_);
    const U256 mb = MulPow10(U256::From(Mag(b)), scale - b.scale_);
    const bool na = Negative(a);
    const bool nb = Negative(b) != negateB;
    if (na == nb) return Fit(na, Add(ma, mb), scale);
    if (Cmp(ma, mb) >= 0) return Fit(na, Sub(ma, mb), scale);
    return Fit(nb, Sub(mb, ma), scale);
  }
};

Decimal Decimal::FromScaled(std::int64_t mantissa, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::overflow_error("Decimal scale out of range");
  const bool negative = mantissa < 0;
  // Adding 1 before negating keeps INT64_MIN in range; the 1 is put back once the value is
  // unsigned.
  const U128 mag = negative ? static_cast<U128>(-(mantissa + 1)) + 1 : static_cast<U128>(mantissa);
  return DecimalAccess::Make(negative, mag, scale);
}

// Accepts surrounding blanks, a sign, digits with an optional point, and an exponent. Both ".5"
// and "5." pass, but "." does not. Digits beyond the available places are rounded, while a value
// too large for the mantissa gives nullopt.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  std::string digits;  // significant digits, leading zeros dropped
  long long fractionDigits = 0;
  bool anyDigit = false;
  auto takeDigits = [&](bool fraction) {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      anyDigit = true;
      // Leading zeros are skipped here but still counted as places below, so "0.05" leaves the
      // digit 5 with a scale of 2.
      if (!digits.empty() || s[i] != '0') digits += s[i];
      if (fraction) ++fractionDigits;
      ++i;
    }
  };
  takeDigits(false);
  if (i < s.size() && s[i] == '.') {
    ++i;
    takeDigits(true);
  }
  if (!anyDigit) return std::nullopt;

  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    // An exponent mark must be followed by at least one digit, so "1e" and "1e+" are rejected.
    if (i == s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Past a million the result is zero or an overflow anyway; capping keeps the arithmetic safe.
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000LL);
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return std::nullopt;

  // The exponent moves the point: "1.25e1" has two fraction digits and exponent 1, giving 125 at
  // scale 1, or 12.5.
  long long scale = fractionDigits - exponent;
  // A zero keeps its written places where it can, so "0.00" has scale 2, and no exponent can make
  // it overflow.
  if (digits.empty()) return DecimalAccess::Make(false, 0, static_cast<int>(std::clamp(scale, 0LL, 28LL)));
  if (scale < 0) {
    // Checked before the zeros are appended, so a huge exponent is refused without building a huge
    // string.
    if (static_cast<long long>(digits.size()) - scale > kMaxDigits) return std::nullopt;
    digits.append(static_cast<std::size_t>(-scale), '0');
    scale = 0;
  }
  const long long n = static_cast<long long>(digits.size());
  // The number of trailing digits to give up so that both the limit on places and the limit on
  // digits hold.
  const long long drop = std::max({scale - kMaxScale, n - kMaxDigits, 0LL});
  if (drop > scale) return std::nullopt;  // the integer part alone has more than 38 digits
  if (drop >= n + 1) return DecimalAccess::Make(false, 0, kMaxScale);  // rounds to zero
  U128 mag = 0;
  for (long long k = 0; k < n - drop; ++k) mag = mag * 10 + static_cast<U128>(digits[k] - '0');
  // When drop equals n the whole number is dropped and its first digit decides the rounding:
  // "6e-29" becomes 1 at scale 28.
  const int roundDigit = drop > 0 ? digits[n - drop] - '0' : 0;
  bool sticky = false;
  for (long long k = n - drop + 1; k < n; ++k) sticky = sticky || digits[k] != '0';
  // The digits already fit, so Fit can throw only when rounding carries 38 nines past the limit at
  // scale 0.
  try {
    return DecimalAccess::Fit(negative, U256::From(mag), static_cast<int>(scale - drop), roundDigit, sticky);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// Cuts toward zero, so -1.9 becomes -1.
Decimal Decimal::Truncate() const {
  return DecimalAccess::Make(mantissa_ < 0 && Magnitude(mantissa_) >= Pow10(scale_),
                             Magnitude(mantissa_) / Pow10(scale_), 0);
}

// Rounds halves away from zero, unlike Fit: 2.345 to two places is 2.35 and -2.5 to none is -3. A
// negative count is taken as 0, and a value that already has few enough places comes back
// unchanged, not padded.
Decimal Decimal::Round(int decimals) const {
  decimals = std::max(decimals, 0);
  if (decimals >= scale_) return *this;
  const U128 div = Pow10(scale_ - decimals);
  const U128 mag = Magnitude(mantissa_);
  U128 q = mag / div;
  if ((mag % div) * 2 >= div) ++q;
  return DecimalAccess::Make(mantissa_ < 0 && q != 0, q, decimals);
}

Decimal Decimal::Normalize() const {
  U128 mag = Magnitude(mantissa_);
  int scale = scale_;
  // 1.500 becomes 1.5 and a zero ends at scale 0. Zeros before the point stay, because the scale
  // never goes below 0.
  while (scale > 0 && mag % 10 == 0) {
    mag /= 10;
    --scale;
  }
  return DecimalAccess::Make(mantissa_ < 0, mag, scale);
}

Decimal Decimal::Abs() const {
  return DecimalAccess::Make(false, Magnitude(mantissa_), scale_);
}

std::int64_t Decimal::ToInt64() const {
  // The fraction goes before the range check, so INT64_MAX plus 0.9 still converts.
  const __int128 whole = Truncate().mantissa_;
  if (whole > INT64_MAX || whole < INT64_MIN) throw std::overflow_error("Decimal does not fit in int64");
  return static_cast<std::int64_t>(whole);
}

double Decimal::ToDouble() const {
  // Going through text rounds once, to the nearest double. Converting the mantissa and dividing by
  // a power of ten could round more than once.
  const std::string text = ToString();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Decimal::ToString() const {
  std::string out;
  if (mantissa_ < 0) out += '-';
  AppendDigits(out, Magnitude(mantissa_), scale_, 0);
  return out;
}

std::string Decimal::Format(int decimals) const {
  decimals = std::max(decimals, 0);
  const Decimal r = Round(decimals);
  std::string out;
  if (r.mantissa_ < 0) out += '-';
  // Round never adds places, so the missing ones are appended as zeros: 1.5 with three decimals
  // prints 1.500. A value that rounds to zero has lost its sign, so -0.004 with two decimals
  // prints 0.00.
  AppendDigits(out, Magnitude(r.mantissa_), r.scale_, decimals - r.scale_);
  return out;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  return DecimalAccess::AddSigned(a, false, b);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
  return DecimalAccess::AddSigned(a, true, b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  // The scales add up, possibly to 56, and Fit brings the product back within the limit: 1.5 *
  // 0.25 is 375 at scale 3.
  return DecimalAccess::Fit(DecimalAccess::Negative(a) != DecimalAccess::Negative(b),
                            Mul(DecimalAccess::Mag(a), DecimalAccess::Mag(b)), a.scale_ + b.scale_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw std::domain_error("Decimal division by zero");
  const bool negative = DecimalAccess::Negative(a) != DecimalAccess::Negative(b);
  // a/b = (ma / mb) × 10^(sb - sa): move the power of ten onto one side to get whole numbers.
  const int shift = b.scale_ - a.scale_;
  // For 1.5 / 0.25 the shift is 1, so 15 becomes 150 and is divided by 25, giving 6.
  const U256 num = MulPow10(U256::From(DecimalAccess::Mag(a)), std::max(shift, 0));
  const U256 den = MulPow10(U256::From(DecimalAccess::Mag(b)), std::max(-shift, 0));
  U256 q, r;
  DivMod(num, den, q, r);
  if (!q.FitsMantissa()) throw std::overflow_error("Decimal overflow");
  int scale = 0;
  // More places while the division is inexact and the quotient has room; the ideal scale for an exact
  // quotient is sa - sb (4.00 / 2 = 2.00).
  const int preferred = std::max(a.scale_ - b.scale_, 0);
  while (scale < Decimal::kMaxScale && (!r.IsZero() || scale < preferred)) {
    // One step of long division: the remainder times ten yields the next digit. 1 / 8 goes through
    // 1, 12 and 125 and stops at scale 3 with no remainder.
    const U256 q10 = MulSmall(q, 10);
    U256 digit, rest;
    DivMod(MulSmall(r, 10), den, digit, rest);
    const U256 next = Add(q10, digit);
    // Stopping before q and r are replaced keeps them a matching pair, which the rounding below
    // relies on.
    if (!next.FitsMantissa()) break;
    q = next;
    r = rest;
    ++scale;
  }
  // The remainder as dropped digits: below half, exactly half or above half of the divisor.
  const int c = Cmp(ShiftLeft1(r), den);
  // Fit needs only the side of one half: 4 rounds down, 5 without sticky is a tie, and 5 with
  // sticky rounds up. For 2 / 3 the last remainder is 2 of 3, so the final digit becomes 7.
  const int roundDigit = r.IsZero() ? 0 : c < 0 ? 4 : 5;
  return DecimalAccess::Fit(negative, q, scale, roundDigit, !r.IsZero() && c != 0);
}

Decimal Decimal::operator-() const {
  return DecimalAccess::Make(mantissa_ > 0, Magnitude(mantissa_), scale_);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  const bool na = a.mantissa_ < 0, nb = b.mantissa_ < 0;
  if (na != nb) return na ? -1 : 1;
  const int scale = std::max(a.scale_, b.scale_);
  const int c = Cmp(MulPow10(U256::From(Magnitude(a.mantissa_)), scale - a.scale_),
                    MulPow10(U256::From(Magnitude(b.mantissa_)), scale - b.scale_));
  // Both share a sign here, and of two negatives the larger magnitude is the smaller number, so
  // the result is flipped.
  return na ? -c : c;
}

}  // namespace engine
