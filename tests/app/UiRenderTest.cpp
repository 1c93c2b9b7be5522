// The UI drawn by SDL's software renderer under the dummy video driver: pixels of texts (Chinese
// included), fills, rounded corners, masks and fades, on a 1080 × 1920 surface so that one pixel
// is one design pixel; and one frame of the real window with the UI over the world.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlUi.h"
#include "platform/sdl/SdlWindow.h"
#include "support/LogCapture.h"
#include "support/SoftwareCanvas.h"
#include "support/TempDir.h"

namespace {

using apptest::kBackground;
using apptest::kH;
using apptest::kW;
using apptest::Rgb;
using engine::UiRect;

// Checks the UI by drawing it and reading pixels back. The fixture's tests put nodes on a software
// canvas, call Draw, change a property and draw again, comparing ink counts and colours with
// values worked out from the rects. The UiFont tests look at how a font is found and replaced and
// at drawing without one, and the last test renders a whole window, saves it and reads the picture
// file. Rects are given by their lower left corner with y pointing up, so the first line of a text
// lies at the largest y.
class UiRender : public apptest::SoftwareCanvas {
 protected:
  void SetUp() override {
    OpenCanvas(true);
    Flat("Sprites/Green", 0, 255, 0);
  }
  engine::Image* Picture(const char* name, UiRect r, engine::Color c) {
    auto* image = Panel(name, r)->AddComponent<engine::Image>();
    image->color = c;
    return image;
  }
};

TEST_F(UiRender, ChineseTextDrawsInsideItsRect) {
  const UiRect rect{100, 1000, 600, 200};
  auto* text = Panel("Label", rect)->AddComponent<engine::Text>();
  text->text = "你好，世界";
  text->fontSize = 60;
  Draw();
  const int inside = Ink(rect);
  EXPECT_GT(inside, 2000) << "five Chinese glyphs at 60 pixels leave plenty of ink";
  EXPECT_EQ(InkEverywhere(), inside) << "nothing is drawn outside the rect";

  platform::SdlTextMeasurer measurer(font);
  const float width = measurer.Width(text->text, 60);
  EXPECT_FLOAT_EQ(width, 300) << "this font's Chinese glyphs advance one em";
  // Finds the rightmost inked column. The outer loop runs over x upwards, so the last assignment
  // holds the largest one.
  int right = 0;
  for (int x = 100; x < 700; ++x)
    for (int y = 1000; y < 1200; ++y)
      if (Inked(x, y)) right = x;
  EXPECT_LE(right, 100 + width);
  // Five glyphs of 60 starting at x 100 end at 400, so the last one fills 340 to 400 and the
  // rightmost ink must fall in that span.
  EXPECT_GT(right, 100 + width - 60) << "the last glyph ends where the measure says";
}

TEST_F(UiRender, TextIsAlignedWrappedAndColouredByTags) {
  const UiRect rect{200, 400, 400, 400};
  auto* text = Panel("Label", rect)->AddComponent<engine::Text>();
  text->text = "<color=#FF0000>红</color>";
  text->fontSize = 80;
  text->alignment = engine::TextAnchor::MiddleCenter;
  Draw();
  // Sums the positions of the inked pixels, so that sx / n and sy / n give the middle of the ink.
  // Centred text puts it near the middle of the rect, (400, 600); the tolerances allow for a glyph
  // whose strokes are not evenly spread.
  long sx = 0, sy = 0, n = 0;
  int red = 0;
  for (int y = 400; y < 800; ++y)
    for (int x = 200; x < 600; ++x)
      if (Inked(x, y)) {
        sx += x;
        sy += y;
        ++n;
        const Rgb c = At(x, y);
        if (c.r > 150 && c.g < 80 && c.b < 80) ++red;
      }
  ASSERT_GT(n, 0);
  EXPECT_NEAR(static_cast<double>(sx) / n, 400, 12);
  EXPECT_NEAR(static_cast<double>(sy) / n, 600, 16);
  // Only a third of the ink has to be clearly red, because the smoothed edge pixels are mixed with
  // the background.
  EXPECT_GT(red, n / 3) << "the colour tag tints the glyph";

  text->text = "一二三四五六七八";  // 8 × 80 = 640 in a 400-wide rect: two lines
  text->color = {1, 1, 1, 1};
  text->alignment = engine::TextAnchor::UpperLeft;
  Draw();
  EXPECT_GT(Ink({200, 720, 400, 80}), 100) << "the first line";
  EXPECT_GT(Ink({200, 620, 400, 90}), 100) << "the wrapped second line";
  // Five glyphs fit in the first line and three go to the second, so the lower half of the rect
  // stays empty. Ink here would mean a third line or text set from the wrong end.
  EXPECT_EQ(Ink({200, 400, 400, 200}), 0);
}

TEST_F(UiRender, AnOutlineRingsTheGlyphsInItsColourAndFadesWithTheText) {
  const UiRect rect{200, 800, 600, 200};
  auto* text = Panel("Label", rect)->AddComponent<engine::Text>();
  text->text = "-24";
  text->fontSize = 90;
  text->color = {1, 1, 1, 1};
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Counts the pixels of the rect whose colour satisfies `keep`, so one drawing can be measured
  // for the glyphs and for their outline separately.
  const auto count = [this, rect](auto&& keep) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < rect.y + rect.height; ++y)
      for (int x = static_cast<int>(rect.x); x < rect.x + rect.width; ++x)
        if (keep(At(x, y))) ++n;
    return n;
  };
  const auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const auto blue = [](Rgb c) { return c.b > 150 && c.r < 60 && c.g < 60; };
  Draw();
  const int plainWhite = count(white);
  ASSERT_GT(plainWhite, 500);
  // No blue before the outline is switched on, so the blue counted later can only come from the
  // outline.
  EXPECT_EQ(count(blue), 0);

  text->outlineColor = {0, 0, 1, 1};
  text->outlineWidth = 4;
  Draw();
  const int ring = count(blue);
  EXPECT_GT(ring, plainWhite / 3) << "a 4-pixel ring around every glyph";
  // A fifth of the white may go, since the smoothed edge pixels of the glyphs now blend with blue
  // instead of the background.
  EXPECT_GT(count(white), plainWhite * 8 / 10) << "the glyphs themselves stay on top of their outline";

  text->color.a = 0.5f;  // the outline fades with the text: no solid blue is left
  Draw();
  EXPECT_EQ(count([](Rgb c) { return c.b > 200; }), 0);
  // The outline colour keeps its own alpha of 1, so only the text's alpha can have dimmed the
  // ring. The lower threshold of 60 still finds the dimmed blue, which shows that the ring has
  // faded and not vanished.
  EXPECT_GT(count([](Rgb c) { return c.b > 60 && c.r < 60 && c.g < 60; }), ring / 2);
}

