#pragma once
// The values a table cell can turn into, and the run-time description of a property's type. A
// TemplateValue holds one of the storable kinds; its alternative index equals the ValueKind, so a
// value's kind is `static_cast<ValueKind>(value.index())`. Integers are kept by width and sign
// (a `long long` property reads as Int64), so any integer type of a record maps onto one kind.
//
// Enumerations read from a member name or a number. Their names come from a specialisation of
// EnumNames, written at global scope:
//
//   CANDREL_ENUM_NAMES(battle::HitKind, {"Hited", battle::HitKind::Hited}, {"Stuned",
//   battle::HitKind::Stuned})

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/data/Decimal.h"

namespace candrel {

enum class ValueKind : std::uint8_t {
  Bool,
  Char,    // one byte
  Char32,  // one Unicode code point
  Int8,
  Int16,
  Int32,
  Int64,
  UInt8,
  UInt16,
  UInt32,
  UInt64,
  Float,
  Double,
  Decimal,
  String,
  Enum,
  Other,  // no cell converts to it: the property keeps its default
};

/// "Int32", "String", … for messages.
std::string_view ValueKindName(ValueKind kind);

struct EnumMember {
  template <class E>
  requires std::is_enum_v<E>
  constexpr EnumMember(std::string_view n, E v) : name(n), value(static_cast<std::int64_t>(v)) {}
  std::string_view name;
  std::int64_t value;
};

/// One enumeration type: its member names and the range of its underlying type.
struct EnumInfo {
  const std::type_info* type;
  std::span<const EnumMember> members;
  std::int64_t min;
  std::int64_t max;
};

/// Specialise with `static constexpr EnumMember members[] = {...};` (CANDREL_ENUM_NAMES). Without it
/// an enumeration reads from numbers only.
template <class E>
struct EnumNames {};

template <class E>
const EnumInfo& EnumInfoOf() {
  using U = std::underlying_type_t<E>;
  static const EnumInfo info = [] {
    std::span<const EnumMember> members;
    if constexpr (requires { EnumNames<E>::members; }) members = EnumNames<E>::members;
    constexpr std::int64_t lo = static_cast<std::int64_t>(std::numeric_limits<U>::min());
    constexpr std::int64_t hi =
        static_cast<std::uint64_t>(std::numeric_limits<U>::max()) > static_cast<std::uint64_t>(INT64_MAX)
            ? INT64_MAX
            : static_cast<std::int64_t>(std::numeric_limits<U>::max());
    return EnumInfo{&typeid(E), members, lo, hi};
  }();
  return info;
}

struct EnumValue {
  const EnumInfo* type = nullptr;
  std::int64_t value = 0;
  friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

using TemplateValue = std::variant<bool, char, char32_t, std::int8_t, std::int16_t, std::int32_t,
                                   std::int64_t, std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t,
                                   float, double, engine::Decimal, std::string, EnumValue>;

inline ValueKind KindOf(const TemplateValue& value) {
  return static_cast<ValueKind>(value.index());
}

/// A property's type as the loader sees it.
struct ValueType {
  ValueKind kind = ValueKind::Other;
  const EnumInfo* enumInfo = nullptr;  // set for Enum

