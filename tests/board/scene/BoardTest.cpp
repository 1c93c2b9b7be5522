/*
 * Drives small boards through BoardWorld and checks how they are laid out, matched, tapped and
 * refilled. A typical test builds a world, presses cells or edits tileEntities directly, steps
 * time with RunFor, then reads the scene and the shared GameMgr instance. The grid and the picture
 * move apart for a while: gravity fills the cells at once, and the nodes reach their positions
 * later, so position checks need more time than cell checks. Presses that should count must be
 * over 400 ms apart. The two tests at the end need no world: they parse level documents and look
 * at the reason Validate gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/tiles/TileEntity.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "support/BoardWorld.h"
#include "support/LogCapture.h"

namespace {

using testsupport::BoardWorld;

// The tutorial board (tests/fixtures/Levels/1.json), row by row, colour values 0–4:
//   0: 1 2 3 4 0 0 2        cells 4, 5, 12 and 19 are an L of colour 0
//   1: 2 3 1 4 3 0 1        cells 3 and 10 are a pair of colour 4
//   2: 3 4 2 1 2 0 4        cell 0 is alone

std::set<int> Group(BoardWorld& w, int idx) {
  // Turns the matched nodes into cell numbers, so the expectations can be written as cells and
  // don't depend on the order in which the search finds them. The tapped cell must hold a tile
  // when this is called.
  std::vector<engine::Node*> group;
  w.scene().GetMatches(w.scene().tileEntities[idx], group);
  std::set<int> cells;
  for (engine::Node* n : group) cells.insert(w.scene().IndexOf(n));
  return cells;
}

// The default world stands at guide step 9 and gets level 2, while the tutorial world gets level
// 1. Both are alive together, and the layout checks that follow read the tutorial one.
TEST(BoardSetUp, GuideStepChoosesTheLevelAndTheGridIsLaidOutRowMajor) {
  BoardWorld tutorial(BoardWorld::Tutorial());
  ASSERT_TRUE(tutorial.ready());
  EXPECT_EQ(tutorial.scene().level.id, 1);
  BoardWorld later;  // guide step 9
  EXPECT_EQ(later.scene().level.id, 2);

  const candrel::GameScene& s = tutorial.scene();
  // Asserts rather than expects, because the lines below index up to cell 48 and would read past
  // the end of a shorter grid.
  ASSERT_EQ(s.tilePositions.size(), 49u);
  ASSERT_EQ(s.tileEntities.size(), 49u);
  EXPECT_EQ(tutorial.ColourAt(0), 1) << "cell 0 is the top-left tile";
  EXPECT_EQ(tutorial.ColourAt(6), 2) << "cell 6 is the top-right tile";
  EXPECT_LT(s.tilePositions[0].x, s.tilePositions[6].x);
  EXPECT_GT(s.tilePositions[0].y, s.tilePositions[48].y) << "row 0 is the top row";
  // Column 3 is the middle of seven, so cells 3, 10, 17 and so on down to 45 lie at x = 0 when the
  // board is centred.
  for (int row = 0; row < 7; ++row) EXPECT_NEAR(s.tilePositions[row * 7 + 3].x, 0, 1e-5) << "middle column";
  // Cell 0 is in row 0 and cell 48 in row 6, so orders 7 and 1 fit 7 minus the row.
  EXPECT_EQ(s.tileEntities[0]->sortingOrder(), 7);
  EXPECT_EQ(s.tileEntities[48]->sortingOrder(), 1);
  EXPECT_TRUE(s.gameStarted);
  EXPECT_EQ(s.currentLimit, s.level.limit);
  // The remote settings decide which groups earn boosters.
  EXPECT_EQ(s.gameConfig.boosterNeededMatches.at(0), 5);
  EXPECT_EQ(s.gameConfig.boosterNeededMatches.at(3), 9);
}

TEST(BoardSetUp, EveryCellIsOnScreenAfterTheCameraFit) {
  BoardWorld w;
  for (int i = 0; i < 49; ++i) {
    const engine::Vec2 p = w.scene().CellScreenPoint(i);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 1080);
    EXPECT_GT(p.y, 0);
    // Screen y grows upwards here: the limit is 1920 * 0.55 = 1056, and the cells must lie below
    // it.
    EXPECT_LT(p.y, 1920 * 0.55f) << "the board leaves the top of the screen to the battle";
  }
}

// Two worlds built the same way must agree cell by cell. Because the draw repeats, finding all
// five colours among the 49 tiles is a stable result and not a matter of luck.
TEST(BoardSetUp, RandomTilesDrawFromTheAvailableColoursAndTheSeedRepeats) {
  BoardWorld a, b;
  std::set<int> colours;
  for (int i = 0; i < 49; ++i) {
    EXPECT_EQ(a.ColourAt(i), b.ColourAt(i));
    colours.insert(a.ColourAt(i));
  }
  EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(BoardMatches, FloodFillFindsTheWholeGroupFromAnyMemberAndNothingForALoneTile) {
  BoardWorld w(BoardWorld::Tutorial());
  // Starting from either end or the middle of the L must give the same four cells, the starting
  // cell included. A lone tile gives an empty group, not a group of one.
  for (int member : {4, 5, 12, 19}) EXPECT_EQ(Group(w, member), (std::set<int>{4, 5, 12, 19})) << member;
  EXPECT_EQ(Group(w, 3), (std::set<int>{3, 10}));
  EXPECT_TRUE(Group(w, 0).empty());
}

TEST(BoardTaps, AGroupClearsAndTheColumnRefillsInTheFallTime) {
  BoardWorld w(BoardWorld::Tutorial());
  // The L takes rows 0 to 2 of column 5 and row 0 of column 4. Nothing stands above the gaps, so
  // all four cells get new tiles, and cell 26, just below, must keep the very same node.
  const engine::Node* above = w.scene().tileEntities[26];  // row 3 of column 5, under the L
  w.Tap(5);
  for (int cell : {4, 5, 12, 19}) EXPECT_EQ(w.scene().tileEntities[cell], nullptr) << cell;
  // Colour value 0 in the level is counted under Block1, and the four tiles score 40 together.
  EXPECT_EQ(w.scene().gameState.collectedBlocks.at(candrel::BlockType::Block1), 4);
  EXPECT_EQ(w.scene().gameState.score, 40);
  EXPECT_EQ(w.scene().currentLimit, w.scene().level.limit - 1);
  EXPECT_EQ(candrel::GameMgr::Instance().BlockClickCount, 1);
  // The two steps straddle the 0.2 s wait: after 0.19 s the gap is still open, and after 0.21 s
  // gravity has run.
  w.RunFor(0.19);
  EXPECT_EQ(w.scene().tileEntities[5], nullptr) << "gravity waits 0.2 s";
  w.RunFor(0.02);
  for (int i = 0; i < 49; ++i) EXPECT_NE(w.scene().tileEntities[i], nullptr) << "refilled at once: " << i;
  EXPECT_EQ(w.scene().tileEntities[26], above) << "column 5's tiles below the gap did not move";
  // New tiles fall as one column and all land after blockFallSpeed.
  w.RunFor(0.31);
  for (int i = 0; i < 49; ++i) {
    const engine::Vec3 p = w.scene().tileEntities[i]->position();
    EXPECT_NEAR(p.x, w.scene().tilePositions[i].x, 1e-4) << i;
    EXPECT_NEAR(p.y, w.scene().tilePositions[i].y, 1e-4) << i;
  }
  const auto* animator = w.scene().tileEntities[5]->GetComponent<engine::Animator>();
  EXPECT_EQ(animator->lastTrigger(), engine::AnimatorTriggers::kFalling);
}

TEST(BoardTaps, ALoneTileShakesAndCostsThePenaltyOnly) {
  BoardWorld w(BoardWorld::Tutorial());
  engine::Node* lone = w.scene().tileEntities[0];
  w.Tap(0);
  // One second is well past the 0.2 s gravity wait, so a tile wrongly cleared would have been
  // replaced by now and the pointer comparison would show it.
  w.RunFor(1.0);
  EXPECT_EQ(w.scene().tileEntities[0], lone);
  EXPECT_EQ(lone->GetComponent<engine::Animator>()->lastTrigger(), engine::AnimatorTriggers::kNoMatches);
  EXPECT_EQ(w.scene().currentLimit, w.scene().level.limit - w.scene().level.penalty);
  EXPECT_EQ(candrel::GameMgr::Instance().BlockClickCount, 0);
  EXPECT_EQ(w.scene().blockRedPackLimit, 0);
  EXPECT_EQ(w.scene().gameState.score, 0);
}

// Cell 0 is alone, so the first press starts the guard without changing the board, and cells 3 and
// 10 are still a pair for the later presses.
TEST(BoardTaps, ASecondPressWithin400MsIsIgnoredAndDoesNotRestartTheGuard) {
  BoardWorld w(BoardWorld::Tutorial());
  w.Tap(0);  // passes the guard (a miss)
  w.RunFor(0.2);
  w.Tap(3);  // 0.22 s later: ignored
  EXPECT_NE(w.scene().tileEntities[3], nullptr);
  w.RunFor(0.2);  // 0.43 s after the first press, 0.2 s after the ignored one
  w.Tap(3);
  EXPECT_EQ(w.scene().tileEntities[3], nullptr) << "the ignored press did not restart the 400 ms";
}

TEST(BoardTaps, TapsWaitWhileTheBoardIsHeld) {
  BoardWorld w(BoardWorld::Tutorial());
  candrel::GameMgr::Instance().IsSkilling = true;
  w.Tap(3);
  EXPECT_NE(w.scene().tileEntities[3], nullptr);
  candrel::GameMgr::Instance().IsSkilling = false;
  // Half a second outlasts the 400 ms guard, so the second tap can't be refused on account of the
  // first, whether or not a held press starts the guard.
  w.RunFor(0.5);
  w.Tap(3);
  EXPECT_EQ(w.scene().tileEntities[3], nullptr);
}

TEST(BoardGravity, StonesStopFallsAndCellsUnderThemStayEmpty) {
  BoardWorld w(BoardWorld::Tutorial());
  candrel::GameScene& s = w.scene();
  // Column 0: a stone in row 3; clear rows 2 and 5 by hand.
  engine::Node* stone = w.engine().CreateNode("Stone");
  stone->AddComponent<candrel::Block>()->type = candrel::BlockType::Stone;
  const int col = 0;
  auto cell = [&](int row) { return col + row * 7; };
  s.tileEntities[cell(3)] = stone;
  // The nodes are remembered before ApplyGravity, which moves them to other cells: row 1 goes to
  // row 2, and row 4 goes to row 5.
  engine::Node* row1 = s.tileEntities[cell(1)];
  engine::Node* row4 = s.tileEntities[cell(4)];
  s.DestroyTileEntity(s.tileEntities[cell(2)], cell(2), false, false);
  s.DestroyTileEntity(s.tileEntities[cell(5)], cell(5), false, false);
  s.ApplyGravity();
  EXPECT_EQ(s.tileEntities[cell(2)], row1) << "row 1 fell onto the stone";
  EXPECT_EQ(s.tileEntities[cell(3)], stone);
  EXPECT_EQ(s.tileEntities[cell(5)], row4) << "row 4 fell below the stone";
  EXPECT_EQ(s.tileEntities[cell(4)], nullptr) << "nothing refills under a stone";
  EXPECT_NE(s.tileEntities[cell(0)], nullptr);
  EXPECT_NE(s.tileEntities[cell(1)], nullptr);
}

// Column 0 from the top row down. In: 'o' the level's tile, '.' cleared, 'S' a stone, 'E' an empty
// block. Out: the row a tile started in, 'n' a new tile, '.' nothing, 'S' and 'E' unmoved.
struct GravityCase {
  // Both strings need seven characters, since the test indexes rows 0 to 6.
  const char* in;
  const char* out;
};

class BoardGravityColumns : public testing::TestWithParam<GravityCase> {};

TEST_P(BoardGravityColumns, TilesFallPastEmptyBlocksAndStopAtStones) {
  const GravityCase& c = GetParam();
  BoardWorld w(BoardWorld::Tutorial());
  candrel::GameScene& s = w.scene();
  std::vector<engine::Node*> placed(7, nullptr);
  for (int row = 0; row < 7; ++row) {
    const int idx = row * 7;
    const char k = c.in[row];
    if (k == '.') {
      s.DestroyTileEntity(s.tileEntities[idx], idx, false, false);
    } else if (k == 'S' || k == 'E') {
      engine::Node* n = w.engine().CreateNode(k == 'S' ? "Stone" : "Empty");
      n->AddComponent<candrel::Block>()->type =
          k == 'S' ? candrel::BlockType::Stone : candrel::BlockType::Empty;
      s.tileEntities[idx] = n;
    }
    // Read after the change, so a cleared row doesn't record its old tile. A refill that takes the
    // same node back out of the pool then still counts as new.
    placed[row] = s.tileEntities[idx];
  }
  s.ApplyGravity();
  std::string out;
  for (int row = 0; row < 7; ++row) {
    engine::Node* n = s.tileEntities[row * 7];
    const auto from = std::find(placed.begin(), placed.end(), n);
    // Null has to be tested before the search result: in a column with no cleared row, such as
    // "ooooooS", a null isn't in placed and would be written as 'n'.
    if (n == nullptr)
      out += '.';
    else if (from == placed.end())
      out += 'n';
    else if (c.in[from - placed.begin()] == 'o')
      out += static_cast<char>('0' + (from - placed.begin()));
    else
      out += c.in[from - placed.begin()];
  }
  EXPECT_EQ(out, c.out) << c.in;
}

// In "o.E.S.o" the tile of row 0 passes the empty block in row 2 and lands in row 3, on the stone;
// rows 0 and 1 refill, and row 5 stays empty beneath the stone, giving "nnE0S.6". A stone in the
// top row shuts off refills for the whole column, while an empty block there lets them through, as
// "S.o.o.." and "E.oS.o." show.
INSTANTIATE_TEST_SUITE_P(Columns, BoardGravityColumns,
                         testing::Values(GravityCase{"o.S.o.o", "n0S..46"}, GravityCase{"S.o.o..", "S....24"},
                                         GravityCase{"o.E.S.o", "nnE0S.6"}, GravityCase{"...S...", "nnnS..."},
                                         GravityCase{"oSoS.oo", "0S2S.56"}, GravityCase{"o.o.o.o", "nnn0246"},
                                         GravityCase{"ooooooS", "012345S"}, GravityCase{"oo.E.E.", "nnnE0E1"},
                                         GravityCase{"E.oS.o.", "En2S..5"}));

TEST(BoardTaps, NoNodeIsMadeOrFreedPerMoveOncePoolsAreWarm) {
  BoardWorld w(BoardWorld::Tutorial());
  // This first move warms the pools, so the nodes it creates are already in the count taken before
  // the ten moves.
  w.Tap(5);
  w.RunFor(1.0);
  size_t nodes = 0;
  const std::function<void(engine::Node*)> count = [&](engine::Node* n) {
    ++nodes;
    for (size_t i = 0; i < n->childCount(); ++i) count(n->GetChild(i));
  };
  count(w.engine().GetRoot(0));
  const size_t before = nodes;
  for (int i = 0; i < 10; ++i) {
    for (int idx = 0; idx < 49; ++idx) {
      std::vector<engine::Node*> group;
      w.scene().GetMatches(w.scene().tileEntities[idx], group);
      // Taps the first group found in row-major order, once a round. The second of running time
      // that follows covers the tap guard, the gravity wait and the fall, so the next search sees
      // a full grid.
      if (group.size() >= 2) {
        w.Tap(idx);
        break;
      }
    }
    w.RunFor(1.0);
  }
  // The counter is shared with the lambda and adds up, so it must go back to zero before the tree
  // is counted again.
  nodes = 0;
  count(w.engine().GetRoot(0));
  EXPECT_EQ(nodes, before);
}

TEST(BoardDocuments, MalformedLevelsAreRejectedWithAReason) {
  const struct {
    const char* doc;
    const char* reason;
  } cases[] = {
      {R"({"width": 2, "height": 1, "tiles": [{"$type": "BlockTile", "type": 0}], "availableColors": [0]})",
       "expected 2 entries"},
      {R"({"width": 1, "height": 1, "tiles": [{"$type": "BlockTile", "type": 8}], "availableColors": [0]})",
       "has no tiles to lay out"},
      {R"({"width": 1, "height": 1, "tiles": [{"$type": "BlockTile", "type": 0}]})", "refills need"},
  };
  candrel::RegisterBoardRecords();
  for (const auto& c : cases) {
    candrel::Level level;
    std::string error;
    // These documents parse, and it is Validate that turns them down: a 2 by 1 level with one
    // tile, for instance, lacks the second of its 2 entries. An unknown $type, tried last, already
    // fails in the parser, with the type's name in the error.
    ASSERT_TRUE(engine::FromJsonText(c.doc, level, error)) << error;
    EXPECT_NE(level.Validate().find(c.reason), std::string::npos) << level.Validate();
  }
  candrel::Level level;
  std::string error;
  EXPECT_FALSE(engine::FromJsonText(R"({"tiles": [{"$type": "Stone"}]})", level, error));
  EXPECT_NE(error.find("Stone"), std::string::npos) << error;
}

// Sizes are checked before anything multiplies them, so no product can overflow.
TEST(BoardDocuments, LevelSizesOutOfBoundsAreRefusedWithAReason) {
  const struct {
    const char* size;
    const char* reason;
  } cases[] = {
      {R"("width": -7, "height": 7)", "must be positive"},
      {R"("width": 7, "height": 0)", "must be positive"},
      {R"("width": 0, "height": -2147483648)", "must be positive"},
      {R"("width": 100000, "height": 1)", "at most 64"},
      {R"("width": 1, "height": 2147483647)", "at most 64"},
      {R"("width": 65536, "height": 65536)", "at most 64"},  // the product wraps to 0
      {R"("width": 46341, "height": 46341)", "at most 64"},  // the product passes INT_MAX
      {R"("width": 2147483647, "height": 2147483647)", "at most 64"},
  };
  candrel::RegisterBoardRecords();
  for (const auto& c : cases) {
    const std::string doc = std::string("{") + c.size +
                            R"(, "tiles": [{"$type": "BlockTile", "type": 0}], "availableColors": [0]})";
    candrel::Level level;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(doc, level, error)) << c.size << ": " << error;
    const std::string problem = level.Validate();
    // Each document lists a single tile, which is also the wrong number for a size such as 100000
    // by 1. Matching the reason text shows that the bounds check answered, ahead of the tile
    // count.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.size << ": " << problem;
  }
}

}  // namespace
