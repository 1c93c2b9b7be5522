#pragma once
// Number text helpers: strict parsing of table and server texts, and the short form of big counts
// shown in the UI ("12K", "1M", "1,000K").

#include <cstdint>
#include <string>
#include <string_view>

namespace candrel {

class StringAddUnit {
 public:
  /// The integer in `text` (an optional sign and digits only). "" gives 0; anything else that is not
  /// such a number, or does not fit an int, gives 0 and an error tagged "ToInt".
  static int ToInt(std::string_view text);
  /// The number in `text`, which must be digits, a point and optional digits ("3.", "3.25"); anything
  /// else gives 0 and an error tagged "ToFloat".
  static float ToFloat(std::string_view text);

  /// The short form of a digit string: under 5 characters it is returned as is; longer ones keep 1 to
  /// 3 leading digits (rounded half up on the first dropped digit) and a unit from K, M, B, T, aa,
  /// ab, ac, ad. A leading "-" is kept. Text that is not digits, or too long for the last unit, is
  /// returned unchanged.
  static std::string AddUnit(std::string_view text);
  static std::string AddUnit(int64_t value);
};

}  // namespace candrel
