/*
 * Turns tagged text into runs of byte ranges and styles in one left-to-right pass: the scan finds
 * line breaks and tags, and Parser holds the style now in force along with what each closing tag
 * must restore. Runs refer to the source by offset, so they are of use only together with that
 * same text. The UTF-8 decoder and the width test below work on single code points and take no
 * part in the parsing.
 */
#include "engine/text/RichText.h"

#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

constexpr size_t kMaxTagLength = 32;  // "<color=#RRGGBBAA>" and friends; longer is text
constexpr int kMaxDepth = 32;         // deeper nesting is taken as text

// Removes one matching pair of quotes. The size check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseSize(std::string_view v, int& out) {
  v = Unquote(v);
  // Three digits at most keep n below 1000, so the sum cannot overflow. Leading zeros are
  // accepted: "035" is 35.
  if (v.empty() || v.size() > 3) return false;
  int n = 0;
  for (char ch : v) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  if (n < 1 || n > kMaxFontSize) return false;
  out = n;
  return true;
}

class Parser {
 public:
  Parser(const TextStyle& base) : base_(base), current_(base) {}

  const TextStyle& current() const { return current_; }

  /// Applies the tag between '<' and '>'; false when it is not a tag we know how to apply.
  bool Apply(std::string_view tag) {
    if (tag == "b" || tag == "i") {
      // Bold and italic are only on or off, so a count of open tags is enough; after "<b><b></b>"
      // the text is still bold.
      int& depth = tag == "b" ? bold_ : italic_;
      if (depth == kMaxDepth) return false;
      ++depth;
    } else if (tag == "/b" || tag == "/i") {
      int& depth = tag == "/b" ? bold_ : italic_;
      if (depth == 0) return false;
      --depth;
    } else if (tag.substr(0, 5) == "size=") {
      int size = 0;
      // Everything that can fail is checked before the push, so a refused tag leaves the style and
      // the stack as they were. The depth test also keeps the write inside sizes_.
      if (sizeDepth_ == kMaxDepth || !ParseSize(tag.substr(5), size)) return false;
      // Saves the outer value for the closing tag: from 32, "<size=50><size=20>" stores 32 and 50,
      // and the two closing tags bring back 50, then 32.
      sizes_[sizeDepth_++] = current_.size;
      current_.size = size;
    } else if (tag == "/size") {
      if (sizeDepth_ == 0) return false;
      current_.size = sizes_[--sizeDepth_];
    } else if (tag.substr(0, 6) == "color=") {
      Color c;
      if (colorDepth_ == kMaxDepth || !ParseHexColor(Unquote(tag.substr(6)), c)) return false;
      colors_[colorDepth_++] = current_.color;
      current_.color = c;
    } else if (tag == "/color") {
      if (colorDepth_ == 0) return false;
      current_.color = colors_[--colorDepth_];
    } else {
      return false;
    }
    // Built from the base style, not the current one, so that a closing tag can take a bit away. A
    // bold base stays bold whatever the tags say.
    current_.fontStyle = CombineFontStyle(base_.fontStyle, bold_ > 0, italic_ > 0);
    return true;
  }

 private:
  TextStyle base_, current_;
  int sizes_[kMaxDepth] = {};
  Color colors_[kMaxDepth];
  int sizeDepth_ = 0, colorDepth_ = 0, bold_ = 0, italic_ = 0;
};

}  // namespace

void ParseRichText(std::string_view text, const TextStyle& base, bool rich, std::vector<TextRun>& out) {
  out.clear();
  Parser parser(base);
  size_t runStart = 0;
  const auto flush = [&](size_t end) {
    if (end > runStart)
      out.push_back({static_cast<uint32_t>(runStart), static_cast<uint32_t>(end), parser.current(), false});
  };
  for (size_t i = 0; i < text.size();) {
    const char ch = text[i];
    if (ch == '\n' || ch == '\r') {
      flush(i);
      const size_t length = ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      out.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(i + length), parser.current(), true});
      i += length;
      runStart = i;
      continue;
    }
    if (rich && ch == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && close - i <= kMaxTagLength) {
        // Flush first: the text before the tag keeps the style it was written in.
        const TextStyle before = parser.current();
        // Apply changes current(), hence the copy above. The earlier text is cut off only once the
        // tag is accepted: "a<b>c" gives [0,1) plain and [4,5) bold, while a refused tag stays
        // inside the open run.
        if (parser.Apply(text.substr(i + 1, close - i - 1))) {
          if (i > runStart)
            out.push_back({static_cast<uint32_t>(runStart), static_cast<uint32_t>(i), before, false});
          i = close + 1;
          runStart = i;
          continue;
        }
      }
    }
    // A refused tag is passed one byte at a time, so a real tag inside it is still found: in
    // "<<b>x" the first '<' stays as text and "<b>" applies.
    ++i;
  }
  flush(text.size());
}

std::string StripRichText(std::string_view text) {
  std::vector<TextRun> runs;
  // Only the ranges are used below, so any base style would do.
  ParseRichText(text, {}, true, runs);
  std::string out;
  for (const TextRun& r : runs) {
    if (r.lineBreak)
      out += '\n';
    else
      out.append(text.substr(r.begin, r.end - r.begin));
  }
  return out;
}

// `index` must be below text.size(), as the lead byte is read unchecked. Each failure moves a
// single byte, so decoding picks up again at the next valid lead.
uint32_t DecodeUtf8(std::string_view text, size_t& index) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  int extra = 0;
  uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++index;
    return 0xFFFD;
  }
  if (index + static_cast<size_t>(extra) >= text.size()) {  // cut short
    ++index;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(index + k);
    if ((next & 0xC0) != 0x80) {
      ++index;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses values written in more bytes than they need, surrogates, and anything past the Unicode
  // range. C0 80 decodes to 0, below the two-byte minimum of 0x80, so it reads as U+FFFD.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++index;
    return 0xFFFD;
  }
  index += static_cast<size_t>(extra) + 1;
  return cp;
}

bool IsWideCodepoint(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) || (cp >= 0x3041 && cp <= 0x33FF) ||
         (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6) ||
         (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace engine
