#pragma once
// Lays a text out in a box: rich-text runs, line breaks, wrapping at spaces and on either side of
// wide (CJK) characters (never before closing punctuation nor after opening punctuation; a word
// wider than the box breaks between characters), line spacing, and the nine-way alignment of the
// lines in the box. The same layout serves measuring in tests and drawing in the window, so what is
// measured is what is drawn. A layout object keeps its buffers between builds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ports/TextMeasurer.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiTypes.h"

namespace engine {

struct TextLayoutSettings {
  TextStyle base;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;  // times the line height
  TextAnchor alignment = TextAnchor::UpperLeft;
};

/// One character: a line break is kept as a glyph '\n' of no width at the end of its line.
struct LaidGlyph {
  uint32_t codepoint = 0;
  uint32_t byte = 0;  // where it starts in the source
  uint32_t length = 0;
  uint32_t run = 0;  // index into runs()
  float x = 0;       // from the box's left edge
  float advance = 0;
};

struct LaidLine {
  uint32_t first = 0, end = 0;  // glyph range
  float x = 0;                  // the line's left edge, from the box's left edge
  float top = 0;                // from the box's top edge, downwards
  float width = 0;              // without trailing spaces
  float height = 0;             // the tallest run's line height
  float ascent = 0;             // top to baseline
};

class TextLayout {
 public:
  /// Lays `text` out in a box of `box` design pixels (width, height).
  void Build(std::string_view text, const TextLayoutSettings& settings, Vec2 box, ITextMeasurer& measurer);

  const std::vector<TextRun>& runs() const { return runs_; }
  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  const std::vector<LaidLine>& lines() const { return lines_; }
  /// The widest line.
  float width() const { return width_; }
  /// From the first line's top to the last line's bottom.
  float height() const { return height_; }
  /// The characters of one line, without its break (for tests and logs).
  std::string LineText(std::string_view text, size_t line) const;

 private:
  bool CanBreakBefore(size_t i) const;
  void EndLine(size_t first, size_t end, ITextMeasurer& measurer, int baseSize);

  std::vector<TextRun> runs_;
  std::vector<FontMetrics> runMetrics_;
  std::vector<LaidGlyph> glyphs_;
  std::vector<LaidLine> lines_;
  float width_ = 0, height_ = 0;
};

}  // namespace engine
