/*
 * Measures text by splitting it into styled runs and adding up their advances, line breaks
 * counting for nothing. The headless measurer needs no font: it takes fixed fractions of the font
 * size.
 */
#include "engine/TextMeasurer.h"

namespace engine {

float ITextMeasurer::Width(std::string_view text, int fontSize, FontStyle style) {
  TextStyle base;
  base.size = fontSize;
  base.fontStyle = style;
  ParseRichText(text, base, true, runs_);
  float width = 0;
  for (const TextRun& r : runs_)
    if (!r.lineBreak)
      width += Advance(text.substr(r.begin, r.end - r.begin), r.style.size, r.style.fontStyle);
  return width;
}

float HeadlessTextMeasurer::Advance(std::string_view plain, int fontSize, FontStyle /*style*/) {
  float ems = 0;
  for (size_t i = 0; i < plain.size();) {
    // Decoding moves i past the character, which is why the loop has no step of its own.
    const uint32_t cp = DecodeUtf8(plain, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    ems += cp < 0x80 ? kAsciiEm : IsWideCodepoint(cp) ? kWideEm : kOtherEm;
  }
  return ems * static_cast<float>(fontSize);
}

FontMetrics HeadlessTextMeasurer::Metrics(int fontSize) {
  const auto size = static_cast<float>(fontSize);
  // Size 20 gives 16, 4 and 24.
  return {0.8f * size, 0.2f * size, 1.2f * size};
}

}  // namespace engine
