// Rich text runs, text layout and measuring with the headless measurer (0.55 em per ASCII glyph,
// 1 em per CJK glyph, lines 1.2 em high with the baseline 0.8 em down).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ports/TextMeasurer.h"
#include "engine/standins/HeadlessTextMeasurer.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Image.h"

namespace {

/// "text@size" for each run, "#RRGGBBAA" added when the colour is not white, "+b"/"+i" for bold and
/// italic, "|" for a line break.
std::string Describe(std::string_view text, bool rich = true) {
  // Runs carry byte offsets into the source text, so the text must outlive them; here both last
  // until the string is built.
  std::vector<engine::TextRun> runs;
  engine::TextStyle base;
  base.size = 20;
  engine::ParseRichText(text, base, rich, runs);
  std::string out;
  for (const engine::TextRun& r : runs) {
    if (!out.empty()) out += ' ';
    // A line break is a run of its own with no text to print, hence the early continue.
    if (r.lineBreak) {
      out += '|';
      continue;
    }
    out += std::string(text.substr(r.begin, r.end - r.begin)) + "@" + std::to_string(r.style.size);
    const engine::Color c = r.style.color;
    // A default Color is the base colour, so only runs recoloured by a tag get a hex suffix.
    if (!(c == engine::Color{})) {
      char hex[16];
      // Adding 0.5 before the cast rounds to the nearest byte. Without it, a channel parsed from
      // 80 could come back as 7F if the float product fell just under 128.
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                    static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f),
                    static_cast<int>(c.a * 255 + 0.5f));
      out += hex;
    }
    // The style is read as bits, 1 for bold and 2 for italic, so nested tags can show both.
    if (static_cast<int>(r.style.fontStyle) & 1) out += "+b";
    if (static_cast<int>(r.style.fontStyle) & 2) out += "+i";
  }
  return out;
}

TEST(RichText, TagsChangeSizeColourAndStyleAndNest) {
  // Closing a tag returns to the enclosing style: after the inner size 40 ends, "out" is back at
  // 10. Adjacent tags leave no empty run between them, an unclosed tag lasts to the end, and
  // "\r\n" makes one break, not two.
  const struct {
    const char* text;
    const char* runs;
  } cases[] = {
      {"a<size=35>b</size>c", "a@20 b@35 c@20"},
      {"<size=30>x<color=#FF0000>y</color>z</size>", "x@30 y@30#FF0000FF z@30"},
      {"<color=#fff00080>h</color>", "h@20#FFF00080"},
      {"<size=10><size=40>in</size>out</size>", "in@40 out@10"},
      {"<b>x<i>y</i></b>", "x@20+b y@20+b+i"},
      {"<size=\"24\">q", "q@24"},
      {"<size=40>open", "open@40"},
      {"a\r\nb\nc\rd", "a@20 | b@20 | c@20 | d@20"},
      {"\n\n", "| |"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.text), c.runs) << c.text;
}

TEST(RichText, BadTagsStayAsTheyWereWritten) {
  // Each input must come back as one run at the base size, so a rejected tag may not split the
  // text around it. Sizes 0 and 600 are well formed but refused by value.
  for (const char* text : {"<size=abc>t", "</color>x", "<foo>bar", "<color=#12>q", "<size=0>z", "<size=600>z",
                           "a < b > c", "<size=35 >s", "x</b>", "<color=#GGGGGG>k", "<", "<size=40"})
    EXPECT_EQ(Describe(text), std::string(text) + "@20") << text;
  EXPECT_EQ(Describe("<b>x</b>", false), "<b>x</b>@20") << "with rich text off tags are text";
  // The stray closing colour tag stays as text, while the size tag around it still applies.
  EXPECT_EQ(Describe("<size=30>a</color>b</size>"), "a</color>b@30");
}

TEST(RichText, StrippingKeepsTheVisibleText) {
  EXPECT_EQ(engine::StripRichText("<size=35>检测到您是不合法用户\r\nhelp@example.com</size>"),
            "检测到您是不合法用户\nhelp@example.com");
}

