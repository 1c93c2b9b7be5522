#pragma once
// Rich text: a string split into runs of one style. With rich text on, "<size=35>", "<color=#FFF000>"
// (or "#RRGGBBAA"), "<b>" and "<i>" change the style of what follows until their closing tag
// ("</size>", "</color>", "</b>", "</i>"); tags nest, and each closing tag ends the innermost open
// tag of its kind. A tag that is malformed, unknown or closes nothing stays in the text as it was
// written; a tag left open lasts to the end. "\n", "\r\n" and a lone "\r" are line breaks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline FontStyle CombineFontStyle(FontStyle a, bool bold, bool italic) {
  return static_cast<FontStyle>(static_cast<uint8_t>(a) | (bold ? 1 : 0) | (italic ? 2 : 0));
}

struct TextStyle {
  int size = 32;
  Color color;
  FontStyle fontStyle = FontStyle::Normal;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// Bytes [begin, end) of the source in one style; a line break is a run of its own (its bytes are
/// the break's "\n", "\r\n" or "\r").
struct TextRun {
  uint32_t begin = 0, end = 0;
  TextStyle style;
  bool lineBreak = false;
};

/// Tag sizes run from 1 to this.
inline constexpr int kMaxFontSize = 512;

/// Replaces `out` with the runs of `text`. Without `rich`, tags are plain text. Empty runs are left out.
void ParseRichText(std::string_view text, const TextStyle& base, bool rich, std::vector<TextRun>& out);
/// The visible text: the runs' bytes joined, line breaks as "\n".
std::string StripRichText(std::string_view text);

/// The code point at `index`, moving `index` past it; a malformed byte reads as U+FFFD and moves one.
uint32_t DecodeUtf8(std::string_view text, size_t& index);
/// CJK ideographs, kana, Hangul, full-width forms and their punctuation: one em wide, and a line may
/// break on either side of them.
bool IsWideCodepoint(uint32_t cp);

}  // namespace engine
