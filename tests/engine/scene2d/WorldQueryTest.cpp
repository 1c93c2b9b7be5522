/*
 * Exercises the engine's spatial queries on a live scene: camera mapping, point picking on
 * colliders, sprite bounds and an animator's trigger record. The fixture gives each test its own
 * engine and an orthographic main camera, and the static camera and physics lookups then answer
 * for that engine's scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/Physics2D.h"
#include "engine/scene2d/SpriteRenderer.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class WorldQuery : public testing::Test {
 protected:
  engine::Engine engine;  // its fake device reports a 1080 × 1920 screen
  engine::Camera* camera = nullptr;

  void SetUp() override {
    engine::Node* n = engine.CreateNode("Main Camera");
    n->SetTag("MainCamera");
    n->SetLocalPosition({1, 2, -10});
    camera = n->AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
  }
  engine::Node* Tile(const char* name, Vec3 at, int order) {
    engine::Node* n = engine.CreateNode(name);
    n->SetLocalPosition(at);
    n->SetSortingOrder(order);
    n->SetTag("Block");
    n->AddComponent<engine::BoxCollider2D>();
    return n;
  }
};

TEST_F(WorldQuery, CameraMapsScreenCornersAndBack) {
  EXPECT_EQ(engine::Camera::main(), camera);
  const Vec3 centre = camera->ScreenToWorldPoint({540, 960});
  EXPECT_NEAR(centre.x, 1, 1e-5);
  EXPECT_NEAR(centre.y, 2, 1e-5);
  // The half height of 8 puts the top edge at 2 + 8 = 10. The screen's aspect makes the half width
  // 8 × 0.5625 = 4.5, so the right edge is at 1 + 4.5 = 5.5.
  const Vec3 top = camera->ScreenToWorldPoint({1080, 1920});
  EXPECT_NEAR(top.y, 10, 1e-5);
  EXPECT_NEAR(top.x, 1 + 8 * 1080.0f / 1920.0f, 1e-5);
  const Vec2 back = camera->WorldToScreenPoint({3, -1, 0});
  const Vec3 again = camera->ScreenToWorldPoint(back);
  EXPECT_NEAR(again.x, 3, 1e-4);
  EXPECT_NEAR(again.y, -1, 1e-4);
}

TEST_F(WorldQuery, PointRayFindsTheTopmostColliderAndHonoursTransforms) {
  engine::Node* low = Tile("low", {0, 0, 0}, 1);
  engine::Node* high = Tile("high", {0.4f, 0, 0}, 5);
  // With boxes one unit wide, x = 0.2 lies in both (-0.5 to 0.5 and -0.1 to 0.9), so sorting order
  // 5 beats 1; x = -0.3 lies in the low one only.
  EXPECT_EQ(engine::Physics2D::Raycast({0.2f, 0}).node(), high);
  EXPECT_EQ(engine::Physics2D::Raycast({-0.3f, 0}).node(), low);
  EXPECT_FALSE(engine::Physics2D::Raycast({3, 3}));
  high->SetActive(false);
  EXPECT_EQ(engine::Physics2D::Raycast({0.2f, 0}).node(), low);
  low->SetLocalScale({0.2f, 0.2f, 1});
  EXPECT_FALSE(engine::Physics2D::Raycast({0.2f, 0})) << "a scaled box shrinks";
  // (0.3, 0.3) is 0.42 along the turned box's long axis, within its half length of 0.5. Unturned,
  // the box would reach only 0.05 up and miss it.
  low->SetLocalEulerAngles({0, 0, 45});
  low->SetLocalScale({1, 0.1f, 1});
  EXPECT_TRUE(engine::Physics2D::Raycast({0.3f, 0.3f})) << "a turned box turns its hit area";
}

TEST_F(WorldQuery, SpriteBoundsFollowScaleAndAnimatorRecordsTriggers) {
  engine::Node* n = engine.CreateNode("Tile");
  auto* sprite = n->AddComponent<engine::SpriteRenderer>();
  sprite->size = {1.2f, 1.3f};
  // A negative scale mirrors the sprite but its bounds stay positive: 1.2 × |-0.5| = 0.6.
  n->SetLocalScale({-0.5f, 2, 1});
  EXPECT_FLOAT_EQ(sprite->boundsSize().x, 0.6f);
  EXPECT_FLOAT_EQ(sprite->boundsSize().y, 2.6f);
  auto* animator = n->AddComponent<engine::Animator>();
  std::vector<std::string> heard;
  animator->SetListener([&](std::string_view t) { heard.emplace_back(t); });
  animator->SetTrigger("Falling");
  animator->SetTrigger("SuggestedMatch");
  EXPECT_EQ(animator->lastTrigger(), "SuggestedMatch");
  EXPECT_EQ(heard, (std::vector<std::string>{"Falling", "SuggestedMatch"}));
  engine.RunFor(0.5, 0.1f);
  EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-5);
}

}  // namespace