TEST_F(UiRender, FilledImagesCoverTheirShare) {
  const UiRect rect{100, 100, 400, 200};
  const double area = rect.width * rect.height;
  const struct {
    const char* what;
    engine::FillMethod method;
    engine::FillOrigin origin;
    float amount;
    bool textured;
    // For example, the top quarter of a rect from y 100 to 300 is the strip from 250 to 300, 400 *
    // 50 = 20000 of 80000 pixels. The radial fills run clockwise from the top: a quarter covers
    // the upper right part beyond the centre (300, 200), and a half covers the whole right side.
    UiRect filledPart;  // where the covered share must lie
  } cases[] = {
      {"horizontal half",
       engine::FillMethod::Horizontal,
       engine::FillOrigin::Auto,
       0.5f,
       false,
       {100, 100, 200, 200}},
      {"horizontal from the right",
       engine::FillMethod::Horizontal,
       engine::FillOrigin::Right,
       0.5f,
       true,
       {300, 100, 200, 200}},
      {"vertical quarter from the top",
       engine::FillMethod::Vertical,
       engine::FillOrigin::Top,
       0.25f,
       false,
       {100, 250, 400, 50}},
      {"radial quarter from the top",
       engine::FillMethod::Radial360,
       engine::FillOrigin::Auto,
       0.25f,
       false,
       {300, 200, 200, 100}},
      {"radial half from the top",
       engine::FillMethod::Radial360,
       engine::FillOrigin::Auto,
       0.5f,
       true,
       {300, 100, 200, 200}},
  };
  engine::Image* image = Picture("Bar", rect, {1, 1, 1, 1});
  image->type = engine::ImageType::Filled;
  // All cases share one image, so each pass sets every property that differs between them;
  // otherwise a value from the case before would carry over.
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->sprite = c.textured ? "Sprites/Green" : "";
    Draw();
    const int covered = Ink(rect);
    EXPECT_NEAR(covered / area, c.amount, 0.02) << c.what;
    // The share alone would also be right for a fill from the wrong side. Comparing the ink in the
    // expected part with all the ink, to within 800 pixels, pins down where it lies.
    EXPECT_NEAR(Ink(c.filledPart), covered, area * 0.01)
        << c.what << ": the cover lies where the fill starts";
    EXPECT_EQ(InkEverywhere(), covered) << c.what;
  }
  image->fillAmount = 0;
  Draw();
  EXPECT_EQ(InkEverywhere(), 0);
}

