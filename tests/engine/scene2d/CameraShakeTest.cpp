// The camera's shake: the eye moves for its time and comes back exactly, the node never moves, and
// both conversions follow the eye so that a point maps back to itself during a shake.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene2d/Camera.h"

namespace {

// The members are initialised in order, since the node needs the engine and the camera needs the
// node. The eye sits off the origin so that a shake that lost the node's own position would show.
class CameraShake : public testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* eye = engine.CreateNode("Main Camera");
  engine::Camera* camera = eye->AddComponent<engine::Camera>();

  void SetUp() override {
    eye->SetTag("MainCamera");
    eye->SetLocalPosition({0.25f, -0.5f, -10});
  }
};

TEST_F(CameraShake, TheViewShakesWithinItsAmplitudeAndReturnsExactlyToRest) {
  const engine::Vec2 rest = camera->WorldToScreenPoint({1, 2, 0});
  camera->Shake(0.1f, 0.25f);
  EXPECT_TRUE(camera->shaking());
  float largest = 0;
  int moved = 0;
  for (int frame = 0; frame < 14; ++frame) {  // 0.23 s: still shaking
    engine.Tick(1.0f / 60.0f);
    const engine::Vec2 o = camera->shakeOffset();
    largest = std::max(largest, std::hypot(o.x, o.y));
    const engine::Vec2 p = camera->WorldToScreenPoint({1, 2, 0});
    // Compared exactly, so the slightest move counts. Asking for more than 10 of 14 frames leaves
    // room for a few that land on the rest position.
    moved += p.x != rest.x || p.y != rest.y ? 1 : 0;
    const engine::Vec3 back = camera->ScreenToWorldPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-4f) << "frame " << frame;
    EXPECT_NEAR(back.y, 2, 1e-4f) << "frame " << frame;
  }
  EXPECT_GT(moved, 10) << "the picture moves while it shakes";
  EXPECT_GT(largest, 0.03f);
  // The bound is the corner of a box reaching 0.1 sideways and 0.08 up or down, about 0.128.
  EXPECT_LE(largest, 0.1f * std::sqrt(1 + 0.8f * 0.8f));
  // Fourteen frames took 0.233 s, so this goes past the end at 0.25 s.
  engine.RunFor(0.05, 0.013f);  // an uneven last step past the end
  EXPECT_FALSE(camera->shaking());
  EXPECT_EQ(camera->shakeOffset().x, 0);
  EXPECT_EQ(camera->shakeOffset().y, 0);
  const engine::Vec2 after = camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_EQ(after.x, rest.x) << "exactly back";
  EXPECT_EQ(after.y, rest.y);
  EXPECT_EQ(eye->position().x, 0.25f) << "the node itself never moved";
  EXPECT_EQ(eye->position().y, -0.5f);
}

TEST_F(CameraShake, ANewShakeReplacesTheLastAndAnEmptyOneStopsIt) {
  camera->Shake(0.1f, 0.2f);
  engine.RunFor(0.15, 1.0f / 60.0f);
  camera->Shake(0.1f, 0.2f);
  // 0.3 s after the first shake began, past its end, but just 0.15 s into the second.
  engine.RunFor(0.15, 1.0f / 60.0f);
  EXPECT_TRUE(camera->shaking()) << "the second shake runs its own full time";
  // No amplitude ends the shake within the call, before another frame runs. A duration that is not
  // a number starts none.
  camera->Shake(0, 1);
  EXPECT_FALSE(camera->shaking());
  EXPECT_EQ(camera->shakeOffset().x, 0);
  EXPECT_EQ(camera->shakeOffset().y, 0);
  camera->Shake(0.1f, NAN);
  EXPECT_FALSE(camera->shaking());
}

TEST_F(CameraShake, TheShakeFollowsScaledTime) {
  camera->Shake(0.1f, 0.2f);
  engine.SetTimeScale(0);
  // Five times the shake's length in real time, none of it in scaled time.
  engine.RunFor(1, 1.0f / 60.0f);
  EXPECT_TRUE(camera->shaking()) << "paused with the game";
  engine.SetTimeScale(1);
  engine.RunFor(0.25, 1.0f / 60.0f);
  EXPECT_FALSE(camera->shaking());
}

}  // namespace
