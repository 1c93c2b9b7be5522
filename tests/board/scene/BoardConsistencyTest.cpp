// The grid stays whole when the board is rebuilt under a move in progress: a reshuffle or a
// restart while tiles fall or fly into a new booster. Whole means every cell holds one tile of its
// own at the cell's position, no tile is left on the board outside the grid, and a tap on a cell
// reaches that cell's tile.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "board/boosters/Booster.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/scene2d/Animator.h"
#include "framework/views/LogicTips.h"
#include "support/BoardWorld.h"

namespace {

using testsupport::BoardWorld;

constexpr int kCells = 49;

void Recolour(BoardWorld& w, std::initializer_list<int> cells, int colour) {
  for (int i : cells)
    w.scene().tileEntities[i]->GetComponent<candrel::Block>()->type = static_cast<candrel::BlockType>(colour);
}

// Every cell holds its own tile at the cell's position; every tile out of its pool is in the grid.
void ExpectGridWhole(BoardWorld& w) {
  const candrel::GameScene& s = w.scene();
  std::set<const engine::Node*> inGrid;
  for (int i = 0; i < kCells; ++i) {
    const engine::Node* n = s.tileEntities[i];
    ASSERT_NE(n, nullptr) << "cell " << i << " is empty";
    EXPECT_TRUE(inGrid.insert(n).second) << "cell " << i << " shares its tile with another cell";
    EXPECT_TRUE(n->activeInHierarchy()) << "cell " << i << " holds a tile that is back in its pool";
    const engine::Vec3 at = n->position();
    const engine::Vec2 cell = s.tilePositions[i];
    EXPECT_TRUE(std::fabs(at.x - cell.x) < 1e-4f && std::fabs(at.y - cell.y) < 1e-4f)
        << "cell " << i << " at (" << cell.x << ", " << cell.y << ") holds a tile at (" << at.x << ", "
        << at.y << ")";
  }
  for (const candrel::ObjectPool* pool : s.gamePools->AllPools()) {
    for (size_t c = 0; c < pool->node()->childCount(); ++c) {
      const engine::Node* n = pool->node()->GetChild(c);
      if (n->activeSelf() && n->GetComponent<candrel::TileEntity>() != nullptr) {
        EXPECT_TRUE(inGrid.count(n)) << "'" << n->name() << "' is on the board outside the grid";
      }
    }
  }
}

// With the board stuck every tap is on a lone tile, which shakes: the tile that shakes is the one
// the tap reached. Booster cells are left out, since a tap there sets the booster off.
void ExpectEveryTapReachesItsCell(BoardWorld& w) {
  testsupport::MakeStuck(w.scene());
  std::vector<const engine::Node*> shaken;
  for (engine::Node* n : w.scene().tileEntities)
    n->GetComponent<engine::Animator>()->SetListener([&shaken, n](std::string_view trigger) {
      if (trigger == "NoMatches") shaken.push_back(n);
    });
  for (int i = 0; i < kCells; ++i) {
    const engine::Node* tile = w.scene().tileEntities[i];
    if (!candrel::GameScene::IsColorBlock(tile)) continue;
    w.RunFor(0.45);  // past the tap guard
    shaken.clear();
    w.Tap(i);
    EXPECT_EQ(shaken, std::vector<const engine::Node*>{tile}) << "the tap on cell " << i;
  }
  for (engine::Node* n : w.scene().tileEntities) n->GetComponent<engine::Animator>()->SetListener({});
}

TEST(BoardRebuild, TilesReturnedToTheirPoolsWhileFallingSitInTheirCellsWhenReused) {
  const struct {
    const char* name;
    std::function<void(BoardWorld&)> run;
  } cases[] = {
      {"a tap during the reshuffle wait",
       [](BoardWorld& w) {
         testsupport::MakeStuck(w.scene());
         w.RunFor(5.1);  // the hint finds nothing: the reshuffle waits 2 s from about 5 s
         ASSERT_EQ(candrel::LogicTips::Shown().size(), 1u);
         Recolour(w, {42, 43, 44, 45}, 4);  // a group of four in the bottom row: no booster
         w.RunFor(1.6);
         w.Tap(43);  // gravity 0.2 s later; 28 tiles are still falling when the reshuffle comes
       }},
      {"a restart while tiles fall",
       [](BoardWorld& w) {
         w.Tap(5);  // the L of four at the top right
         w.RunFor(0.35);
         ASSERT_TRUE(engine::IsTweening(w.scene().tileEntities[5])) << "the refill is falling";
         candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_RESTART);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candrel::LogicTips::Clear();
    BoardWorld w(BoardWorld::Tutorial());
    c.run(w);
    w.RunFor(1.5);
    ExpectGridWhole(w);
    ExpectEveryTapReachesItsCell(w);
  }
}

// The reshuffle comes while the group is still flying into the tapped cell: it must leave the
// move's tiles and the booster's cell alone until the move is done.
TEST(BoardRebuild, AGroupThatFormsABoosterDuringTheReshuffleWaitLeavesTheBoardWhole) {
  candrel::LogicTips::Clear();
  BoardWorld w(BoardWorld::Tutorial());
  testsupport::MakeStuck(w.scene());
  w.RunFor(5.1);
  ASSERT_EQ(candrel::LogicTips::Shown().size(), 1u);
  // Column 2, rows 1 to 5, joins cells 8 and 38 of the same colour: seven tiles, tapped at the
  // bottom of the column, make a bomb in cell 37, which has nothing cleared below it.
  Recolour(w, {9, 16, 23, 30, 37}, 3);
  w.RunFor(1.8);
  w.Tap(37);  // the group flies for 0.3 s; the reshuffle comes about 0.2 s after the tap
  ASSERT_TRUE(candrel::GameMgr::Instance().IsBombAnim);
  w.RunFor(1.5);
  EXPECT_FALSE(candrel::GameMgr::Instance().IsBombAnim);
  EXPECT_NE(w.scene().tileEntities[37]->GetComponent<candrel::Booster>(), nullptr)
      << "the bomb stays in the tapped cell";
  int boosters = 0;
  for (const engine::Node* n : w.scene().tileEntities) boosters += candrel::GameScene::IsBoosterBlock(n);
  EXPECT_EQ(boosters, 1);
  int redrawn = 0;
  for (int i = 0; i < kCells; ++i) redrawn += w.ColourAt(i) != (i % 7 + 2 * (i / 7)) % 5;
  EXPECT_GT(redrawn, 20) << "the reshuffle ran after the move";
  ExpectGridWhole(w);
  ExpectEveryTapReachesItsCell(w);
}

// A restart takes every tile back, the booster of a combination flying into its partner included:
// the new board has no blast in progress and takes taps.
TEST(BoardRebuild, ARestartDuringACombinationMergeLeavesABoardThatTakesTaps) {
  BoardWorld w(BoardWorld::Tutorial());
  candrel::GameScene& s = w.scene();
  for (int idx : {24, 31}) {  // two rockets, one above the other
    s.DestroyTileEntity(s.tileEntities[idx], idx, false, false);
    s.CreateBooster(s.GetBoosterPool(static_cast<int>(candrel::BoosterType::HorizontalBomb))->GetObject(),
                    idx);
  }
  w.Tap(24);  // the rocket below flies into the tapped one for 0.2 s
  ASSERT_TRUE(candrel::GameMgr::Instance().IsBombAnim);
  w.RunFor(0.1);
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_RESTART);
  w.RunFor(1.5);
  EXPECT_FALSE(candrel::GameMgr::Instance().IsBombAnim);
  ExpectGridWhole(w);
  ExpectEveryTapReachesItsCell(w);
}

}  // namespace
