#pragma once
// Small text helpers shared by the parsers.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// ASCII case-insensitive equality (headers, "True"/"False" switches).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// RFC 3986 percent-encoding for a URL's query values: letters, digits and "-._~" stay, every other
/// byte becomes "%XX" with upper-case hexadecimal digits (so Base64's "+", "/" and "=" survive).
std::string PercentEncode(std::string_view text);

/// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

/// Length of the well-formed UTF-8 sequence starting at text[index] (1 for ASCII), or 0 when the bytes
/// there are not one (stray, truncated, overlong, a surrogate or beyond U+10FFFF).
size_t Utf8SequenceLength(std::string_view text, size_t index);
/// True when all of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
