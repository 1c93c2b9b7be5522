// The shipped bomb blast drawn by the real window under the software renderer: it shows and grows at
// once, its shards are drawn in the world among the sprites, and by the end of its look not one pixel
// of it is left, while its node is still switched on.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ParticleSystem.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TempDir.h"

namespace {

struct Pixel {
  int r, g, b;
};

class EffectDraw : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    window = platform::SdlWindow::Open("test", error, true);
    ASSERT_NE(window, nullptr) << error;
    engine::EngineSettings settings;
    settings.dataRoot = std::string(CANDREL_SOURCE_DIR) + "/data";
    engine = std::make_unique<engine::Engine>(std::move(settings));
    engine::Node* cam = engine->CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
  }

  /// The shipped prefab without the board's pool timer, which an engine-only world has no use for.
  engine::Node* Blast() {
    std::ifstream in(std::string(CANDREL_SOURCE_DIR) + "/data/Prefabs/Effects/BombBlast.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str());
    auto& components = doc["components"];
    for (auto it = components.begin(); it != components.end();)
      it = (*it)["$type"] == "AutoKillPooled" ? components.erase(it) : it + 1;
    engine::JsonValue tree;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(doc.dump(), tree, error)) << error;
    auto built = engine->resources().BuildTree(tree, error);
    EXPECT_TRUE(built) << error;
    return built ? engine->Adopt(std::move(built), nullptr) : nullptr;
  }

  /// Renders the frame and reads it back in design pixels (origin bottom left).
  void Shoot() {
    window->Render(*engine);
    const std::string file = (dir.path() / "frame.png").string();
    ASSERT_TRUE(window->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    if (shot != nullptr) SDL_FreeSurface(shot);
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  Pixel At(engine::Vec2 design) const {
    const engine::Vec2 p = window->ToWindowPixels(design);
    const int x = std::clamp(static_cast<int>(p.x), 0, shot->w - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, shot->h - 1);
    const auto* px = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return {px[0], px[1], px[2]};
  }
  /// Design pixels (sampled every 4) within `radius` of the screen's centre that are not the clear colour.
  int Lit(float radius) const {
    int n = 0;
    for (float y = 960 - radius; y <= 960 + radius; y += 4)
      for (float x = 540 - radius; x <= 540 + radius; x += 4) {
        if (std::hypot(x - 540, y - 960) > radius) continue;
        const Pixel p = At({x, y});
        n += p.r != 34 || p.g != 30 || p.b != 52 ? 1 : 0;
      }
    return n;
  }
  void TearDown() override {
    if (shot != nullptr) SDL_FreeSurface(shot);
  }

  testsupport::TempDir dir;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<engine::Engine> engine;
  SDL_Surface* shot = nullptr;
};

TEST_F(EffectDraw, TheBombBlastGrowsThrowsShardsAndLeavesNoPixelBehind) {
  engine::Node* blast = Blast();
  ASSERT_NE(blast, nullptr);
  engine->RunFor(0.05);
  Shoot();
  const int first = Lit(700);
  const Pixel heart = At({540, 960});
  EXPECT_GT(heart.r, 200) << "a bright, warm heart";
  EXPECT_GT(heart.r, heart.b);
  engine->RunFor(0.15);
  Shoot();
  EXPECT_GT(Lit(700), first * 3 / 2) << "it has grown";
  // The shards are drawn by the window where their emitter says: each dot's spot changes when the
  // emitter has no dots to show.
  auto* shards = blast->Find("Shards")->GetComponent<engine::ParticleSystem>();
  ASSERT_TRUE(shards->isEmitting() && shards->worldSpace);
  const float pixelsPerUnit = 1920.0f / 10;
  std::vector<engine::Vec2> dots;
  std::vector<Pixel> with;
  engine::ParticleSample dot;
  for (int i = 0; i < shards->count; ++i)
    if (shards->Sample(i, dot)) {
      dots.push_back({540 + dot.offset.x * pixelsPerUnit, 960 + dot.offset.y * pixelsPerUnit});
      with.push_back(At(dots.back()));
    }
  ASSERT_GT(dots.size(), 5u);
  const int count = shards->count;
  shards->count = 0;
  Shoot();
  int changed = 0;
  for (size_t i = 0; i < dots.size(); ++i) {
    const Pixel without = At(dots[i]);
    changed +=
        std::abs(without.r - with[i].r) + std::abs(without.g - with[i].g) + std::abs(without.b - with[i].b) >
                12
            ? 1
            : 0;
  }
  EXPECT_GT(changed, static_cast<int>(dots.size()) * 3 / 4);
  shards->count = count;
  engine->RunFor(0.6);
  Shoot();
  EXPECT_TRUE(blast->activeInHierarchy());
  EXPECT_EQ(Lit(900), 0) << "nothing of the blast is left on screen";
}

}  // namespace
