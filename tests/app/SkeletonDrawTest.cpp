// Skeletons and particle emitters drawn by the SDL UI under the software renderer: the picture in
// the node's rect moved by the pose, the rounded box without a picture, the white flash, the fade,
// and the emitter's dots while (and only while) it emits.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Skeleton.h"
#include "platform/SdlUi.h"

namespace {

using engine::UiRect;

constexpr int kW = 1080, kH = 1920;
constexpr SDL_Color kBackground{10, 20, 30, 255};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

constexpr const char* kFigure = R"({"sprite": "Sprites/Dim", "animations": {
    "stand": {"duration": 1, "pose": "still"},
    "attack": {"duration": 1, "pose": "strike"},
    "death": {"duration": 1, "pose": "death"},
    "banner": {"duration": 1, "pose": "banner"},
    "card": {"duration": 1, "pose": "card", "sprite": "Sprites/Green"}}})";

class SkeletonDraw : public testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* canvas = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<platform::SdlUi> ui;
  SDL_Texture* green = nullptr;  // "Sprites/Green": flat (0, 255, 0)
  SDL_Texture* dim = nullptr;    // "Sprites/Dim": flat (0, 110, 0), room to brighten

  SDL_Texture* Flat(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, r, g, b, 255));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    return t;
  }
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    ui = std::make_unique<platform::SdlUi>(renderer, nullptr, kH);
    green = Flat(0, 255, 0);
    dim = Flat(0, 110, 0);
    canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    ui.reset();
    if (green != nullptr) SDL_DestroyTexture(green);
    if (dim != nullptr) SDL_DestroyTexture(dim);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    SDL_Quit();
  }

  engine::Node* Panel(const char* name, UiRect r) {
    engine::Node* n = engine.CreateNode(name, canvas);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetCanvasPosition({r.x, r.y});
    return n;
  }
  engine::SkeletonAnimation* Figure(UiRect r, const char* animation, float t, const char* data = kFigure) {
    auto* s = Panel("Figure", r)->AddComponent<engine::SkeletonAnimation>();
    engine::JsonValue json;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(data, json, error)) << error;
    s->SetData(engine::SkeletonData::Parse(json, error));
    EXPECT_NE(s->data(), nullptr) << error;
    s->SetAnimation(0, animation, false)->SetTrackTime(t);
    return s;
  }
  void Draw() {
    SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer);
    ui->Draw(engine, [this](const std::string& sprite) {
      return sprite == "Sprites/Green" ? green : sprite == "Sprites/Dim" ? dim : nullptr;
    });
    SDL_RenderPresent(renderer);
  }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  bool Inked(int x, int y) const {
    const Rgb c = At(x, y);
    return std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) + std::abs(c.b - kBackground.b) > 30;
  }
  int Ink(UiRect r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += Inked(x, y) ? 1 : 0;
    return n;
  }
  int InkEverywhere() const { return Ink({0, 0, kW, kH}); }
  std::vector<Uint8> Pixels() const {
    const auto* p = static_cast<const Uint8*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * kH};
  }
};

TEST_F(SkeletonDraw, AStandingFigureDrawsItsPictureOverItsRect) {
  Figure({300, 800, 200, 300}, "stand", 0);
  Draw();
  EXPECT_EQ(Ink({300, 800, 200, 300}), 200 * 300);
  EXPECT_EQ(InkEverywhere(), 200 * 300);
  EXPECT_EQ(At(400, 950).g, 110);
}

TEST_F(SkeletonDraw, TheAnimationsOwnPictureReplacesTheSkeletons) {
  Figure({300, 800, 200, 300}, "card", 0.5f);
  Draw();
  EXPECT_EQ(At(400, 950).g, 255);
}

TEST_F(SkeletonDraw, WithoutAPictureAFigureIsARoundedBoxOfItsColour) {
  auto* s = Figure({300, 800, 200, 300}, "stand", 0, R"({"animations": {"stand": {"duration": 1}}})");
  s->color = {1, 0, 0, 1};
  Draw();
  const Rgb centre = At(400, 950);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_FALSE(Inked(301, 801)) << "the corner is rounded off";
  EXPECT_GT(Ink({300, 800, 200, 300}), 200 * 300 * 9 / 10);
}

