/*
 * Checks a clip rectangle's conversion between a node's local centre and size and the world, in
 * both directions. Each case builds a parent and child in a fresh engine, reads the world
 * rectangle, then clears the local values and writes the expected rectangle back. The same table
 * thus serves both ways, which needs a scale without zeros.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene2d/ClipRect2D.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct ClipCase {
  const char* what;
  Vec3 parentAt, parentScale, at;
  Vec2 center, size;
  engine::WorldRect expected;
};

TEST(ClipRect2D, TheWorldRectFollowsTheNodesPlaceAndScaleBothWays) {
  // Under the scaled parent, the node at (1, 2) lands at (2, 1). Its centre offset of 1 becomes 2
  // and its size 2 by 4 becomes 4 by 2, giving (2, 0) to (6, 2). The mirrored case must still
  // return min below max.
  const ClipCase cases[] = {
      {"at the origin", {}, Vec3::One(), {}, {0, 0}, {4, 2}, {{-2, -1}, {2, 1}}},
      {"moved, with an offset centre", {1, 1, 0}, Vec3::One(), {2, 0, 0}, {0, -1}, {2, 2}, {{2, -1}, {4, 1}}},
      {"under a scaled parent", {}, {2, 0.5f, 1}, {1, 2, 0}, {1, 0}, {2, 4}, {{2, 0}, {6, 2}}},
      {"mirrored by a negative scale", {}, {-1, 1, 1}, {}, {1, 0}, {2, 2}, {{-2, -1}, {0, 1}}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine e;
    engine::Node* parent = e.CreateNode("Parent");
    parent->SetLocalPosition(c.parentAt);
    parent->SetLocalScale(c.parentScale);
    engine::Node* n = parent->AddChild("Clip");
    n->SetLocalPosition(c.at);
    auto* clip = n->AddComponent<engine::ClipRect2D>();
    clip->center = c.center;
    clip->size = c.size;
    const engine::WorldRect r = clip->worldRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-5);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-5);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-5);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-5);

    // Setting the world rect back gives the same local values.
    clip->center = {};
    // Cleared so that the values checked below can only come from SetWorldRect.
    clip->size = {};
    clip->SetWorldRect(c.expected);
    EXPECT_NEAR(clip->center.x, c.center.x, 1e-5);
    EXPECT_NEAR(clip->center.y, c.center.y, 1e-5);
    EXPECT_NEAR(clip->size.x, c.size.x, 1e-5);
    EXPECT_NEAR(clip->size.y, c.size.y, 1e-5);
  }
}

}  // namespace
