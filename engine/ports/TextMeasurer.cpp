/*
 * Measures rich text by parsing it into styled runs and adding up each run's Advance, so all lines
 * count toward one width.
 */
#include "engine/ports/TextMeasurer.h"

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

}  // namespace engine
