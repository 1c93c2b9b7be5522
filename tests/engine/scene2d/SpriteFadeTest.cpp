// The one-shot grow-and-fade of effect sprites, driven by engine time in fixed steps.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/SpriteFade.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/time/Ease.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

engine::JsonValue Json(const char* text) {
  engine::JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << error;
  return v;
}

class SpriteFadeTest : public testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("Ring");
  engine::SpriteRenderer* sprite = nullptr;
  engine::SpriteFade* fade = nullptr;

  void SetUp() override {
    // Switched off while being set up, because the components would otherwise start with default
    // settings and before the sprite has its size.
    node->SetActive(false);
    sprite = node->AddComponent<engine::SpriteRenderer>();
    // The base that the scales multiply: 0.5 gives a width of 1 at the start and 1.5 a width of 3
    // at the end, with the height half of that.
    sprite->size = {2, 1};
    fade = node->AddComponent<engine::SpriteFade>();
    fade->delay = 0.1f;
    fade->duration = 0.3f;
    fade->fromScale = 0.5f;
    fade->toScale = 1.5f;
    fade->scaleEase = engine::Ease::Linear;
    fade->fadeEase = engine::Ease::Linear;
    node->SetActive(true);  // Awake takes the sprite's size, OnEnable plays
  }
};

TEST_F(SpriteFadeTest, HiddenDuringTheDelayThenGrowsAndFadesToItsEnd) {
  // Times include the 0.1 s delay. At 0.25 the fade is (0.25 - 0.1) / 0.3 = half done, so the
  // scale is 1, the width 2 and the alpha 0.5.
  const struct {
    double at;  // seconds of engine time since switching on
    float width, alpha;
  } checks[] = {
      {0.05, 1.0f, 0},     // waiting: not drawn
      {0.25, 2.0f, 0.5f},  // half way
      {0.40, 3.0f, 0},     // the end
      {2.00, 3.0f, 0},     // held
  };
  double now = 0;
  for (const auto& c : checks) {
    engine.RunFor(c.at - now, kStep);
    now = c.at;
    // The tolerances allow one step of drift: in a sixtieth of a second the width changes by 2 /
    // 0.3 / 60, about 0.11, and the height and alpha by about 0.056.
    EXPECT_NEAR(sprite->size.x, c.width, 0.12f) << c.at;
    EXPECT_NEAR(sprite->size.y, c.width / 2, 0.06f) << c.at;
    EXPECT_NEAR(sprite->alpha(), c.alpha, 0.06f) << c.at;
  }
  EXPECT_TRUE(fade->finished());
  EXPECT_EQ(sprite->alpha(), 0) << "exactly invisible at the end";
}

TEST_F(SpriteFadeTest, SwitchingTheNodeOnAgainStartsOverFromTheSpritesOwnSize) {
  engine.RunFor(1, kStep);
  ASSERT_TRUE(fade->finished());
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_FALSE(fade->finished());
  EXPECT_FLOAT_EQ(fade->time(), 0);
  // Half way again. If the replay took the final width of 3 as its base, the sprite would be 3
  // wide here instead of 2.
  engine.RunFor(0.1 + 0.15, kStep);
  EXPECT_NEAR(sprite->size.x, 2.0f, 0.12f) << "scaled from the size it was made with, not the last one";
  EXPECT_NEAR(sprite->alpha(), 0.5f, 0.06f);
}

TEST_F(SpriteFadeTest, UnevenStepsAndAZeroDurationReachTheSameEnd) {
  // The steps add up to 0.713 s, past the 0.4 s total, and include one of zero length. The end
  // values must be hit exactly, not overshot by the last long step.
  for (float dt : {0.013f, 0.2f, 0.0f, 0.5f}) fade->Advance(dt);
  EXPECT_TRUE(fade->finished());
  EXPECT_FLOAT_EQ(sprite->size.x, 3.0f);
  EXPECT_EQ(sprite->alpha(), 0);
  fade->delay = 0;
  fade->duration = 0;
  // With neither delay nor duration, Play itself has to apply the end state, as no Advance
  // follows.
  fade->Play();
  EXPECT_TRUE(fade->finished()) << "no time to spend: the end at once";
  EXPECT_FLOAT_EQ(sprite->size.x, 3.0f);
}

TEST(SpriteFadeSettings, PrefabSettingsConfigureItAndBadOnesAreNamed) {
  engine::SpriteFade fade;
  std::string error;
  ASSERT_TRUE(fade.Configure(Json(R"({"delay": 0.1, "duration": 0.3, "fromScale": 0.4, "toScale": 1.2,
      "fromAlpha": 0.9, "toAlpha": 0, "scaleEase": "OutBack", "fadeEase": "InCubic"})"),
                             error))
      << error;
  EXPECT_EQ(fade.scaleEase, engine::Ease::OutBack);
  EXPECT_EQ(fade.fadeEase, engine::Ease::InCubic);
  EXPECT_FLOAT_EQ(fade.fromAlpha, 0.9f);
  struct Bad {
    const char* settings;
    const char* reason;
  };
  for (const Bad& bad : {Bad{R"({"scaleEase": "Wobbly"})", "scaleEase: expected an ease name"},
                         Bad{R"({"fadeEase": 3})", "fadeEase"}, Bad{R"({"duration": -1})", "duration"},
                         Bad{R"({"toAlpha": 2})", "toAlpha"}}) {
    // A new component for each case, and a cleared message, so that neither settings nor error
    // text from the previous one can satisfy the checks.
    engine::SpriteFade fresh;
    error.clear();
    EXPECT_FALSE(fresh.Configure(Json(bad.settings), error)) << bad.settings;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
  }
}

}  // namespace
