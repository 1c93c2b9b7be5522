#include "framework/tables/TemplateValue.h"
#include "engine/text/StringUtil.h"

#include <charconv>
#include <cmath>
#include <locale>

namespace candrel {

static_assert(detail::AlternativeIndex<bool, TemplateValue>::value == static_cast<size_t>(ValueKind::Bool));
static_assert(detail::AlternativeIndex<std::int32_t, TemplateValue>::value ==
              static_cast<size_t>(ValueKind::Int32));
static_assert(detail::AlternativeIndex<std::uint64_t, TemplateValue>::value ==
              static_cast<size_t>(ValueKind::UInt64));
static_assert(detail::AlternativeIndex<engine::Decimal, TemplateValue>::value ==
              static_cast<size_t>(ValueKind::Decimal));
static_assert(detail::AlternativeIndex<EnumValue, TemplateValue>::value ==
              static_cast<size_t>(ValueKind::Enum));
static_assert(std::variant_size_v<TemplateValue> == static_cast<size_t>(ValueKind::Other));

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

/// An optional sign and decimal digits, nothing else: sets `negative` and `magnitude`. Magnitudes
/// beyond 2^64 - 1 fail.
bool ParseInteger(std::string_view s, bool& negative, std::uint64_t& magnitude) {
  negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  return true;
}

/// A signed integer within [lo, hi].
std::optional<std::int64_t> ReadSigned(std::string_view text, std::int64_t lo, std::int64_t hi) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ParseInteger(Trim(text), negative, magnitude)) return std::nullopt;
  if (negative) {
    // |lo| as unsigned: -(lo + 1) + 1 avoids negating INT64_MIN.
    const std::uint64_t limit = static_cast<std::uint64_t>(-(lo + 1)) + 1;
    if (lo == 0 ? magnitude != 0 : magnitude > limit) return std::nullopt;
    return magnitude == limit ? lo : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(hi)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

/// An unsigned integer up to `hi`; a sign is allowed, a minus only on zero.
std::optional<std::uint64_t> ReadUnsigned(std::string_view text, std::uint64_t hi) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ParseInteger(Trim(text), negative, magnitude)) return std::nullopt;
  if ((negative && magnitude != 0) || magnitude > hi) return std::nullopt;
  return magnitude;
}

/// Decimal notation with "." and an optional exponent; no "inf", "nan" or hexadecimal. A value too
/// small for T reads as the nearest T (zero or a subnormal); one too large does not convert.
template <class T>
std::optional<T> ReadFloat(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !(s.front() == '.' || (s.front() >= '0' && s.front() <= '9'))) return std::nullopt;
  if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    long double wide = 0;
    auto [wideEnd, wideEc] = std::from_chars(s.data(), s.data() + s.size(), wide, std::chars_format::general);
    if (wideEc != std::errc() || wideEnd != s.data() + s.size() || !(std::fabs(wide) < 1))
      return std::nullopt;
    value = static_cast<T>(wide);
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

/// Exactly one well-formed UTF-8 code point.
std::optional<char32_t> ReadCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    length = 1;
    cp = b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() != length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

template <class T>
std::string ShortestText(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

template <class S>
std::optional<TemplateValue> Signed(std::string_view text) {
  auto v = ReadSigned(text, std::numeric_limits<S>::min(), std::numeric_limits<S>::max());
  if (!v) return std::nullopt;
  return TemplateValue(std::in_place_type<S>, static_cast<S>(*v));
}

template <class U>
std::optional<TemplateValue> Unsigned(std::string_view text) {
  auto v = ReadUnsigned(text, std::numeric_limits<U>::max());
  if (!v) return std::nullopt;
  return TemplateValue(std::in_place_type<U>, static_cast<U>(*v));
}

/// -1, 0 or 1 for values of one ordered kind.
template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderFloat(double a, double b) {
  // NaN goes before every number and equals itself, so the order stays consistent.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? -1 : 1);
  return Order(a, b);
}

}  // namespace

std::optional<std::int64_t> ParseIntegerCell(std::string_view text, std::int64_t lo, std::int64_t hi) {
  return ReadSigned(text, lo, hi);
}

