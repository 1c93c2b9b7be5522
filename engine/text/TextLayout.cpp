// Greedy line filling: characters are added to the line until one would cross the box's right edge;
// the line then ends at the last break opportunity (or just before that character when the line has
// none). Spaces never start a wrapped line: they hang at the end of the line they follow and do not
// count towards its width, so alignment sees the ink.

#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

bool NoBreakBefore(uint32_t cp) {
  static constexpr char32_t kClosing[] = U"，。、！？；：）》」』】〕〉’”…·～,.!?;:)]}%";
  return std::find(std::begin(kClosing), std::end(kClosing) - 1, static_cast<char32_t>(cp)) !=
         std::end(kClosing) - 1;
}

bool NoBreakAfter(uint32_t cp) {
  static constexpr char32_t kOpening[] = U"（《「『【〔〈‘“([{";
  return std::find(std::begin(kOpening), std::end(kOpening) - 1, static_cast<char32_t>(cp)) !=
         std::end(kOpening) - 1;
}

}  // namespace

bool TextLayout::CanBreakBefore(size_t i) const {
  const uint32_t prev = glyphs_[i - 1].codepoint, cur = glyphs_[i].codepoint;
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  return (IsWideCodepoint(prev) || IsWideCodepoint(cur)) && !NoBreakBefore(cur) && !NoBreakAfter(prev);
}

void TextLayout::EndLine(size_t first, size_t end, ITextMeasurer& measurer, int baseSize) {
  LaidLine line;
  line.first = static_cast<uint32_t>(first);
  line.end = static_cast<uint32_t>(end);
  float pen = 0;
  bool any = false;
  for (size_t k = first; k < end; ++k) {
    const LaidGlyph& g = glyphs_[k];
    if (g.codepoint == '\n') continue;
    pen += g.advance;
    if (!IsSpace(g.codepoint)) line.width = pen;
    const FontMetrics& m = runMetrics_[g.run];
    line.ascent = std::max(line.ascent, m.ascent);
    line.height = std::max(line.height, m.lineHeight);
    any = true;
  }
  if (!any) {  // an empty line is as tall as the style in force where it is
    const FontMetrics m =
        first < glyphs_.size() ? runMetrics_[glyphs_[first].run] : measurer.Metrics(baseSize);
    line.ascent = m.ascent;
    line.height = m.lineHeight;
  }
  lines_.push_back(line);
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& s, Vec2 box,
                       ITextMeasurer& measurer) {
  ParseRichText(text, s.base, s.richText, runs_);
  runMetrics_.resize(runs_.size());
  glyphs_.clear();
  lines_.clear();
  width_ = height_ = 0;
  for (size_t r = 0; r < runs_.size(); ++r) {
    const TextRun& run = runs_[r];
    runMetrics_[r] = measurer.Metrics(run.style.size);
    const auto runIndex = static_cast<uint32_t>(r);
    if (run.lineBreak) {
      glyphs_.push_back({'\n', run.begin, run.end - run.begin, runIndex, 0, 0});
      continue;
    }
    for (size_t i = run.begin; i < run.end;) {
      const size_t start = i;
      const uint32_t cp = DecodeUtf8(text.substr(0, run.end), i);
      float advance = 0;
      if (cp == '\t') {
        advance = measurer.Advance(" ", run.style.size, run.style.fontStyle);
      } else if (cp >= 0x20 && cp != 0x7F) {
        advance = measurer.Advance(text.substr(start, i - start), run.style.size, run.style.fontStyle);
      }
      glyphs_.push_back(
          {cp, static_cast<uint32_t>(start), static_cast<uint32_t>(i - start), runIndex, 0, advance});
    }
  }
  if (glyphs_.empty()) return;

  constexpr float kSlack = 0.01f;  // rounding must not push a glyph that fits exactly to the next line
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t lineStart = 0, lastBreak = kNone;
  float pen = 0;
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    const LaidGlyph& g = glyphs_[i];
    if (g.codepoint == '\n') {
      EndLine(lineStart, i + 1, measurer, s.base.size);
      lineStart = i + 1;
      lastBreak = kNone;
      pen = 0;
      continue;
    }
    if (i > lineStart && CanBreakBefore(i)) lastBreak = i;
    if (s.wrap && i > lineStart && !IsSpace(g.codepoint) && pen + g.advance > box.x + kSlack) {
      const size_t at = lastBreak != kNone && lastBreak > lineStart ? lastBreak : i;
      EndLine(lineStart, at, measurer, s.base.size);
      lineStart = at;
      lastBreak = kNone;
      pen = 0;
      for (size_t k = at; k < i; ++k) pen += glyphs_[k].advance;
    }
    pen += g.advance;
  }
  // A text that ends with a break shows the empty line after it.
  EndLine(lineStart, glyphs_.size(), measurer, s.base.size);

  for (size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].top = height_;
    height_ += i + 1 < lines_.size() ? lines_[i].height * s.lineSpacing : lines_[i].height;
    width_ = std::max(width_, lines_[i].width);
  }
  const float offsetY = (box.y - height_) * AnchorFractionFromTop(s.alignment);
  const float alignX = AnchorFractionX(s.alignment);
  for (LaidLine& line : lines_) {
    line.top += offsetY;
    line.x = (box.x - line.width) * alignX;
    float x = line.x;
    for (uint32_t k = line.first; k < line.end; ++k) {
      glyphs_[k].x = x;
      x += glyphs_[k].advance;
    }
  }
}

std::string TextLayout::LineText(std::string_view text, size_t line) const {
  std::string out;
  if (line >= lines_.size()) return out;
  for (uint32_t k = lines_[line].first; k < lines_[line].end; ++k) {
    const LaidGlyph& g = glyphs_[k];
    if (g.codepoint != '\n' && g.byte + g.length <= text.size()) out.append(text.substr(g.byte, g.length));
  }
  return out;
}

}  // namespace engine
