#pragma once
// The composite-format subset the game's texts use, one implementation for every text:
//   {0}        the argument's default text (doubles as the shortest round-trip text, bools True/False)
//   {0:f2}     fixed places, rounded half away from zero ("F" too; "f" alone means two places)
//   {0:00}     an integer zero-padded to as many digits as there are zeros
//   {{ and }}  literal braces
// A bad index or a malformed placeholder logs an error and is copied to the output as written.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/Decimal.h"

namespace engine {

/// One argument of StringFormat, copied by value.
class FormatArg {
 public:
  FormatArg(bool value) : value_(value) {}
  FormatArg(char value) : value_(std::string(1, value)) {}
  template <std::signed_integral T>
  requires(!std::same_as<T, char>) FormatArg(T value) : value_(static_cast<std::int64_t>(value)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : value_(static_cast<std::uint64_t>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const Decimal& value) : value_(value) {}
  FormatArg(std::string_view value) : value_(std::string(value)) {}
  FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
  FormatArg(const std::string& value) : value_(value) {}

  using Value = std::variant<std::int64_t, std::uint64_t, float, double, Decimal, std::string, bool>;
  const Value& value() const { return value_; }

 private:
  Value value_;
};

/// The non-template core of StringFormat.
std::string FormatWithArgs(std::string_view pattern, std::span<const FormatArg> args);
/// The non-template core of StringFormatTo.
void FormatWithArgsTo(std::string& out, std::string_view pattern, std::span<const FormatArg> args);

/// The argument's text for one format ("" for the default, "f2", "00"); false for a format the subset
/// does not have.
bool FormatValue(const FormatArg& arg, std::string_view format, std::string& out);

template <class... Args>
std::string StringFormat(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatWithArgs(pattern, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatWithArgs(pattern, list);
  }
}

/// StringFormat written over `out`, reusing its buffer: for texts set every time a value changes.
/// `out` must not be one of the arguments.
template <class... Args>
void StringFormatTo(std::string& out, std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    FormatWithArgsTo(out, pattern, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    FormatWithArgsTo(out, pattern, list);
  }
}

}  // namespace engine
