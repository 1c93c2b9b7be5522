#pragma once
// Cell-list helpers shared by the battle tables: comma lists of names and of integers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace candrel {

/// `text` split at `separator`, entries untrimmed; "" gives one empty entry.
std::vector<std::string> SplitText(std::string_view text, char separator = ',');

/// A decimal integer with an optional sign and blanks around it; nullopt when the text is anything
/// else or out of the 32-bit range.
std::optional<std::int32_t> ParseInt32(std::string_view text);

}  // namespace candrel
