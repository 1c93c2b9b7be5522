#pragma once
// Fonts for the window through SDL2_ttf: one font file (found through fontconfig unless a setting
// names it, and through fontconfig again when the one named cannot be opened), opened once per size
// and style; glyph advances are cached per (glyph, size, style).
// The same font serves the window's text drawing and the real ITextMeasurer, so what game code
// measures is what the window draws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ports/TextMeasurer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct SdlTextSettings {
  std::string fontPath;                            // empty: ask fontconfig for fontFamily
  int fontIndex = 0;                               // the face in fontPath when it is a collection (.ttc)
  std::string fontFamily = "WenQuanYi Micro Hei";  // has the Chinese glyphs the game shows
  std::string language = "zh-cn";                  // fontconfig's fonts are preferred covering it
};

struct FontFile {
  std::string path;  // empty: none found
  int index = 0;     // the face in a collection
};

/// The font file fontconfig matches best for `family` among the fonts covering `language` (a tag such
/// as "zh-cn"); either may be empty. An empty path when fontconfig knows no font file.
FontFile FindFontFile(const std::string& family, const std::string& language);

class SdlFont {
 public:
  /// The font `settings` name or, when that one cannot be opened, the one fontconfig matches (with a
  /// warning that names both). Null, with one warning, when neither opens; text is then not drawn.
  static std::shared_ptr<SdlFont> Open(const SdlTextSettings& settings);
  ~SdlFont();
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  const std::string& path() const { return path_; }
  /// The face at `size` design pixels in `style`; null (logged once) when it cannot be opened.
  TTF_Font* Face(int size, engine::FontStyle style);

  struct Glyph {
    float advance = 0;
    int minX = 0;  // left bearing; negative when the ink starts left of the pen
  };
  /// Metrics of one glyph (the font's missing-glyph box when it has none).
  const Glyph& GlyphAt(uint32_t codepoint, int size, engine::FontStyle style);
  engine::FontMetrics Metrics(int size);

 private:
  SdlFont(std::string path, int index) : path_(std::move(path)), index_(index) {}
  /// `path` opened at one size, or null with `why` it cannot be.
  static std::shared_ptr<SdlFont> TryOpen(const std::string& path, int index, std::string& why);

  std::string path_;
  int index_;
  std::unordered_map<int, TTF_Font*> faces_;  // key: size × 4 + style; null: could not open
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<int, engine::FontMetrics> metrics_;
};

/// Glyph advances of the real font: what the window draws is exactly this wide.
class SdlTextMeasurer final : public engine::ITextMeasurer {
 public:
  explicit SdlTextMeasurer(std::shared_ptr<SdlFont> font) : font_(std::move(font)) {}
  float Advance(std::string_view plain, int fontSize, engine::FontStyle style) override;
  engine::FontMetrics Metrics(int fontSize) override { return font_->Metrics(fontSize); }

 private:
  std::shared_ptr<SdlFont> font_;
};

/// A key for caches of per-glyph things.
inline uint64_t GlyphKey(uint32_t codepoint, int size, engine::FontStyle style) {
  return static_cast<uint64_t>(codepoint) | (static_cast<uint64_t>(size) << 21) |
         (static_cast<uint64_t>(style) << 40);
}

}  // namespace platform
