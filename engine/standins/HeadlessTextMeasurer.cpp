/*
 * Estimates text width by adding up a fixed em width for each codepoint and scaling the sum by the
 * font size; style has no effect.
 */
#include "engine/standins/HeadlessTextMeasurer.h"

#include "engine/text/RichText.h"

namespace engine {

float HeadlessTextMeasurer::Advance(std::string_view plain, int fontSize, FontStyle /*style*/) {
  float ems = 0;
  // DecodeUtf8 moves `i` on.
  for (size_t i = 0; i < plain.size();) {
    const uint32_t cp = DecodeUtf8(plain, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    ems += cp < 0x80 ? kAsciiEm : IsWideCodepoint(cp) ? kWideEm : kOtherEm;
  }
  // One ASCII and one wide glyph at size 20 give 1.55 * 20 = 31.
  return ems * static_cast<float>(fontSize);
}

FontMetrics HeadlessTextMeasurer::Metrics(int fontSize) {
  const auto size = static_cast<float>(fontSize);
  return {0.8f * size, 0.2f * size, 1.2f * size};
}

}  // namespace engine