TEST_F(UiRender, RoundedRectanglesLeaveTheirCornersEmpty) {
  engine::Image* panel = Picture("Panel", {100, 100, 300, 200}, {1, 0, 0, 1});
  panel->cornerRadius = 40;
  Draw();
  for (const auto& [x, y] : {std::pair{101, 101}, {398, 101}, {101, 298}, {398, 298}})
    EXPECT_FALSE(Inked(x, y)) << x << "," << y;
  // The middles of the edges stay filled right up to the border, and (140, 140) is the centre of
  // the lower left corner's arc, 40 in from both sides.
  for (const auto& [x, y] : {std::pair{250, 200}, {250, 101}, {101, 200}, {398, 200}, {140, 140}})
    EXPECT_TRUE(Inked(x, y)) << x << "," << y;
  // The four corner squares of 40 * 40 lose what a circle of radius 40 leaves uncovered, about
  // 1373 pixels, so 58627 of 60000 remain. The tolerance of 1% is about 586, so a panel with
  // square corners fails.
  const double expected = 300.0 * 200.0 - (4 - 3.14159265) * 40 * 40;
  EXPECT_NEAR(Ink({100, 100, 300, 200}), expected, expected * 0.01);
}

TEST_F(UiRender, GroupsFadeAndHollowMasksShadeAroundTheirHole) {
  engine::Image* under = Picture("Under", {0, 0, kW, kH}, {1, 1, 1, 1});
  under->node()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  Draw();
  EXPECT_NEAR(At(500, 500).r, (255 + kBackground.r) / 2, 3);

  // Back to full opacity, so that the hole can be checked for pure white, 255, instead of a blend.
  under->node()->GetComponent<engine::CanvasGroup>()->SetAlpha(1);
  engine::Node* mark = Panel("Mark", {400, 800, 200, 100});
  engine::Image* shade = Picture("Shade", {0, 0, kW, kH}, {0, 0, 0, 1});
  shade->node()->AddComponent<engine::HollowOutMask>()->SetTarget(
      mark->GetComponent<engine::RectTransform>());
  Draw();
  EXPECT_EQ(At(500, 850).r, 255) << "the hole shows what is below";
  // This point is left of the hole, which spans x 400 to 600 and y 800 to 900, and the next one is
  // above it. Both must show the black shade.
  EXPECT_EQ(At(300, 850).r, 0);
  EXPECT_EQ(At(500, 950).r, 0);
  EXPECT_EQ(Ink({400, 800, 200, 100}), 200 * 100);
}

TEST_F(UiRender, TurnedImagesAreDrawnTurned) {
  engine::Image* bar = Picture("Bar", {340, 900, 400, 100}, {1, 1, 1, 1});
  bar->node()->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
  // (540, 950) is the middle of the bar's rect. With the pivot in the centre the bar turns in
  // place and then covers x 490 to 590 and y 750 to 1150, which the points below rely on.
  bar->node()->GetComponent<engine::RectTransform>()->SetCanvasPosition({540, 950});
  bar->node()->SetLocalEulerAngles({0, 0, 90});
  Draw();
  EXPECT_TRUE(Inked(540, 1120));
  EXPECT_TRUE(Inked(540, 780));
  EXPECT_FALSE(Inked(700, 950)) << "the long side now runs up the screen";
  EXPECT_NEAR(Ink({0, 0, kW, kH}), 400 * 100, 400 * 100 * 0.02);
}

/// Whether `font` has a glyph of its own for `codepoint` (not the missing-glyph box).
bool HasGlyph(platform::SdlFont& font, uint32_t codepoint) {
  // The size makes no difference to which characters a font contains. A face that cannot be had
  // counts as a missing glyph.
  TTF_Font* face = font.Face(32, engine::FontStyle::Normal);
  return face != nullptr && TTF_GlyphIsProvided32(face, codepoint) != 0;
}

TEST(UiFont, FontconfigOffersAFontWithChineseEvenForAnUnknownFamily) {
  const platform::FontFile found = platform::FindFontFile("No Such Family Anywhere", "zh-cn");
  ASSERT_FALSE(found.path.empty());
  platform::SdlTextSettings settings;
  settings.fontPath = found.path;
  // The index has to go along with the path, because a font collection keeps several faces in one
  // file.
  settings.fontIndex = found.index;
  const auto font = platform::SdlFont::Open(settings);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(HasGlyph(*font, U'你')) << found.path;
}

