/*
 * Drives a pool that clones a template node up front and marks a clone as in use by activating it.
 * SetUpPool builds the usual pool under a board node. The tests then take copies out, recycle them
 * or destroy them behind the pool's back, and compare the pool's entry list with the nodes in the
 * scene. The two can disagree: a destroyed copy keeps its entry until a later pool call meets it,
 * so the order of destroying, ticking and calling matters.
 */
#include "framework/resources/PoolManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FrameworkFixture.h"

namespace {

using candrel::PoolManager;
using engine::Node;
using Names = std::vector<std::string>;

class TileView : public engine::Component {
  ENGINE_COMPONENT(TileView)
};

class Pool : public frameworktest::FrameworkTest {
 protected:
  // A pool of `n` copies of an active "Tile" template (with a TileView) under "Board".
  void SetUpPool(int n) {
    board = engine.CreateNode("Board");
    tile = engine.CreateNode("Tile");
    tile->AddComponent<TileView>();
    // The count has to be set before init, which makes the copies at once from the value it finds.
    pool.count = n;
    pool.init(board, tile, 0);
  }

  PoolManager pool;
  Node* board = nullptr;
  Node* tile = nullptr;
};

TEST_F(Pool, InitMakesInactiveNamedCopiesUnderTheParent) {
  SetUpPool(3);
  // The template was active when handed in; init switches it off, so only copies taken from the
  // pool show up in the scene.
  EXPECT_FALSE(tile->activeSelf());
  EXPECT_EQ(pool.Names(), (Names{"Tile@Pool0", "Tile@Pool1", "Tile@Pool2"}));
  ASSERT_EQ(board->childCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    Node* copy = board->GetChild(i);
    EXPECT_EQ(copy->name(), "Tile@Pool" + std::to_string(i));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_NE(copy->GetComponent<TileView>(), nullptr);
    EXPECT_EQ(pool.Peek(copy->name()), copy);
  }
}

TEST_F(Pool, TheDefaultCountIsTen) {
  PoolManager fresh;
  Node* t = engine.CreateNode("Coin");
  // A null parent is accepted. With count left alone, init makes ten copies, numbered 0 to 9.
  fresh.init(nullptr, t);
  EXPECT_EQ(fresh.size(), 10u);
  EXPECT_EQ(fresh.Names().back(), "Coin@Pool9");
}

TEST_F(Pool, GetObjectHandsOutInactiveCopiesInOrder) {
  SetUpPool(3);
  // Asking for a Node and asking for a component both use up one copy: these calls take Tile@Pool0
  // and Tile@Pool1, which leaves Tile@Pool2 inactive.
  Node* first = pool.getObject<Node>();
  TileView* second = pool.getObject<TileView>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->name(), "Tile@Pool0");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(second->node()->name(), "Tile@Pool1");
  EXPECT_TRUE(second->node()->activeSelf());
  EXPECT_TRUE(pool.checkObjectActivity("Tile@Pool0"));
  EXPECT_FALSE(pool.checkObjectActivity("Tile@Pool2"));
  // An unknown name answers false, the same as a copy that is not in use.
  EXPECT_FALSE(pool.checkObjectActivity("Nope"));
}

TEST_F(Pool, GetObjectWithANameRenamesTheCopyAndItsEntry) {
  SetUpPool(2);
  Node* copy = pool.getObject<Node>("Red_3_4");
  EXPECT_EQ(copy->name(), "Red_3_4");
  EXPECT_EQ(pool.Peek("Red_3_4"), copy);
  EXPECT_EQ(pool.Peek("Tile@Pool0"), nullptr);
  // The renamed entry moves to the back of the list, so the order is no longer that of creation.
  EXPECT_EQ(pool.Names(), (Names{"Tile@Pool1", "Red_3_4"}));
  EXPECT_TRUE(pool.checkObjectActivity("Red_3_4"));
  pool.recyTargetObject("Red_3_4");
  EXPECT_FALSE(copy->activeSelf());
}

