/*
 * Cuts list cells into separately owned strings and narrows range-checked integers to 32 bits.
 */
#include "battle/tables/TableText.h"

#include <climits>

#include "framework/tables/TemplateValue.h"

namespace candrel {

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The tail is added even when empty, so "a,,b" gives "a", "", "b" and "a," gives "a", "".
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto value = ParseIntegerCell(text, INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace candrel