TEST(UiFont, AFontThatCannotBeOpenedIsReplacedByFontconfigsWithAWarning) {
  testsupport::TempDir dir;
  std::ofstream(dir.path() / "broken.ttf") << "not a font";
  // Looked up with the default family, which the settings in the loop also keep, so that the
  // replacement can be compared by its path.
  const platform::FontFile fallback = platform::FindFontFile(platform::SdlTextSettings{}.fontFamily, "zh-cn");
  ASSERT_FALSE(fallback.path.empty());
  const struct {
    std::string path, why;
  } cases[] = {
      {"/nonexistent/font.ttf", "no such file"},
      {dir.path().string(), "not a file"},
      {(dir.path() / "broken.ttf").string(), ""},  // SDL_ttf's own reason
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the count of exactly one warning covers only this case's
    // Open.
    testsupport::LogCapture log;
    platform::SdlTextSettings settings;
    settings.fontPath = c.path;
    const auto font = platform::SdlFont::Open(settings);
    ASSERT_NE(font, nullptr) << c.path;
    EXPECT_EQ(font->path(), fallback.path);
    EXPECT_TRUE(HasGlyph(*font, U'好')) << font->path();
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1) << c.path;
    EXPECT_TRUE(log.Contains("cannot open the font '" + c.path + "' (" + c.why)) << c.path;
    EXPECT_TRUE(log.Contains("using '" + fallback.path + "', found through fontconfig")) << c.path;
  }
}

TEST(UiFont, WithoutAFontNoTextIsDrawn) {
  // The renderer draws straight into this surface, so the pixels can be read from it afterwards
  // without a copy.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  platform::SdlUi ui(renderer, nullptr, 200);
  engine::Engine engine;
  engine::Node* canvas = engine.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine.CreateNode("Label", canvas)->AddComponent<engine::Text>()->text = "你好";
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  ui.Draw(engine, [](const std::string&) { return nullptr; });
  int lit = 0;
  // Opaque black in this byte order reads as 0xFF000000 on a little-endian machine, so each pixel
  // that differs from the cleared background adds one.
  for (int i = 0; i < 200 * 200; ++i) lit += static_cast<const Uint32*>(surface->pixels)[i] != 0xFF000000u;
  EXPECT_EQ(lit, 0);
  // The renderer goes first because it draws into the surface.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(UiWindow, TheWindowDrawsTheUiOverTheWorld) {
  // Has to come before the window is opened, since SDL picks its video driver from the environment
  // when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Open("test", error, true);
  ASSERT_NE(window, nullptr) << error;
  engine::EngineSettings settings;
  settings.textMeasurer = window->MakeTextMeasurer();
  // Checked before the settings are moved into the engine, which takes the measurer with them.
  ASSERT_NE(settings.textMeasurer, nullptr);
  engine::Engine engine(std::move(settings));
  // Two glyphs that each advance one em of 50 make 100, which shows that the engine measures with
  // the window's font.
  EXPECT_FLOAT_EQ(engine.textMeasurer().Width("你好", 50), 100);

  engine::Node* cam = engine.CreateNode("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  auto* sprite = engine.CreateNode("Tile")->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = "Sprites/Missing";  // drawn as a block of its tint
  sprite->color = {0, 0, 1, 1};
  sprite->size = {4, 4};
  engine::Node* canvas = engine.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Node* badge = engine.CreateNode("Badge", canvas);
  badge->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});  // centred on the screen
  badge->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
  window->Render(engine);

  testsupport::TempDir dir;
  const std::string file = (dir.path() / "frame.png").string();
  ASSERT_TRUE(window->SaveScreenshot(file));
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // A PNG may load in another pixel layout, while `pixel` below reads the bytes as red, green,
  // blue and alpha in that order.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto pixel = [&](engine::Vec2 design) {
    const engine::Vec2 p = window->ToWindowPixels(design);
    // Rows are stepped by the pitch, because a surface may pad its rows beyond the width * 4 bytes
    // of their pixels.
    const auto* px = static_cast<const Uint8*>(shot->pixels) + static_cast<int>(p.y) * shot->pitch +
                     static_cast<int>(p.x) * 4;
    return Rgb{px[0], px[1], px[2]};
  };
  const Rgb centre = pixel({540, 960});
  EXPECT_GT(centre.r, 200) << "the UI is on top";
  EXPECT_LT(centre.b, 50);
  // The badge is 100 wide and reaches only 50 to each side of the centre, so a point 150 to the
  // right is clear of it but still on the sprite.
  const Rgb beside = pixel({540 + 150, 960});
  EXPECT_GT(beside.b, 200) << "the world sprite shows around the badge";
  SDL_FreeSurface(shot);
}

}  // namespace