std::string_view ValueKindName(ValueKind kind) {
  static constexpr std::string_view names[] = {"Bool",   "Char",    "Char32", "Int8",   "Int16",  "Int32",
                                               "Int64",  "UInt8",   "UInt16", "UInt32", "UInt64", "Float",
                                               "Double", "Decimal", "String", "Enum",   "Other"};
  const auto index = static_cast<size_t>(kind);
  return index < std::size(names) ? names[index] : "Other";
}

std::string ValueText(const TemplateValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<V, char>)
          return std::string(1, v);
        else if constexpr (std::is_same_v<V, char32_t>) {
          std::string utf8;
          engine::AppendUtf8(utf8, v);
          return utf8;
        } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
          return ShortestText(v);
        else if constexpr (std::is_same_v<V, engine::Decimal>)
          return v.ToString();
        else if constexpr (std::is_same_v<V, std::string>)
          return v;
        else if constexpr (std::is_same_v<V, EnumValue>) {
          if (v.type != nullptr)
            for (const EnumMember& m : v.type->members)
              if (m.value == v.value) return std::string(m.name);
          return std::to_string(v.value);
        } else
          return std::to_string(v);
      },
      value);
}

std::optional<TemplateValue> ConvertCell(const ValueType& type, std::string_view text) {
  switch (type.kind) {
    case ValueKind::Bool: {
      const std::string_view s = Trim(text);
      if (engine::EqualsIgnoringCase(s, "true")) return TemplateValue(true);
      if (engine::EqualsIgnoringCase(s, "false")) return TemplateValue(false);
      return std::nullopt;
    }
    case ValueKind::Char:
      if (text.size() != 1) return std::nullopt;
      return TemplateValue(text[0]);
    case ValueKind::Char32:
      if (auto cp = ReadCodePoint(text)) return TemplateValue(*cp);
      return std::nullopt;
    case ValueKind::Int8:
      return Signed<std::int8_t>(text);
    case ValueKind::Int16:
      return Signed<std::int16_t>(text);
    case ValueKind::Int32:
      return Signed<std::int32_t>(text);
    case ValueKind::Int64:
      return Signed<std::int64_t>(text);
    case ValueKind::UInt8:
      return Unsigned<std::uint8_t>(text);
    case ValueKind::UInt16:
      return Unsigned<std::uint16_t>(text);
    case ValueKind::UInt32:
      return Unsigned<std::uint32_t>(text);
    case ValueKind::UInt64:
      return Unsigned<std::uint64_t>(text);
    case ValueKind::Float:
      if (auto v = ReadFloat<float>(text)) return TemplateValue(*v);
      return std::nullopt;
    case ValueKind::Double:
      if (auto v = ReadFloat<double>(text)) return TemplateValue(*v);
      return std::nullopt;
    case ValueKind::Decimal:
      if (auto v = engine::Decimal::Parse(text)) return TemplateValue(*v);
      return std::nullopt;
    case ValueKind::String:
      return TemplateValue(std::string(text));
    case ValueKind::Enum: {
      if (type.enumInfo == nullptr) return std::nullopt;
      const std::string_view s = Trim(text);
      for (const EnumMember& m : type.enumInfo->members)
        if (m.name == s) return TemplateValue(EnumValue{type.enumInfo, m.value});
      if (auto v = ReadSigned(s, type.enumInfo->min, type.enumInfo->max))
        return TemplateValue(EnumValue{type.enumInfo, *v});
      return std::nullopt;
    }
    case ValueKind::Other:
      break;
  }
  return std::nullopt;
}

int CompareForSort(const std::optional<TemplateValue>& x, const std::optional<TemplateValue>& y) {
  if (!x || !y || x->index() != y->index()) return 0;
  return std::visit(
      [&](const auto& a) -> int {
        using V = std::decay_t<decltype(a)>;
        const V& b = std::get<V>(*y);
        if constexpr (std::is_same_v<V, std::string>) {
          if (a.empty() || b.empty()) return 0;
          const auto& collate = std::use_facet<std::collate<char>>(std::locale());
          return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
        } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
          return OrderFloat(a, b);
        } else if constexpr (std::is_same_v<V, EnumValue>) {
          return a.type == b.type ? Order(a.value, b.value) : 0;
        } else {
          return Order(a, b);
        }
      },
      *x);
}

}  // namespace candrel
