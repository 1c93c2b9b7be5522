#pragma once
// A UI canvas drawn by the SDL UI into a 1080 × 1920 surface with the software renderer, for tests
// that check what the window draws by its pixels. Flat-coloured sprites are registered by name;
// canvas points are read bottom-up like the canvas itself.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlUi.h"

namespace apptest {

constexpr int kW = 1080, kH = 1920;
constexpr SDL_Color kBackground{10, 20, 30, 255};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class SoftwareCanvas : public testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* canvas = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::shared_ptr<platform::SdlFont> font;
  std::unique_ptr<platform::SdlUi> ui;

  /// Opens the renderer and the canvas; with `withFont` the UI font too (texts are drawn).
  void OpenCanvas(bool withFont) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (withFont) {
      font = platform::SdlFont::Open({});
      ASSERT_NE(font, nullptr) << "the UI font (fonts-wqy-microhei) must be installed";
    }
    ui = std::make_unique<platform::SdlUi>(renderer, font, kH);
    canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    ui.reset();
    font.reset();
    for (auto& [name, texture] : sprites_) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    SDL_Quit();
  }

  /// Registers the sprite `name` as one flat colour.
  SDL_Texture* Flat(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, r, g, b, 255));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    sprites_[name] = t;
    return t;
  }

  /// A node whose rect is `r` in canvas pixels.
  engine::Node* Panel(const char* name, engine::UiRect r, engine::Node* parent = nullptr) {
    engine::Node* n = engine.CreateNode(name, parent != nullptr ? parent : canvas);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetCanvasPosition({r.x, r.y});
    return n;
  }
  void Draw() {
    SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer);
    ui->Draw(engine, [this](const std::string& sprite) -> SDL_Texture* {
      auto it = sprites_.find(sprite);
      return it != sprites_.end() ? it->second : nullptr;
    });
    SDL_RenderPresent(renderer);
  }
  /// The pixel covering the canvas point (x + 0.5, y + 0.5).
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  bool Inked(int x, int y) const {
    const Rgb c = At(x, y);
    return std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) + std::abs(c.b - kBackground.b) > 30;
  }
  /// How many pixels of the canvas rect differ from the background.
  int Ink(engine::UiRect r) const {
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

 private:
  std::map<std::string, SDL_Texture*> sprites_;
};

}  // namespace apptest