TEST_F(SkeletonDraw, ABannerStartsAboveItsRect) {
  Figure({300, 800, 200, 100}, "banner", 0);
  Draw();
  EXPECT_EQ(Ink({300, 800, 200, 100}), 0);
  EXPECT_GT(Ink({300, 1100, 200, 100}), 200 * 100 / 2);
}

TEST_F(SkeletonDraw, ADeadFigureLiesTurnedAndFaded) {
  Figure({400, 900, 200, 100}, "death", 1);
  Draw();
  EXPECT_FALSE(Inked(410, 950)) << "the wide side now stands up";
  EXPECT_TRUE(Inked(490, 1000)) << "above the old top";
  const Rgb centre = At(490, 922);
  EXPECT_NEAR(centre.g, 110 * 0.35 + kBackground.g * 0.65, 6);
}

TEST_F(SkeletonDraw, AStrikeFlashesBrighterNearItsMiddle) {
  auto* s = Figure({300, 800, 200, 300}, "attack", 0.05f);
  Draw();
  const int calm = At(400, 950).g;
  s->FirstTrack()->SetTrackTime(0.5f);
  Draw();
  const Rgb flashed = At(400 + 44, 950);  // lunged forward
  EXPECT_EQ(calm, 110);
  EXPECT_GT(flashed.g, 200);
  EXPECT_EQ(flashed.r, 0) << "the flash adds the picture's own light";
}

TEST_F(SkeletonDraw, AFigureFadesWithItsColourAndItsCanvasGroup) {
  auto* s = Figure({300, 800, 200, 300}, "stand", 0);
  s->color.a = 0.5f;
  Draw();
  EXPECT_NEAR(At(400, 950).g, 110 * 0.5 + kBackground.g * 0.5, 2);
  canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
  Draw();
  EXPECT_EQ(InkEverywhere(), 0);
}

class ParticleDraw : public SkeletonDraw {
 protected:
  engine::ParticleSystem* Emitter(float delay) {
    auto* p = Panel("Sparks", {440, 860, 200, 200})->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->startDelay = delay;
    p->duration = 2;
    p->color = {1, 0.2f, 0, 1};
    p->count = 12;
    p->speed = 200;
    p->lifetime = 0.6f;
    p->dotSize = 16;
    return p;
  }
};

TEST_F(ParticleDraw, EmittingDotsFlyOutFromTheCentreInTheirColourAndNoFurther) {
  auto* p = Emitter(0);
  p->Play();
  p->Advance(0.3f);
  Draw();
  const int ink = InkEverywhere();
  EXPECT_GT(ink, 5 * 40);  // several dots of 16 px, shrinking as they go
  // Nothing beyond the farthest a dot flies in its lifetime.
  const float reach = 200 * 0.6f + 8;
  int outside = 0, off = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      if (!Inked(x, y)) continue;
      if (std::hypot(x - 540.0f, y - 960.0f) > reach) ++outside;
      const Rgb c = At(x, y);
      if (c.r < c.g || c.b > 40) ++off;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(off, 0) << "dots take the emitter's colour";

  const std::vector<Uint8> first = Pixels();
  Draw();
  EXPECT_TRUE(Pixels() == first) << "the same time draws the same dots";
  p->Advance(0.1f);
  Draw();
  EXPECT_FALSE(Pixels() == first) << "and they move on";
}

TEST_F(ParticleDraw, NothingIsDrawnBeforeDuringTheDelayOrAfterTheStop) {
  auto* p = Emitter(1);
  Draw();
  EXPECT_EQ(InkEverywhere(), 0) << "never played";
  p->Play();
  p->Advance(0.5f);
  Draw();
  EXPECT_EQ(InkEverywhere(), 0) << "waiting out its delay";
  p->Advance(0.75f);
  Draw();
  EXPECT_GT(InkEverywhere(), 0) << "emitting";
  p->Stop();
  Draw();
  EXPECT_EQ(InkEverywhere(), 0) << "stopped";
}

}  // namespace
