/*
 * Picks a font file, opens it with SDL_ttf and answers glyph and line measurements from it. The
 * path in the settings is tried first, and fontconfig is asked only when that fails or is absent.
 * A font is handed out only once one face has opened; further faces, glyph metrics and line
 * metrics are then filled on demand, and failures are remembered like results. The measurer adds
 * up cached advances and needs a non-null font.
 */
#include "platform/sdl/SdlText.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr int kProbeSize = 32;  // the size a font is first opened at, to know it opens at all
constexpr size_t kMaxCachedGlyphs = 1 << 16;

// Tests the enum as two bits, so 3 gives bold and italic together; the face keys lean on the same
// range of 0 to 3.
int TtfStyle(engine::FontStyle style) {
  int s = TTF_STYLE_NORMAL;
  if (static_cast<int>(style) & 1) s |= TTF_STYLE_BOLD;
  if (static_cast<int>(style) & 2) s |= TTF_STYLE_ITALIC;
  return s;
}

}  // namespace

FontFile FindFontFile(const std::string& family, const std::string& language) {
  // A configuration of our own, destroyed after the one question: the process-wide one would stay
  // allocated to the end (a leak to the sanitizers), and FcFini would pull it from under anyone else.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty()) {
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
  }
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults for whatever is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  FontFile found;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec)) {
      // The string belongs to the match, so it is copied before the match is destroyed below.
      found.path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcConfigDestroy(config);
  return found;
}

std::shared_ptr<SdlFont> SdlFont::TryOpen(const std::string& path, int index, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = std::filesystem::exists(path, ec) ? "not a file" : "no such file";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    why = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  // Made only after TTF_Init has succeeded, since dropping the font from here on runs TTF_Quit.
  // The error text below is taken before that happens.
  std::shared_ptr<SdlFont> font(new SdlFont(path, index));  // its destructor balances TTF_Init
  TTF_Font* face = TTF_OpenFontIndex(path.c_str(), kProbeSize, index);
  if (face == nullptr) {
    why = TTF_GetError();
    return nullptr;
  }
  // The probe face is kept under the key Face computes for it, so a later request for that size in
  // the normal style does not open the file again.
  font->faces_.emplace(kProbeSize * 4 + static_cast<int>(engine::FontStyle::Normal), face);
  return font;
}

std::shared_ptr<SdlFont> SdlFont::Open(const SdlTextSettings& settings) {
  std::string why;
  if (!settings.fontPath.empty()) {
    if (auto font = TryOpen(settings.fontPath, settings.fontIndex, why)) {
      engine::LogInfo("text: font " + font->path());
      return font;
    }
  }
  // The named font failed, or none was named: fontconfig's best match for the family and language.
  const std::string named =
      settings.fontPath.empty() ? "" : "cannot open the font '" + settings.fontPath + "' (" + why + "); ";
  const FontFile found = FindFontFile(settings.fontFamily, settings.language);
  if (found.path.empty()) {
    engine::LogWarning("text: " + named + "fontconfig finds no font" + (named.empty() ? "" : " either") +
                       "; text will not be drawn");
    return nullptr;
  }
  // Starts with the first failure's reason: when fontconfig offers the very file and face that
  // just failed, it is not tried again and the warning still has a cause to give.
  std::string foundWhy = why;
  std::shared_ptr<SdlFont> font;
  if (found.path != settings.fontPath || found.index != settings.fontIndex)
    font = TryOpen(found.path, found.index, foundWhy);
  if (!font) {
    engine::LogWarning("text: " + named + "cannot open the font '" + found.path + "' fontconfig offers (" +
                       foundWhy + "); text will not be drawn");
    return nullptr;
  }
  if (!named.empty())
    engine::LogWarning("text: " + named + "using '" + found.path + "', found through fontconfig, instead");
  else
    engine::LogInfo("text: font " + found.path);
  return font;
}

SdlFont::~SdlFont() {
  for (auto& [key, face] : faces_)
    if (face != nullptr) TTF_CloseFont(face);
  TTF_Quit();  // balances the TTF_Init in Open
}

TTF_Font* SdlFont::Face(int size, engine::FontStyle style) {
  size = std::clamp(size, 1, engine::kMaxFontSize);
  // Four keys per size leave room for the style: size 20 in style 3 gives 83, and size 21 starts
  // at 84.
  const int key = size * 4 + static_cast<int>(style);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  TTF_Font* face = TTF_OpenFontIndex(path_.c_str(), size, index_);
  if (face == nullptr) {
    engine::LogWarning("text: cannot open '" + path_ + "' at size " + std::to_string(size) + ": " +
                       TTF_GetError());
  } else {
    TTF_SetFontStyle(face, TtfStyle(style));
  }
  // A null face is stored too, which keeps a bad size from being reopened and logged for every
  // glyph.
  faces_.emplace(key, face);
  return face;
}

const SdlFont::Glyph& SdlFont::GlyphAt(uint32_t codepoint, int size, engine::FontStyle style) {
  const uint64_t key = GlyphKey(codepoint, size, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Emptying the whole map ends the life of references handed out earlier, so a caller must be
  // done with one glyph before asking for the next.
  if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
  Glyph g;
  if (TTF_Font* face = Face(size, style)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
      g.advance = static_cast<float>(advance);
      g.minX = minX;
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

engine::FontMetrics SdlFont::Metrics(int size) {
  size = std::clamp(size, 1, engine::kMaxFontSize);
  if (auto it = metrics_.find(size); it != metrics_.end()) return it->second;
  engine::FontMetrics m;
  if (TTF_Font* face = Face(size, engine::FontStyle::Normal)) {
    m.ascent = static_cast<float>(TTF_FontAscent(face));
    // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned, so -7
    // is stored as 7.
    m.descent = static_cast<float>(-TTF_FontDescent(face));
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(face));
  }
  metrics_.emplace(size, m);
  return m;
}

float SdlTextMeasurer::Advance(std::string_view plain, int fontSize, engine::FontStyle style) {
  float width = 0;
  // The loop has no step of its own: DecodeUtf8 moves i past the bytes it read. Control characters
  // such as a newline add no width.
  for (size_t i = 0; i < plain.size();) {
    const uint32_t cp = engine::DecodeUtf8(plain, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    width += font_->GlyphAt(cp, fontSize, style).advance;
  }
  return width;
}

}  // namespace platform
