/*
 * Parses strict number texts and shortens long digit strings. The parsers check the shape by hand
 * before std::from_chars runs, so exponents, spaces and words such as "inf" are refused, and every
 * failure is logged through ParseError and returns 0. AddUnit works on characters rather than a
 * number, which lets it take counts far beyond 64 bits.
 */
#include "framework/util/StringAddUnit.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/Log.h"

namespace candrel {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), IsDigit);
}

void ParseError(std::string_view tag, std::string_view text, std::string_view why) {
  std::string line(tag);
  line.append(": \"").append(text).append("\" ").append(why);
  engine::LogError(line);
}

constexpr std::array<std::string_view, 8> kUnits = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};

}  // namespace

int StringAddUnit::ToInt(std::string_view text) {
  // Accepts exactly ^[+-]?[0-9]*$.
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!AllDigits(digits)) {
    ParseError("ToInt", text, "is not an integer");
    return 0;
  }
  if (digits.empty()) {
    // Empty text is a quiet 0, while a lone "+" or "-" is logged.
    if (!text.empty()) ParseError("ToInt", text, "has no digits");
    return 0;
  }
  // Parse with the sign attached so INT_MIN fits.
  std::string signedText = negative ? "-" : "";
  signedText.append(digits);
  int value = 0;
  const auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  if (ec != std::errc() || end != signedText.data() + signedText.size()) {
    ParseError("ToInt", text, "is out of the int range");
    return 0;
  }
  return value;
}

float StringAddUnit::ToFloat(std::string_view text) {
  // Accepts exactly ^([0-9]{1,}[.][0-9]*)$.
  const size_t point = text.find('.');
  // A second point fails the digit check on the tail, and a sign fails the one on the head. The
  // point must exist before substr uses it.
  const bool shaped = point != std::string_view::npos && point > 0 && AllDigits(text.substr(0, point)) &&
                      AllDigits(text.substr(point + 1));
  if (!shaped) {
    ParseError("ToFloat", text, "is not a decimal number");
    return 0;
  }
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    ParseError("ToFloat", text, "is out of the float range");
    return 0;
  }
  return value;
}

std::string StringAddUnit::AddUnit(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  const size_t length = digits.size();
  if (length < 5 || !AllDigits(digits)) return std::string(text);
  // Each three digits past the fourth move one unit up. "12345" has length 5: group 0, two head
  // digits, "12K". "1234567" has length 7: group 1, one head digit, "1M".
  const size_t group = (length - 4) / 3;
  if (group >= kUnits.size()) return std::string(text);  // beyond the last unit: no honest short form
  const size_t headLength = (length - 4) % 3 + 1;
  int head = 0;
  for (size_t i = 0; i < headLength; ++i) head = head * 10 + (digits[i] - '0');
  // headLength is at most 3 and length at least 5, so this digit exists.
  if (digits[headLength] > '4') ++head;
  std::string out = negative ? "-" : "";
  // "999500" has head 999 and next digit 5, so head becomes 1000 and the text "1,000K"; the unit
  // does not move up to M.
  if (head > 999) {  // only "999" rounded up: "1,000"
    const std::string low = std::to_string(head % 1000);
    out.append(std::to_string(head / 1000)).append(",").append(3 - low.size(), '0').append(low);
  } else {
    out.append(std::to_string(head));
  }
  out.append(kUnits[group]);
  return out;
}

std::string StringAddUnit::AddUnit(int64_t value) {
  // Going through text avoids negating the value, which would overflow for the smallest int64_t.
  return AddUnit(std::to_string(value));
}

}  // namespace candrel
