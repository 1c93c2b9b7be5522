#pragma once
// Text measuring, owned by the Engine like the other platform interfaces: the window installs one
// that reads the real font's glyph advances; headless runs and tests use HeadlessTextMeasurer, so game
// code that sizes things to its text (toasts) behaves the same everywhere.

#include <string_view>
#include <vector>

#include "engine/text/RichText.h"

namespace engine {

/// Design pixels at one font size. `descent` is positive, below the baseline.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float lineHeight = 0;  // baseline to baseline
};

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  /// The sum of the glyph advances of plain UTF-8 text (tags are not read here), in design pixels.
  virtual float Advance(std::string_view plain, int fontSize, FontStyle style) = 0;
  virtual FontMetrics Metrics(int fontSize) = 0;

  /// The sum of the glyph advances of every visible character of a rich text: tags are not
  /// counted, size tags change the size of what they enclose, line breaks add nothing.
  float Width(std::string_view text, int fontSize, FontStyle style = FontStyle::Normal);

 private:
  std::vector<TextRun> runs_;  // reused between calls
};

}  // namespace engine