TEST_F(Pool, AFullPoolHandsOutItsFirstCopyAgainUntouched) {
  SetUpPool(2);
  Node* a = pool.getObject<Node>("A");
  Node* b = pool.getObject<Node>("B");
  // Taking A and then B leaves the entries as A, B, both in use. With no inactive copy left the
  // pool does not grow; it returns its front entry and ignores the name "C", so the caller shares
  // a node that is already out.
  Node* again = pool.getObject<Node>("C");
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->name(), "A");
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool.Names(), (Names{"A", "B"}));
  EXPECT_EQ(board->childCount(), 2u);
  (void)b;
}

TEST_F(Pool, RecyclingDeactivatesAndOptionallyReparents) {
  SetUpPool(3);
  Node* shelf = engine.CreateNode("Shelf");
  Node* a = pool.getObject<Node>();
  Node* b = pool.getObject<Node>();
  pool.recyTargetObject(a, shelf);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), shelf);
  // Without a new parent the copy is only deactivated and stays under the board.
  pool.recyTargetObject(std::string_view("Tile@Pool1"));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->parent(), board);

  // These two calls take Tile@Pool0, which already sits on the shelf, and Tile@Pool1. Recycling
  // everything then moves the second one over, giving two children, while the idle Tile@Pool2
  // stays on the board.
  pool.getObject<Node>();
  pool.getObject<Node>();
  pool.recyAllObject(shelf);
  EXPECT_EQ(shelf->childCount(), 2u);  // only the copies that were out moved
  for (const std::string& name : pool.Names()) EXPECT_FALSE(pool.checkObjectActivity(name)) << name;
  pool.recyAllObject();
  EXPECT_EQ(shelf->childCount(), 2u);
}

// A copy destroyed by other code leaves the pool at the next call that meets it.
TEST_F(Pool, DestroyedCopiesDropOutOfThePool) {
  struct Case {
    const char* call;
    std::function<void(PoolManager&)> run;
  };
  // Each call meets the entry of Tile@Pool0, either by walking the pool from the front or by
  // asking for that name.
  const Case cases[] = {
      {"getObject", [](PoolManager& p) { p.getObject<Node>(); }},
      {"recyAllObject", [](PoolManager& p) { p.recyAllObject(); }},
      {"recyTargetObject(name)", [](PoolManager& p) { p.recyTargetObject(std::string_view("Tile@Pool0")); }},
      {"checkObjectActivity", [](PoolManager& p) { EXPECT_FALSE(p.checkObjectActivity("Tile@Pool0")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Starting from a new pool drops the entries of the previous case before its nodes go away
    // with the scene.
    pool = PoolManager();
    engine.UnloadScene();
    SetUpPool(3);
    engine.Destroy(board->GetChild(0));
    // Destroy only marks the node; the tick ends the frame and really removes it. The pool still
    // counts three afterwards because nothing has looked at the entry yet.
    engine.Tick(0.01f);
    ASSERT_EQ(pool.size(), 3u);
    c.run(pool);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.Names(), (Names{"Tile@Pool1", "Tile@Pool2"}));
  }
}

TEST_F(Pool, ACopyMarkedForDestructionIsNeverHandedOut) {
  SetUpPool(2);
  engine.Destroy(board->GetChild(0));  // still alive until the frame ends
  Node* copy = pool.getObject<Node>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Tile@Pool1");
  // The marked copy lost its entry although the node was still alive at the time of the call.
  EXPECT_EQ(pool.size(), 1u);
}

TEST_F(Pool, APoolWhoseCopiesAreAllGoneHandsOutNothing) {
  SetUpPool(2);
  engine.UnloadScene();
  // The search meets two dead entries, drops both and ends with nothing to return, so callers must
  // be ready for null.
  EXPECT_EQ(pool.getObject<Node>(), nullptr);
  EXPECT_EQ(pool.size(), 0u);
}

TEST_F(Pool, InitWithoutATemplateIsAnError) {
  PoolManager empty;
  empty.init(nullptr, nullptr);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(empty.getObject<Node>(), nullptr);
}

}  // namespace