TEST(RichText, Utf8DecodesAndRejectsMalformedBytes) {
  // In order: "a", a three-byte character, a four-byte one, a lead byte C3 followed by a plain
  // "(", and a three-byte character cut short after two bytes.
  const std::string text = "a\xE4\xBD\xA0\xF0\x9F\x98\x80\xC3\x28\xE4\xBD";
  std::vector<uint32_t> got;
  // The loop has no step of its own: DecodeUtf8 moves i forward through the reference, and must do
  // so on bad bytes too or this would never end. A bad byte gives one U+FFFD, so "(" after C3
  // survives and the cut character yields two.
  for (size_t i = 0; i < text.size();) got.push_back(engine::DecodeUtf8(text, i));
  EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0x4F60, 0x1F600, 0xFFFD, '(', 0xFFFD, 0xFFFD}));
  size_t i = 0;
  // C0 AF would decode to 2F, a slash, which fits in one byte; the longer spelling must be
  // rejected.
  EXPECT_EQ(engine::DecodeUtf8("\xC0\xAF", i), 0xFFFDu) << "an overlong form";
}

TEST(TextMeasurer, HeadlessWidthCountsGlyphsNotTags) {
  engine::HeadlessTextMeasurer m;
  // At size 20 an ASCII glyph is 11 wide and a CJK one 20. The tagged "ab" at size 40 gives 2 ×
  // 22, plus 11 for "c". A line break adds nothing and does not restart the sum, so "ab" and "cd"
  // total 44; "é" takes 0.6 em.
  const struct {
    const char* text;
    float width;
  } cases[] = {
      {"abc", 33},
      {"你好", 40},
      {"a你", 31},
      {"<size=40>ab</size>c", 44 + 11},
      {"<color=#FF0000>ab</color>", 22},
      {"ab\r\ncd", 44},
      {"", 0},
      {"é", 12},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(m.Width(c.text, 20), c.width) << c.text;
}

// Ignores size and style, so its results cannot be mistaken for the headless measurer's: "abcd" is
// 28 here but would be 110 there at size 50.
class FixedMeasurer : public engine::ITextMeasurer {
 public:
  float Advance(std::string_view plain, int, engine::FontStyle) override { return 7.0f * plain.size(); }
  engine::FontMetrics Metrics(int) override { return {10, 2, 12}; }
};

TEST(TextMeasurer, TextsMeasureThroughTheEnginesMeasurer) {
  engine::EngineSettings settings;
  settings.textMeasurer = std::make_unique<FixedMeasurer>();
  engine::Engine engine(std::move(settings));
  auto* text = engine.CreateNode("Label")->AddComponent<engine::Text>();
  text->text = "<size=50>abcd</size>";
  EXPECT_FLOAT_EQ(text->preferredWidth(), 28);
}

class Layout : public testing::Test {
 protected:
  engine::HeadlessTextMeasurer measurer;
  engine::TextLayout layout;
  engine::TextLayoutSettings settings;

  void SetUp() override { settings.base.size = 20; }
  // Rebuilds the shared layout and returns its lines as visible text. Several tests call it only
  // for the rebuild and then read layout directly.
  std::vector<std::string> Lines(const std::string& text, engine::Vec2 box) {
    layout.Build(text, settings, box, measurer);
    std::vector<std::string> lines;
    for (size_t i = 0; i < layout.lines().size(); ++i) lines.push_back(layout.LineText(text, i));
    return lines;
  }
};

TEST_F(Layout, WrapsAtSpacesBetweenCjkCharactersAndInsideLongWords) {
  using Lines_ = std::vector<std::string>;
  // Spaces at a line's end do not count towards its width: "aaa bbb" is 77 and fits in 80, though
  // the next space reaches 88. A comma may not begin a line, so in "你好，世界" the 好 moves down with
  // it. A long word breaks after four glyphs, 44 of 50. A tag inside a word gives no place to
  // break, and a final newline opens an empty line.
  const struct {
    const char* text;
    float width;
    Lines_ lines;
  } cases[] = {
      {"aaa bbb ccc", 80, {"aaa bbb ", "ccc"}},
      {"aaa   bbb", 40, {"aaa   ", "bbb"}},
      {"你好世界你好", 50, {"你好", "世界", "你好"}},
      {"你好，世界", 45, {"你", "好，", "世界"}},
      {"abcdefghij", 50, {"abcd", "efgh", "ij"}},
      {"ok 你好", 45, {"ok ", "你好"}},
      {"ab\r\ncd", 500, {"ab", "cd"}},
      {"ab\n", 500, {"ab", ""}},
      {"<color=#FF0000>aa</color>aa bb", 50, {"aaaa ", "bb"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lines(c.text, {c.width, 100}), c.lines) << c.text << " in " << c.width;
  settings.wrap = false;
  EXPECT_EQ(Lines("aaa bbb ccc", {10, 100}), (Lines_{"aaa bbb ccc"}));
}

TEST_F(Layout, LinesMeasureInkWithoutTrailingSpaces) {
  Lines("aaa bbb ccc", {80, 100});
  ASSERT_EQ(layout.lines().size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines()[0].width, 77);
  EXPECT_FLOAT_EQ(layout.width(), 77);
  EXPECT_FLOAT_EQ(layout.height(), 48);
}

TEST_F(Layout, AlignmentPlacesTheBlockInTheBox) {
  const struct {
    engine::TextAnchor alignment;
    float x, top;
  } cases[] = {
      {engine::TextAnchor::UpperLeft, 0, 0},    {engine::TextAnchor::MiddleCenter, 39, 38},
      {engine::TextAnchor::LowerRight, 78, 76}, {engine::TextAnchor::UpperRight, 78, 0},
      {engine::TextAnchor::MiddleLeft, 0, 38},
  };
  for (const auto& c : cases) {
    settings.alignment = c.alignment;
    Lines("ab", {100, 100});
    EXPECT_FLOAT_EQ(layout.lines()[0].x, c.x) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(layout.lines()[0].top, c.top) << static_cast<int>(c.alignment);
    // Glyph positions are relative to the box, not to the line: the second glyph sits one 11-wide
    // advance past the line's x.
    EXPECT_FLOAT_EQ(layout.glyphs()[1].x, c.x + 11);
  }
  settings.alignment = engine::TextAnchor::UpperCenter;
  Lines("abcd\nab", {100, 100});
  EXPECT_FLOAT_EQ(layout.lines()[0].x, 28);
  EXPECT_FLOAT_EQ(layout.lines()[1].x, 39) << "each line is centred on its own";
}

TEST_F(Layout, LineSpacingAndTheTallestRunSetTheLines) {
  settings.lineSpacing = 1.5f;
  Lines("a\nb\nc", {100, 200});
  ASSERT_EQ(layout.lines().size(), 3u);
  // Line tops are 24 × 1.5 = 36 apart, and the last line adds a plain 24, so the block is 72 + 24
  // = 96 high.
  EXPECT_FLOAT_EQ(layout.lines()[1].top, 36);
  EXPECT_FLOAT_EQ(layout.lines()[2].top, 72);
  EXPECT_FLOAT_EQ(layout.height(), 96) << "the last line adds its own height only";

  settings.lineSpacing = 1;
  Lines("a<size=40>B</size>", {100, 200});
  ASSERT_EQ(layout.lines().size(), 1u);
  // The size 40 run sets the whole line: 40 × 1.2 = 48 high, with the baseline 40 × 0.8 = 32 down.
  EXPECT_FLOAT_EQ(layout.lines()[0].height, 48);
  EXPECT_FLOAT_EQ(layout.lines()[0].ascent, 32);
  EXPECT_FLOAT_EQ(layout.width(), 11 + 22);
}

TEST(TextComponent, PreferredHeightWrapsInTheRect) {
  engine::Engine engine;
  auto* text = engine.CreateNode("Label")->AddComponent<engine::Text>();  // fills the 1080-wide screen
  text->fontSize = 100;
  text->text = "你好你好你好你好你好你好";  // 1200 wide: two lines
  // The preferred width ignores wrapping, while the height uses it: ten glyphs fit in 1080, two go
  // below, and two lines of 120 make 240.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 1200);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 240);
}

}  // namespace
