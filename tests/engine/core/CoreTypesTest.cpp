/*
 * Pins the engine's basic building blocks: random draws, transforms and pointer input. The random
 * cases compare generators by seed, since equal seeds must give equal sequences and scripted draws
 * must leave the generator behind them untouched. The input case pushes events and then ticks the
 * engine, because the pointer state is read per frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {

using engine::Affine;
using engine::Vec3;

TEST(RandomTest, SameSeedSameDrawsAndRangesHold) {
  engine::Random a(42), b(42), c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 100; ++i) {
    da.push_back(a.Range(0, 5));
    db.push_back(b.Range(0, 5));
    dc.push_back(c.Range(0, 5));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  std::map<int, int> counts;
  engine::Random r(7);
  for (int i = 0; i < 50000; ++i) {
    const int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ++counts[v];
    const float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  // Range(-2, 3) excludes its upper end, leaving five values, so 50000 draws give about 10000
  // each. Chance alone strays by about 90, far inside the 600 allowed.
  for (const auto& [v, n] : counts) EXPECT_NEAR(n, 10000, 600) << "value " << v;
  EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its minimum";
}

TEST(RandomTest, FixedSeedGivesTheSameSequenceOnEveryBuild) {
  // Pinned values: the generator and its reductions are our own, not the standard library's.
  // Saved games, golden screenshots and bot summaries depend on these staying put.
  engine::Random r(2024);
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(r.Range(0, 100));
  EXPECT_EQ(got, (std::vector<int>{91, 14, 25, 72, 42, 78, 13, 50}));
  EXPECT_NEAR(r.value(), 0.666956723, 1e-7);
}

TEST(RandomTest, ScriptedDrawsComeFirstThenTheGenerator) {
  engine::ScriptedRandom r(1);
  r.QueueInt(4);
  r.QueueInt(99);
  r.QueueFloat(0.25f);
  EXPECT_EQ(r.Range(0, 10), 4);
  // The upper end is exclusive, so 99 becomes 9, not 10.
  EXPECT_EQ(r.Range(0, 10), 9) << "clamped into the asked range";
  EXPECT_FLOAT_EQ(r.value(), 0.25f);
  // The queue is empty now; matching a fresh generator's first draw shows the scripted draws used
  // none of seed 1's sequence.
  engine::Random plain(1);
  EXPECT_EQ(r.Range(0, 1000), plain.Range(0, 1000));
}

TEST(AffineTest, InverseUndoesTransform) {
  // Unequal scales per axis together with a rotation: an inverse that undid the parts in the wrong
  // order would fail here.
  const Affine m = Affine::FromTRS({3, -2, 1}, {10, 20, 30}, {2, 0.5f, 1.5f});
  const Affine inv = m.Inverse();
  for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-4, 5, 0.5f}}) {
    const Vec3 back = inv.Apply(m.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
  }
  const Vec3 turned = Affine::FromTRS({}, {0, 0, 90}, Vec3::One()).Apply({1, 0, 0});
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 1, 1e-6) << "positive z turns counter-clockwise";
}

TEST(InputTest, UiHandlerConsumesFirstAndTheRestBecomesFramePointerState) {
  engine::Engine engine;
  engine::Input& input = engine.input();
  input.SetUiHandler([](const engine::PointerEvent& e) { return e.screen.x < 100; });
  // x is 50, below the handler's limit of 100, so it returns true and the press ends there; the
  // later 500 passes through.
  input.Push({engine::PointerPhase::Down, {50, 50}, 0});
  engine.Tick(0.016f);
  EXPECT_FALSE(input.GetMouseButtonDown()) << "the UI took it";
  input.Push({engine::PointerPhase::Down, {500, 700}, 0});
  engine.Tick(0.016f);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), (engine::Vec2{500, 700}));
  engine.Tick(0.016f);
  EXPECT_FALSE(input.GetMouseButtonDown()) << "a press is seen in one frame only";
  EXPECT_TRUE(input.GetMouseButton());
  input.Push({engine::PointerPhase::Up, {500, 700}, 0});
  engine.Tick(0.016f);
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
}

}  // namespace
