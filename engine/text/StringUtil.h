#pragma once
// Small text helpers shared by the parsers.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// ASCII case-insensitive equality (headers, "True"/"False" switches).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
