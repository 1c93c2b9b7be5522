/*
 * Finds a font file, opens it at the sizes and styles asked for and answers measuring questions
 * from caches. SdlFont::Open chooses the path, starts SDL_ttf and tries one face before it hands
 * out the shared font. After that Face opens faces on demand, GlyphAt and Metrics read through it,
 * and SdlTextMeasurer adds up glyph advances.
 */
#include "platform/SdlText.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace platform {
namespace {

// What Debian's fonts-wqy-microhei installs, for machines without fc-match.
constexpr const char* kKnownFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr size_t kMaxCachedGlyphs = 1 << 16;

// The style is read as two bits: 1 is bold, 2 is italic, so 3 gives both.
int TtfStyle(engine::FontStyle style) {
  int s = TTF_STYLE_NORMAL;
  if (static_cast<int>(style) & 1) s |= TTF_STYLE_BOLD;
  if (static_cast<int>(style) & 2) s |= TTF_STYLE_ITALIC;
  return s;
}

}  // namespace

std::string FindFontFile(const std::string& family) {
  // The family goes into a shell command: only plain names are asked for.
  if (family.empty() || family.find_first_of("'\\\"$`") != std::string::npos) return "";
  const std::string command = "fc-match -f '%{file}' '" + family + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  std::error_code ec;
  // The output counts only if it names an existing regular file; the error_code overload turns a
  // file system error into "not found" instead of an exception.
  return !out.empty() && std::filesystem::is_regular_file(out, ec) ? out : "";
}

std::shared_ptr<SdlFont> SdlFont::Open(const SdlTextSettings& settings) {
  std::string path = settings.fontPath;
  // A path from the settings skips the search and is first tested when the face is opened below.
  if (path.empty()) {
    path = FindFontFile(settings.fontFamily);
    std::error_code ec;
    if (path.empty() && std::filesystem::is_regular_file(kKnownFont, ec)) path = kKnownFont;
    if (path.empty()) {
      engine::LogWarning("text: no font found for '" + settings.fontFamily +
                         "' (install fonts-wqy-microhei or set a font path); text will not be drawn");
      return nullptr;
    }
  }
  if (TTF_Init() != 0) {
    engine::LogWarning(std::string("text: SDL_ttf cannot start (") + TTF_GetError() +
                       "); text will not be drawn");
    return nullptr;
  }
  // From here the font object owns the TTF_Quit that matches TTF_Init, so the early return below
  // still balances it through the destructor.
  std::shared_ptr<SdlFont> font(new SdlFont(path, settings.fontIndex));
  if (font->Face(32, engine::FontStyle::Normal) == nullptr) {
    engine::LogWarning("text: cannot open the font '" + path + "' (" + TTF_GetError() +
                       "); text will not be drawn");
    return nullptr;
  }
  engine::LogInfo("text: font " + path);
  return font;
}

SdlFont::~SdlFont() {
  for (auto& [key, face] : faces_)
    if (face != nullptr) TTF_CloseFont(face);
  TTF_Quit();  // balances the TTF_Init in Open
}

TTF_Font* SdlFont::Face(int size, engine::FontStyle style) {
  size = std::clamp(size, 1, engine::kMaxFontSize);
  // Size 32 in bold (1) gives 129. Keys stay distinct only while style values are below 4.
  const int key = size * 4 + static_cast<int>(style);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  TTF_Font* face = TTF_OpenFontIndex(path_.c_str(), size, index_);
  if (face == nullptr) {
    engine::LogWarning("text: cannot open '" + path_ + "' at size " + std::to_string(size) + ": " +
                       TTF_GetError());
  } else {
    TTF_SetFontStyle(face, TtfStyle(style));
  }
  // Null is cached as well, so a size that cannot be opened is tried and logged once.
  faces_.emplace(key, face);
  return face;
}

const SdlFont::Glyph& SdlFont::GlyphAt(uint32_t codepoint, int size, engine::FontStyle style) {
  const uint64_t key = GlyphKey(codepoint, size, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // A full cache is emptied whole, which ends the life of every Glyph reference returned before.
  // Callers should read what they need before the next call.
  if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
  Glyph g;
  if (TTF_Font* face = Face(size, style)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
      g.advance = static_cast<float>(advance);
      g.minX = minX;
    }
  }
  // A glyph without a face or metrics is cached with its default values and is not looked up
  // again.
  return glyphs_.emplace(key, g).first->second;
}

engine::FontMetrics SdlFont::Metrics(int size) {
  size = std::clamp(size, 1, engine::kMaxFontSize);
  if (auto it = metrics_.find(size); it != metrics_.end()) return it->second;
  engine::FontMetrics m;
  if (TTF_Font* face = Face(size, engine::FontStyle::Normal)) {
    m.ascent = static_cast<float>(TTF_FontAscent(face));
    // SDL_ttf gives the descent as a negative offset below the baseline; -7 is stored here as 7.
    m.descent = static_cast<float>(-TTF_FontDescent(face));
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(face));
  }
  metrics_.emplace(size, m);
  return m;
}

// The width is the plain sum of single advances, without kerning. Control characters such as a
// line break add nothing. The loop has no step of its own and relies on DecodeUtf8 to move i
// forward.
float SdlTextMeasurer::Advance(std::string_view plain, int fontSize, engine::FontStyle style) {
  float width = 0;
  for (size_t i = 0; i < plain.size();) {
    const uint32_t cp = engine::DecodeUtf8(plain, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    width += font_->GlyphAt(cp, fontSize, style).advance;
  }
  return width;
}

}  // namespace platform
