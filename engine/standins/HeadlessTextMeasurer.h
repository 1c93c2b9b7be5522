#pragma once
// Text measuring without a font, for headless runs and tests.

#include <string_view>

#include "engine/ports/TextMeasurer.h"

namespace engine {

/// An estimate for runs without a font: 0.55 em per ASCII glyph, 1 em per wide (CJK) glyph, 0.6 em
/// for anything else; control characters take no room.
class HeadlessTextMeasurer final : public ITextMeasurer {
 public:
  static constexpr float kAsciiEm = 0.55f;
  static constexpr float kWideEm = 1.0f;
  static constexpr float kOtherEm = 0.6f;
  float Advance(std::string_view plain, int fontSize, FontStyle style) override;
  FontMetrics Metrics(int fontSize) override;
};

}  // namespace engine
