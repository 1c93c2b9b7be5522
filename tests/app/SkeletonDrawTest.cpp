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

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlUi.h"
#include "support/SoftwareCanvas.h"

namespace {

using apptest::kBackground;
using apptest::kH;
using apptest::kW;
using apptest::Rgb;
using engine::UiRect;

// Draws one figure or emitter per test on a software canvas, then counts inked pixels or reads
// single ones. Figure hangs a skeleton on a panel and sets its track time by hand, so the test
// fixes the pose rather than a clock. Emitter sets up particles in the same way, but they need
// Play and then Advance before Draw shows them. The y axis points up, so a larger y is higher on
// the screen. Each animation here lasts 1, so a track time is also the share of the animation
// already played.
constexpr const char* kFigure = R"({"sprite": "Sprites/Dim", "animations": {
    "stand": {"duration": 1, "pose": "still"},
    "attack": {"duration": 1, "pose": "strike"},
    "death": {"duration": 1, "pose": "death"},
    "banner": {"duration": 1, "pose": "banner"},
    "card": {"duration": 1, "pose": "card", "sprite": "Sprites/Green"}}})";

class SkeletonDraw : public apptest::SoftwareCanvas {
 protected:
  void SetUp() override {
    OpenCanvas(false);
    Flat("Sprites/Green", 0, 255, 0);
    Flat("Sprites/Dim", 0, 110, 0);  // room to brighten
  }
  // Parses `data` and leaves the animation standing at time `t`. The checks are EXPECT because
  // gtest's ASSERT macros only work in functions that return void, and this one returns the
  // component for the test to change further.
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
};

TEST_F(SkeletonDraw, AStandingFigureDrawsItsPictureOverItsRect) {
  Figure({300, 800, 200, 300}, "stand", 0);
  Draw();
  EXPECT_EQ(Ink({300, 800, 200, 300}), 200 * 300);
  // The same count over the whole canvas as inside the rect, 60000, means that no pixel landed
  // outside it.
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
  // A tenth of the 60000 pixels may be missing, which leaves room for the rounded corners but not
  // for a box of the wrong size.
  EXPECT_GT(Ink({300, 800, 200, 300}), 200 * 300 * 9 / 10);
}

TEST_F(SkeletonDraw, ABannerStartsAboveItsRect) {
  Figure({300, 800, 200, 100}, "banner", 0);
  Draw();
  EXPECT_EQ(Ink({300, 800, 200, 100}), 0);
  // The rect spans y 800 to 900 and this area 1100 to 1200, three heights further up. More than
  // half of it must be inked, so the banner may sit a little off.
  EXPECT_GT(Ink({300, 1100, 200, 100}), 200 * 100 / 2);
}

TEST_F(SkeletonDraw, ADeadFigureLiesTurnedAndFaded) {
  Figure({400, 900, 200, 100}, "death", 1);
  Draw();
  // The unturned rect spans x 400 to 600, so this point lies 10 pixels inside its left edge and is
  // empty only if the figure has turned.
  EXPECT_FALSE(Inked(410, 950)) << "the wide side now stands up";
  EXPECT_TRUE(Inked(490, 1000)) << "above the old top";
  const Rgb centre = At(490, 922);
  // At the end of the animation the picture is 0.35 opaque: 110 * 0.35 = 38.5 of its green plus
  // 0.65 of the background.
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
  // Adding the picture to itself takes 110 towards 220. A flash that mixed in white would raise
  // the red channel too, which the next check rules out.
  EXPECT_GT(flashed.g, 200);
  EXPECT_EQ(flashed.r, 0) << "the flash adds the picture's own light";
}

TEST_F(SkeletonDraw, AFigureFadesWithItsColourAndItsCanvasGroup) {
  auto* s = Figure({300, 800, 200, 300}, "stand", 0);
  s->color.a = 0.5f;
  Draw();
  EXPECT_NEAR(At(400, 950).g, 110 * 0.5 + kBackground.g * 0.5, 2);
  // The group sits on the canvas, not on the figure, so this also shows that its alpha reaches the
  // nodes below it.
  canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
  Draw();
  EXPECT_EQ(InkEverywhere(), 0);
}

class ParticleDraw : public SkeletonDraw {
 protected:
  engine::ParticleSystem* Emitter(float delay) {
    auto* p = Panel("Sparks", {440, 860, 200, 200})->AddComponent<engine::ParticleSystem>();
    // Keeps the emitter idle until a test calls Play, so the delay counts from a known moment.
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
  // Every second pixel in both directions is enough to find dots this size. The centre (540, 960)
  // is the middle of the emitter's rect, and the reach is 200 * 0.6 = 120 plus half a dot, 128 in
  // all.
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
  // 0.5 + 0.75 = 1.25, so the emitter is 0.25 past its delay of 1 and well within its duration of
  // 2.
  p->Advance(0.75f);
  Draw();
  EXPECT_GT(InkEverywhere(), 0) << "emitting";
  // Dots live 0.6 and the oldest are at most 0.25 old here, so the empty picture shows that Stop
  // removes living dots at once.
  p->Stop();
  Draw();
  EXPECT_EQ(InkEverywhere(), 0) << "stopped";
}

}  // namespace