  /// Numbers, booleans, characters, decimals and enumerations; not strings and not Other.
  bool IsValueType() const { return kind != ValueKind::String && kind != ValueKind::Other; }
  friend bool operator==(const ValueType&, const ValueType&) = default;
};

namespace detail {

template <class T>
constexpr bool kPlainInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
    !std::is_same_v<T, char16_t>;

template <std::size_t Size, bool Signed>
struct IntegerOf;
template <>
struct IntegerOf<1, true> {
  using type = std::int8_t;
};
template <>
struct IntegerOf<2, true> {
  using type = std::int16_t;
};
template <>
struct IntegerOf<4, true> {
  using type = std::int32_t;
};
template <>
struct IntegerOf<8, true> {
  using type = std::int64_t;
};
template <>
struct IntegerOf<1, false> {
  using type = std::uint8_t;
};
template <>
struct IntegerOf<2, false> {
  using type = std::uint16_t;
};
template <>
struct IntegerOf<4, false> {
  using type = std::uint32_t;
};
template <>
struct IntegerOf<8, false> {
  using type = std::uint64_t;
};

/// The TemplateValue alternative that holds a T, or void when none does.
template <class T>
auto StorageTag() {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, char32_t> ||
                std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, engine::Decimal> ||
                std::is_same_v<T, std::string>)
    return std::type_identity<T>{};
  else if constexpr (std::is_enum_v<T>)
    return std::type_identity<EnumValue>{};
  else if constexpr (kPlainInteger<T>)
    return std::type_identity<typename IntegerOf<sizeof(T), std::is_signed_v<T>>::type>{};
  else
    return std::type_identity<void>{};
}

template <class T>
using StorageOf = typename decltype(StorageTag<T>())::type;

template <class S, class Variant>
struct AlternativeIndex;
template <class S, class... Ts>
struct AlternativeIndex<S, std::variant<Ts...>> {
  static constexpr std::size_t value = [] {
    constexpr bool same[] = {std::is_same_v<S, Ts>...};
    for (std::size_t i = 0; i < sizeof...(Ts); ++i)
      if (same[i]) return i;
    return sizeof...(Ts);
  }();
};

}  // namespace detail

template <class T>
ValueType ValueTypeOf() {
  using S = detail::StorageOf<T>;
  if constexpr (std::is_void_v<S>) {
    return {};
  } else if constexpr (std::is_enum_v<T>) {
    return {ValueKind::Enum, &EnumInfoOf<T>()};
  } else {
    // The alternative's index in TemplateValue is its kind.
    return {static_cast<ValueKind>(detail::AlternativeIndex<S, TemplateValue>::value), nullptr};
  }
}

/// `value` as a TemplateValue; nullopt for a type no cell converts to.
template <class T>
std::optional<TemplateValue> Box(const T& value) {
  using S = detail::StorageOf<T>;
  if constexpr (std::is_void_v<S>)
    return std::nullopt;
  else if constexpr (std::is_enum_v<T>)
    return TemplateValue(EnumValue{&EnumInfoOf<T>(), static_cast<std::int64_t>(value)});
  else
    return TemplateValue(std::in_place_type<S>, static_cast<S>(value));
}

/// Writes `value` to `out` when it holds T's kind (and, for an enumeration, T itself in T's range).
template <class T>
bool Unbox(const TemplateValue& value, T& out) {
  using S = detail::StorageOf<T>;
  if constexpr (std::is_void_v<S>) {
    return false;
  } else if constexpr (std::is_enum_v<T>) {
    const EnumValue* e = std::get_if<EnumValue>(&value);
    const EnumInfo& info = EnumInfoOf<T>();
    if (e == nullptr || e->type != &info || e->value < info.min || e->value > info.max) return false;
    out = static_cast<T>(e->value);
    return true;
  } else {
    const S* held = std::get_if<S>(&value);
    if (held == nullptr) return false;
    out = static_cast<T>(*held);
    return true;
  }
}

/// The value as a cell would show it ("12", "True", "Hited", "0.30"), for messages.
std::string ValueText(const TemplateValue& value);

/// A decimal integer cell (blanks around it and a sign allowed) within [lo, hi], or nullopt.
std::optional<std::int64_t> ParseIntegerCell(std::string_view text, std::int64_t lo, std::int64_t hi);

/// Converts one cell to a value of `type`: nullopt when the text does not convert or the type takes
/// no cells. See TemplateMgr::ReadValue for the rules.
std::optional<TemplateValue> ConvertCell(const ValueType& type, std::string_view text);

/// The bag sorting order of two property values: below 0 when `x` goes first. Strings go by the
/// global locale's collation and are equal when either is empty; values of one kind go by their
/// natural order; anything else (missing, mixed kinds, Other) is equal.
int CompareForSort(const std::optional<TemplateValue>& x, const std::optional<TemplateValue>& y);

}  // namespace candrel

#define CANDREL_ENUM_NAMES(Enum, ...)                               \
  template <>                                                       \
  struct candrel::EnumNames<Enum> {                                 \
    static constexpr candrel::EnumMember members[] = {__VA_ARGS__}; \
  };
