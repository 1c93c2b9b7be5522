/*
 * Tests the boosters on a simulated 7 by 7 board: how they are earned, which cells each takes
 * alone or combined, how chains run, and when effects, sounds and camera shakes happen. A test
 * paints a board from text rows, taps a cell or calls the booster directly, advances simulated
 * time with RunFor, and then looks at the tiles, score, pools and recorded sounds. Time adds up
 * over successive RunFor calls, and many checks sit a few hundredths of a second either side of an
 * event, so changing one step shifts all later ones. Each test or case builds its own World, as a
 * blast changes the board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/boosters/Bomb.h"
#include "board/boosters/Booster.h"
#include "board/boosters/Dynamite.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/resources/ResourceMgr.h"
#include "support/BoardWorld.h"

namespace {

using candrel::Booster;
using candrel::BoosterType;
using candrel::GameMgr;
using candrel::GameScene;
using testsupport::BoardWorld;

constexpr int kSize = 7;
// Cells are numbered row by row with y growing downwards, so Cell(3, 3) is 24 and the cell below
// it is 31. There is no range check: Cell(7, 0) would silently mean the first cell of row 1.
int Cell(int x, int y) {
  return x + y * kSize;
}

/// A board world whose draws can be scripted (disco ball colours) and whose recordings are at hand.
struct World {
  World() {
    auto scripted = std::make_unique<engine::ScriptedRandom>(11);
    // The pointer is taken before ownership moves to the engine. Moving the unique_ptr leaves the
    // object where it is, so random stays usable as long as the engine keeps this source.
    random = scripted.get();
    w.engine().SetRandom(std::move(scripted));
  }
  GameScene& scene() { return w.scene(); }
  // Null once the cell has been cleared and not yet refilled.
  engine::Node* at(int x, int y) { return w.scene().tileEntities[Cell(x, y)]; }
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& p : static_cast<engine::RecordingAudio&>(w.engine().audio()).plays.entries()) {
      // Each call also checks that every recorded sound was played once through at full volume, so
      // a test that only compares clip names covers this too.
      EXPECT_FALSE(p.loop) << p.clip;
      EXPECT_EQ(p.volume, 1.0f) << p.clip;
      out.push_back(p.clip);
    }
    return out;
  }
  std::vector<int64_t> vibrations() {
    const auto& v =
        static_cast<engine::RecordingNativeBridge&>(w.engine().nativeBridge()).vibrations.entries();
    return {v.begin(), v.end()};
  }

  /// Lays the board out from seven rows: '0'–'4' a tile of that colour, 'H' and 'V' rockets, 'D' a
  /// bomb, 'C' a disco ball showing colour 4, 'R' a red packet, and '.' a tile of a pattern in which
  /// no two touching tiles share a colour and colour 4 never appears. Score and recordings restart.
  void Paint(const std::array<const char*, kSize>& rows) {
    GameScene& s = w.scene();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const int idx = Cell(x, y);
        // The old occupant has to go first, because Paint may be called on a board that is already
        // filled.
        if (engine::Node* old = s.tileEntities[idx]) s.DestroyTileEntity(old, idx, false, false);
        const char c = rows[y][x];
        const std::map<char, BoosterType> boosters = {{'H', BoosterType::HorizontalBomb},
                                                      {'V', BoosterType::VerticalBomb},
                                                      {'D', BoosterType::Dynamite},
                                                      {'C', BoosterType::ColorBomb},
                                                      {'R', BoosterType::RedBagBooster}};
        if (const auto b = boosters.find(c); b != boosters.end()) {
          // The disco ball draws its colour at random while it is being made, so the 4 must be
          // queued before the next line. Queued later, it would be left over for some other draw.
          if (c == 'C') random->QueueInt(4);
          s.CreateBooster(s.GetBoosterPool(static_cast<int>(b->second))->GetObject(), idx);
          continue;
        }
        // One step right changes the sum by 1 and one step down by 2, neither of which is 0 modulo
        // 4, so touching tiles differ. At (3, 3) the colour is 9 % 4 = 1, to the right 2 and below
        // 3.
        const int colour = c == '.' ? (x + 2 * y) % 4 : c - '0';
        engine::Node* tile = s.CreateBlock(s.gamePools->blockPools[colour]->GetObject());
        tile->SetPosition({s.tilePositions[idx].x, s.tilePositions[idx].y, 0});
        // Upper rows are drawn over lower ones: row 0 gets order 7 and row 6 gets order 1.
        tile->SetSortingOrder(kSize - y);
        s.tileEntities[idx] = tile;
      }
    }
    // The resets come last so that nothing caused by removing the old board or building the new
    // one counts in the test.
    s.gameState.Reset();
    static_cast<engine::RecordingAudio&>(w.engine().audio()).plays.Clear();
    static_cast<engine::RecordingNativeBridge&>(w.engine().nativeBridge()).vibrations.Clear();
    GameMgr::Instance().RedBagIdx = -1;
  }

  BoardWorld w;
  engine::ScriptedRandom* random = nullptr;
};

/// Cells by the rows, columns and squares they make up; off-grid cells are dropped.
struct Area {
  // A set, so that cells shared by crossing rows, columns and squares count once, as they should
  // in a blast area.
  std::set<int> cells;
  Area& Row(int y) {
    for (int x = 0; x < kSize; ++x) Add(x, y);
    return *this;
  }
  Area& Col(int x) {
    for (int y = 0; y < kSize; ++y) Add(x, y);
    return *this;
  }
  // The radius leaves out the centre: r = 1 is 3 by 3 cells and r = 2 is 5 by 5. In the corner,
  // Square(0, 0, 1) shrinks to 4 cells, and Square(3, 3, 6) covers the whole board.
  Area& Square(int x, int y, int r) {
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i) Add(i, j);
    return *this;
  }
  Area& At(int x, int y) {
    Add(x, y);
    return *this;
  }
  void Add(int x, int y) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) cells.insert(Cell(x, y));
  }
};

// Reads the board as it is at this moment; once gravity has refilled it the result is empty again,
// so blast areas must be compared before that.
std::set<int> Empty(World& world) {
  std::set<int> out;
  for (int i = 0; i < kSize * kSize; ++i)
    if (world.scene().tileEntities[i] == nullptr) out.insert(i);
  return out;
}

// True when the expected clips occur in this order, with other clips allowed in between. Played a,
// x, b matches a, b but not b, a. An empty expectation always matches.
bool InOrder(const std::vector<std::string>& played, const std::vector<std::string>& expected) {
  size_t next = 0;
  for (const std::string& clip : played)
    if (next < expected.size() && clip == expected[next]) ++next;
  return next == expected.size();
}

TEST(BoosterEarning, GroupSizesEarnNothingARocketOfEitherDirectionABombOrADiscoBall) {
  World world;  // the remote settings give rocket 5, bomb 7, disco ball 9
  const struct {
    int group;
    // The value -1 stands for no booster, 0 and 1 for the two rocket directions, 2 for a bomb and
    // 3 for a disco ball. Sizes 4, 6 and 8 sit just below the thresholds 5, 7 and 9.
    std::set<int> kinds;
  } cases[] = {{2, {-1}}, {4, {-1}}, {5, {0, 1}}, {6, {0, 1}}, {7, {2}}, {8, {2}}, {9, {3}}, {30, {3}}};
  for (const auto& c : cases) {
    std::set<int> seen;
    // A rocket's direction is drawn at random, so one call could not show both; in 100 even draws
    // a missing direction is practically impossible.
    for (int draw = 0; draw < 100; ++draw) seen.insert(world.scene().CheckBooster(c.group));
    EXPECT_EQ(seen, c.kinds) << "group of " << c.group;
  }
}

TEST(BoosterEarning, AGroupOfFiveFliesIntoTheTappedCellAndLeavesARocketThere) {
  World world;
  // The filler pattern never uses colour 4, so the group is exactly the five tiles in the middle
  // row.
  world.Paint({".......", ".......", ".......", ".44444.", ".......", ".......", "......."});
  world.w.Tap(Cell(3, 3));
  EXPECT_TRUE(GameMgr::Instance().IsBombAnim);
  world.w.RunFor(0.33);
  EXPECT_EQ(world.at(3, 3), nullptr) << "the group has landed; the rocket comes at 0.35 s";
  // Now at 0.39 s, just past the 0.35 s at which the rocket appears.
  world.w.RunFor(0.06);
  ASSERT_NE(world.at(3, 3), nullptr);
  EXPECT_NE(world.at(3, 3)->GetComponent<candrel::Bomb>(), nullptr);
  for (int x : {1, 2, 4, 5}) EXPECT_EQ(world.at(x, 3), nullptr) << x;
  // Five tiles at 10 points each; making the rocket adds nothing.
  EXPECT_EQ(world.scene().gameState.score, 50);
  EXPECT_TRUE(InOrder(world.sounds(), {"Sound/Match/click_right", "Sound/Match/special_item_created"}));
  // 0.45 s after the first tap the tap guard has passed, but the board still waits for gravity.
  world.w.RunFor(0.06);
  world.w.Tap(Cell(0, 0));  // a lone tile: a tap that got through would play the wrong-click sound
  const std::vector<std::string> played = world.sounds();
  EXPECT_EQ(std::find(played.begin(), played.end(), "Sound/Match/click_wrong"), played.end());
  // Now at 0.70 s, past the gravity due at 0.35 + 0.3 = 0.65 s, so the four emptied cells are
  // filled again.
  world.w.RunFor(0.25);
  EXPECT_FALSE(GameMgr::Instance().IsBombAnim) << "gravity 0.3 s after the rocket";
  EXPECT_TRUE(Empty(world).empty());
  EXPECT_NE(world.at(3, 3)->GetComponent<candrel::Bomb>(), nullptr) << "nothing below it fell away";
}

TEST(BoosterAreas, EachBoosterAloneAndInEachCombinationTakesItsArea) {
  // Every case puts the booster at (3, 3) unless its layout says otherwise; colour 4 sits at three cells.
  const struct {
    const char* name;
    std::array<const char*, kSize> rows;
    int x, y;
    // Whether the booster was tapped. Only a tapped booster combines with a neighbour; one set off
    // by a blast takes its plain area, as the last case shows.
    bool click;
    // Includes the booster's own cell. A rocket with a bomb takes three full rows and three full
    // columns, which is 21 + 21 - 9 = 33 cells.
    Area expected;
  } cases[] = {
      {"horizontal rocket",
       {"4.....4", ".......", ".......", "...H...", ".......", ".....4.", "......."},
       3,
       3,
       true,
       Area().Row(3)},
      {"vertical rocket",
       {"4.....4", ".......", ".......", "...V...", ".......", ".....4.", "......."},
       3,
       3,
       true,
       Area().Col(3)},
      {"rocket + rocket",
       {".......", ".......", "...V...", "...H...", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Row(3).Col(3)},
      {"vertical rocket + rocket",
       {".......", ".......", ".......", "...VH..", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Col(3).Row(3)},
      {"rocket + bomb",
       {".......", ".......", ".......", "...H...", "...D...", ".......", "......."},
       3,
       3,
       true,
       Area().Row(2).Row(3).Row(4).Col(2).Col(3).Col(4)},
      {"vertical rocket + bomb",
       {".......", ".......", ".......", "..DV...", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Row(2).Row(3).Row(4).Col(2).Col(3).Col(4)},
      {"rocket + disco ball",
       {".......", ".......", "...C...", "...H...", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Row(3)},
      {"vertical rocket + disco ball",
       {".......", ".......", ".......", "...VC..", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Col(3)},
      {"bomb",
       {".......", ".......", ".......", "...D...", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Square(3, 3, 1)},
      {"bomb in a corner",
       {"D......", ".......", ".......", ".......", ".......", ".......", "......."},
       0,
       0,
       true,
       Area().Square(0, 0, 1)},
      {"bomb + bomb",
       {".......", ".......", ".......", "...DD..", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Square(3, 3, 2)},
      {"bomb + rocket",
       {".......", ".......", "...H...", "...D...", ".......", ".......", "......."},
       3,
       3,
       true,
       Area().Row(2).Row(3).Row(4).Col(2).Col(3).Col(4)},
      {"bomb + disco ball",
       {".......", ".......", ".......", "...D...", "...C...", ".......", "......."},
       3,
       3,
       true,
       Area().Square(3, 3, 1)},
      {"disco ball",
       {"4.....4", ".......", ".......", "...C...", ".......", ".....4.", "......."},
       3,
       3,
       true,
       Area().At(0, 0).At(6, 0).At(3, 3).At(5, 5)},
      {"disco ball + rocket",
       {"4.....4", ".......", "...H...", "...C...", ".......", ".....4.", "......."},
       3,
       3,
       true,
       Area().At(0, 0).At(6, 0).At(3, 3).At(5, 5)},
      {"disco ball + disco ball",
       {".......", ".......", ".......", "...C...", "...C...", ".......", "......."},
       3,
       3,
       true,
       Area().Square(3, 3, 6)},
      {"rocket set off by a blast, partner beside it",
       {".......", ".......", "...V...", "...H...", ".......", ".......", "......."},
       3,
       3,
       false,
       Area().Row(3)},
  };
  for (const auto& c : cases) {
    World world;
    world.Paint(c.rows);
    auto* booster = world.at(c.x, c.y)->GetComponent<Booster>();
    // Resolve is called directly, without a tap, so the result is only the list of nodes to take.
    // For a rocket beside a disco ball that is still just its own line.
    const std::vector<engine::Node*> area = booster->Resolve(world.scene(), Cell(c.x, c.y), c.click);
    std::set<int> cells;
    for (engine::Node* n : area) cells.insert(world.scene().IndexOf(n));
    EXPECT_EQ(cells, c.expected.cells) << c.name;
    // The set drops repeats, so equal sizes prove that the list had none. A node listed twice
    // would otherwise go unnoticed in the comparison above.
    EXPECT_EQ(cells.size(), area.size()) << c.name << ": no cell twice";
  }
}

TEST(BoosterAreas, ARocketAtTheEdgeClearsItsRowAtOnceAndTheBoardWaitsForGravity) {
  World world;
  world.Paint({".......", ".......", ".......", "H......", ".......", ".......", "......."});
  engine::Node* above = world.at(0, 2);
  engine::Node* below = world.at(0, 4);
  world.w.Tap(Cell(0, 3));
  // No time has passed since the tap: a rocket on its own clears its row within the tap itself.
  EXPECT_EQ(Empty(world), Area().Row(3).cells);
  EXPECT_EQ(world.at(0, 2), above);
  EXPECT_EQ(world.at(0, 4), below);
  // The rocket is worth 50 and the six other tiles of its row 10 each, 110 in all.
  EXPECT_EQ(world.scene().gameState.score, 50 + 6 * 10);
  EXPECT_EQ(world.scene().currentLimit, world.scene().level.limit - 1);
  world.w.RunFor(0.38);
  EXPECT_TRUE(GameMgr::Instance().IsBombAnim) << "taps and hints wait for gravity";
  EXPECT_EQ(Empty(world), Area().Row(3).cells);
  // The two steps place gravity between 0.38 and 0.43 s after the tap.
  world.w.RunFor(0.05);
  EXPECT_FALSE(GameMgr::Instance().IsBombAnim);
  EXPECT_TRUE(Empty(world).empty());
}

TEST(BoosterCombinations, TheTappedBoosterPicksItsPartnerByKindThenByNeighbourOrder) {
  const struct {
    const char* name;
    // The tapped booster is always the rocket at (3, 3); the neighbours around it vary.
    std::array<const char*, kSize> rows;
    Booster::ComboType combo;
    // Column first, then row; (-1, -1) when there is no partner.
    candrel::TileDef partner;
  } cases[] = {
      {"disco ball over bomb",
       {".......", ".......", "...D...", "..CH...", ".......", ".......", "......."},
       Booster::ComboType::ColorBomb,
       {2, 3}},
      {"bomb over rocket",
       {".......", ".......", "...V...", "...HD..", ".......", ".......", "......."},
       Booster::ComboType::Dynamite,
       {4, 3}},
      {"below before right",
       {".......", ".......", ".......", "...HV..", "...V...", ".......", "......."},
       Booster::ComboType::Matching,
       {3, 4}},
      {"above first",
       {".......", ".......", "...H...", "..VHV..", "...V...", ".......", "......."},
       Booster::ComboType::Matching,
       {3, 2}},
      {"a red packet never combines",
       {".......", ".......", "...R...", "..VH...", ".......", ".......", "......."},
       Booster::ComboType::Matching,
       {2, 3}},
      {"nothing touching",
       {".......", ".......", "...R...", "...H...", ".......", ".......", "......."},
       Booster::ComboType::None,
       {-1, -1}},
  };
  for (const auto& c : cases) {
    World world;
    world.Paint(c.rows);
    auto* booster = world.at(3, 3)->GetComponent<Booster>();
    // GetCombo has to run before Partner is read, since it is the search that picks the partner.
    EXPECT_EQ(booster->GetCombo(world.scene(), 3, 3), c.combo) << c.name;
    EXPECT_EQ(booster->Partner(), c.partner) << c.name;
  }

  // Through a tap: the disco ball shrinks and flies onto the rocket in 0.2 s; the bomb stays.
  World world;
  world.Paint(cases[0].rows);
  engine::Node* disco = world.at(2, 3);
  engine::Node* bomb = world.at(3, 2);
  world.w.Tap(Cell(3, 3));
  // Checked before any time passes: the partner is shrunk in the tap itself, and only its flight
  // takes time.
  EXPECT_FLOAT_EQ(disco->localScale().x, 0.4f);
  world.w.RunFor(0.17);
  EXPECT_EQ(world.at(2, 3), disco);
  world.w.RunFor(0.05);
  EXPECT_EQ(world.at(2, 3), nullptr) << "removed on arrival";
  EXPECT_EQ(world.at(3, 2), bomb);
  EXPECT_EQ(world.sounds().front(), "Sound/Match/special_item_merged");
}

TEST(BoosterChains, ABoosterInsideABlastGoesOffWithItsPlainAreaAndRedPacketsStay) {
  World world;
  // The rocket's row catches a vertical rocket, whose column catches a bomb that touches it; the
  // bomb touching the vertical rocket does not make them combine. The red packet is only resolved.
  world.Paint({".......", ".......", "....D..", "H...V.R", ".......", ".......", "......."});
  engine::Node* packet = world.at(6, 3);
  world.w.Tap(Cell(0, 3));
  // Row 3 gives 7 cells, column 4 adds 6 and the bomb's square another 4, so 17; without the red
  // packet 16 are cleared.
  Area cleared = Area().Row(3).Col(4).Square(4, 2, 1);
  cleared.cells.erase(Cell(6, 3));
  EXPECT_EQ(Empty(world), cleared.cells) << "a rocket + bomb combination would have taken columns 3 and 5";
  EXPECT_EQ(world.at(6, 3), packet);
  // Paint set this to -1, so the value shows that the blast did reach the packet although it left
  // it standing.
  EXPECT_EQ(GameMgr::Instance().RedBagIdx, Cell(6, 3));
  // The two rockets give 50 each and the bomb 80. The other 16 - 3 = 13 cells give 10 each, so the
  // score is 310.
  EXPECT_EQ(world.scene().gameState.score, 2 * 50 + 80 + (static_cast<int>(cleared.cells.size()) - 3) * 10);
  // The caught boosters show their effects in the order the chain listed them: the bomb's square
  // came in before the vertical rocket's column.
  EXPECT_TRUE(InOrder(world.sounds(),
                      {"Sound/Match/rocket_single", "Sound/Match/bomb_single", "Sound/Match/rocket_power"}));
}

TEST(BoosterChains, TwoDiscoBallsClearEveryTileButRedPackets) {
  World world;
  world.Paint({"R......", ".......", ".......", "...C...", "...CH..", ".......", "......R"});
  world.w.Tap(Cell(3, 3));
  // Two disco balls clear the board 2.4 s after the tap, so 2.45 s falls after the blast and
  // before the refill.
  world.w.RunFor(2.45);
  // All 49 cells except the two red packets. The rocket beside the second disco ball is cleared
  // like any tile.
  EXPECT_EQ(Empty(world).size(), 47u);
  EXPECT_TRUE(candrel::GameScene::IsRedBag(world.at(0, 0)));
  EXPECT_TRUE(candrel::GameScene::IsRedBag(world.at(6, 6)));
}

TEST(BoosterConversion,
     AConvertedTileBecomesABoosterThatGoesOffAlone0Point8SecondsLaterScoringNothingForItself) {
  World world;
  world.Paint({".......", ".......", ".......", ".......", ".......", ".......", "......."});
  world.scene().Booster2Block(BoosterType::Dynamite, world.at(3, 3), Cell(3, 3));
  ASSERT_NE(world.at(3, 3), nullptr);
  EXPECT_NE(world.at(3, 3)->GetComponent<candrel::Dynamite>(), nullptr);
  // Conversion replaces the tile at once and scores nothing for it.
  EXPECT_EQ(world.scene().gameState.score, 0);
  world.w.RunFor(0.78);
  EXPECT_TRUE(Empty(world).empty());
  world.w.RunFor(0.04);
  EXPECT_EQ(Empty(world), Area().Square(3, 3, 1).cells);
  // The bomb's 80 plus eight surrounding tiles at 10 each, 160 in all; the converted tile earns
  // nothing extra.
  EXPECT_EQ(world.scene().gameState.score, 80 + 8 * 10);
  EXPECT_TRUE(GameMgr::Instance().IsBombAnim);
  world.w.RunFor(1.0);
  // The wait is far longer than the roughly 0.4 s after which a tapped booster's board refills, so
  // the holes are there to stay.
  EXPECT_EQ(Empty(world), Area().Square(3, 3, 1).cells) << "a booster that was not tapped starts no gravity";
}

TEST(BoosterConversion, ADiscoBallAndABombTurnTheColourIntoBombsThatGoOffBeforeTheCallback) {
  World world;
  world.Paint({"4......", ".......", ".......", "...C...", "...D...", ".......", "......4"});
  world.w.Tap(Cell(3, 3));
  world.w.RunFor(0.5);
  const auto* picture = world.at(3, 3)->GetComponent<engine::SpriteRenderer>();
  // Sprite names count from one while colours count from zero, so colour 4 is shown by disco_5.
  EXPECT_EQ(picture->sprite, "Sprites/Booster/disco_5") << "it shows the colour it clears";
  EXPECT_EQ(picture->alpha(), 0.0f) << "the disco ball's picture is hidden during its effect";
  world.w.RunFor(1.0);  // 1.5 s: merge 0.2 s, trails after 1 s landing in 0.2 s
  for (int idx : {Cell(0, 0), Cell(6, 6)}) {
    ASSERT_NE(world.scene().tileEntities[idx], nullptr);
    EXPECT_NE(world.scene().tileEntities[idx]->GetComponent<candrel::Dynamite>(), nullptr) << idx;
  }
  // Now at 2.35 s. The bombs were made at 0.2 + 1 + 0.2 = 1.4 s and went off at 2.2 s, while the
  // callback is not due until 2.5 s.
  world.w.RunFor(0.85);
  // Both squares are cut by the board's corners to 4 cells, so with the partner 9 cells are empty.
  Area cleared = Area().Square(0, 0, 1).Square(6, 6, 1).At(3, 4);  // and the partner, gone in the merge
  EXPECT_EQ(Empty(world), cleared.cells) << "each went off 0.8 s after it was made";
  world.w.RunFor(0.25);  // 2.6 s: the callback (2.3 s after the merge) takes the disco ball itself
  cleared.At(3, 3);
  EXPECT_EQ(Empty(world), cleared.cells);
}

TEST(BoosterEffects, EachBlastTakesEffectOnTimeWithItsSoundsAndVibration) {
  // `gone` vanishes `at` seconds after the tap and not before.
  const struct {
    const char* name;
    std::array<const char*, kSize> rows;
    int tap;
    // A cell known to belong to the blast area, watched as a sign that the blast has taken effect.
    int gone;
    // Zero means within the tap itself, in which case there is no earlier moment to check.
    double at;
    // Clips that must occur in this order; further ones in between are accepted.
    std::vector<std::string> sounds;
  } cases[] = {
      {"rocket",
       {".......", ".......", ".......", "H......", ".......", ".......", "......."},
       Cell(0, 3),
       Cell(6, 3),
       0,
       {"Sound/Match/rocket_single"}},
      {"rocket + rocket",
       {".......", ".......", "...V...", "...H...", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(0, 3),
       0.2,
       {"Sound/Match/special_item_merged", "Sound/Match/rocket_power"}},
      {"rocket + bomb",
       {".......", ".......", ".......", "...HD..", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(0, 4),
       0.2,
       {"Sound/Match/special_item_merged", "Sound/Match/rocket_power"}},
      {"rocket + disco ball",
       {".......", ".......", "...C...", "...H...", ".......", ".......", "......4"},
       Cell(3, 3),
       Cell(0, 3),
       2.5,
       {"Sound/Match/special_item_merged", "Sound/Match/discoball_lazer", "Sound/Match/discoball_single"}},
      {"bomb",
       {".......", ".......", ".......", "...D...", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(2, 2),
       0,
       {"Sound/Match/bomb_power", "Sound/Match/bomb_single"}},
      {"bomb + bomb",
       {".......", ".......", ".......", "...DD..", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(1, 1),
       2.2,
       {"Sound/Match/special_item_merged", "Sound/Match/bomb_power"}},
      {"bomb + rocket",
       {".......", ".......", ".......", "...DV..", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(2, 6),
       0.2,
       {"Sound/Match/special_item_merged", "Sound/Match/rocket_power"}},
      {"disco ball",
       {"4......", ".......", ".......", "...C...", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(0, 0),
       1.5,
       {"Sound/Match/discoball_lazer", "Sound/Match/discoball_single"}},
      {"disco ball + rocket",
       {".......", ".......", "...H...", "...C...", ".......", ".......", "......4"},
       Cell(3, 3),
       Cell(3, 3),
       2.5,
       {"Sound/Match/special_item_merged", "Sound/Match/discoball_lazer"}},
      {"disco ball + bomb",
       {".......", ".......", ".......", "...C...", "...D...", ".......", "......4"},
       Cell(3, 3),
       Cell(3, 3),
       2.5,
       {"Sound/Match/special_item_merged", "Sound/Match/discoball_lazer"}},
      {"disco ball + disco ball",
       {".......", ".......", ".......", "...CC..", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(0, 0),
       2.4,
       {"Sound/Match/special_item_merged", "Sound/Match/discoball_lazer", "Sound/Match/discoball_power"}},
      {"bomb catching a rocket",
       {".......", ".......", "....H..", "...D...", ".......", ".......", "......."},
       Cell(3, 3),
       Cell(0, 2),
       0,
       {"Sound/Match/bomb_power", "Sound/Match/bomb_single", "Sound/Match/rocket_power"}},
  };
  for (const auto& c : cases) {
    World world;
    world.Paint(c.rows);
    // The node is remembered and not just the fact that the cell is filled, so a tile swapped for
    // another before the blast also counts as too early.
    engine::Node* watched = world.scene().tileEntities[c.gone];
    world.w.Tap(c.tap);
    if (c.at > 0) {
      // The check window runs from 0.03 s before the expected time to 0.06 s after it. For 0.2 s
      // the tile must still be there at 0.17 s and be gone at 0.26 s.
      world.w.RunFor(c.at - 0.03);
      EXPECT_EQ(world.scene().tileEntities[c.gone], watched) << c.name << ": too early";
      world.w.RunFor(0.09);
    }
    EXPECT_EQ(world.scene().tileEntities[c.gone], nullptr) << c.name << ": too late";
    // A little extra time lets sounds that follow the clearing be recorded before the order is
    // compared.
    world.w.RunFor(0.2);
    EXPECT_TRUE(InOrder(world.sounds(), c.sounds)) << c.name;
    const std::vector<int64_t> vibrations = world.vibrations();
    // Looks for one vibration of exactly 200 among all that were recorded, so others may occur
    // too.
    EXPECT_NE(std::find(vibrations.begin(), vibrations.end(), 200), vibrations.end()) << c.name;
  }
}

TEST(BoosterEffects, EffectsComeFromTheirPoolsAndGoBackAfterTheirTime) {
  World world;
  world.Paint({".......", ".......", ".......", "...D...", ".......", ".......", "......."});
  candrel::ObjectPool* blasts = world.scene().gamePools->dynamiteParticlesPool;
  // The baseline is taken after painting and before the tap, so that only what the blast takes out
  // and returns shows in the count.
  const size_t idle = blasts->idleCount();
  world.w.Tap(Cell(3, 3));
  EXPECT_LT(blasts->idleCount(), idle);
  // The steps end at 2.45 and 2.55 s, either side of the 2.5 s at which the effect returns.
  world.w.RunFor(2.45);
  EXPECT_LT(blasts->idleCount(), idle);
  world.w.RunFor(0.1);
  EXPECT_EQ(blasts->idleCount(), idle) << "bomb effects return after 2.5 s";
}

/// Whether anything under `n` would be drawn now: an active sprite with some alpha, or a world-space
/// emitter with a dot showing.
bool Drawn(const engine::Node* n) {
  // An inactive node hides everything below it, so the search can stop here.
  if (!n->activeInHierarchy()) return false;
  if (const auto* s = n->GetComponent<engine::SpriteRenderer>();
      s != nullptr && s->enabled() && s->alpha() > 0)
    return true;
  if (const auto* p = n->GetComponent<engine::ParticleSystem>(); p != nullptr && p->enabled()) {
    engine::ParticleSample dot;
    // One visible dot is enough. Sample says through its return value whether dot i shows at this
    // moment; the data it fills in is not used.
    for (int i = 0; i < p->count; ++i)
      if (p->Sample(i, dot)) return true;
  }
  // The picture, shards and lines of an effect sit on child nodes, so a parent that draws nothing
  // itself still has to be searched.
  for (size_t i = 0; i < n->childCount(); ++i)
    if (Drawn(n->GetChild(i))) return true;
  return false;
}

/// The pool's instances that are switched on.
std::vector<engine::Node*> Taken(candrel::ObjectPool* pool) {
  std::vector<engine::Node*> out;
  // Relies on the instances staying children of the pool's node while they are in use, with the
  // active flag marking those taken out.
  for (size_t i = 0; i < pool->node()->childCount(); ++i)
    if (pool->node()->GetChild(i)->activeSelf()) out.push_back(pool->node()->GetChild(i));
  return out;
}

TEST(BoosterEffects, TheBombBlastBurstsAndIsGoneLongBeforeItsNodeGoesBack) {
  const struct {
    const char* name;
    std::array<const char*, kSize> rows;
    double start;   // when the blast shows: at once, or after the 0.2 s merge
    double goneBy;  // what it draws has faded out by then
  } cases[] = {
      {"Bomb", {".......", ".......", ".......", "...D...", ".......", ".......", "......."}, 0, 0.7},
      {"TwoBombs", {".......", ".......", ".......", "...DD..", ".......", ".......", "......."}, 0.2, 1.05},
  };
  for (const auto& c : cases) {
    World world;
    world.Paint(c.rows);
    candrel::ObjectPool* blasts = world.scene().gamePools->dynamiteParticlesPool;
    world.w.Tap(Cell(3, 3));
    // The samples fall 0.1 and 0.25 s after the blast begins, which for two bombs means 0.3 and
    // 0.45 s after the tap.
    world.w.RunFor(c.start + 0.1);
    const std::vector<engine::Node*> shown = Taken(blasts);  // a bomb caught in the blast shows one too
    ASSERT_FALSE(shown.empty()) << c.name;
    for (engine::Node* blast : shown) EXPECT_TRUE(Drawn(blast)) << c.name;
    auto* picture = shown[0]->GetComponent<engine::SpriteRenderer>();
    // Copied now, because the same renderer is read again after it has grown.
    const float early = picture->boundsSize().x;
    world.w.RunFor(0.15);
    EXPECT_GT(picture->boundsSize().x, early) << c.name << ": the blast grows";
    const auto* shards = shown[0]->Find("Shards")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(shards->worldSpace && shards->isEmitting()) << c.name;
    // Brings the total since the tap to goneBy: for one bomb 0.1 + 0.15 + (0.7 - 0 - 0.25) = 0.7
    // s.
    world.w.RunFor(c.goneBy - c.start - 0.25);
    for (engine::Node* blast : shown) {
      EXPECT_FALSE(Drawn(blast)) << c.name << ": nothing of it is drawn any more";
      // The node goes back to its pool only after 2.5 s, so being active does not mean that it
      // still shows anything.
      EXPECT_TRUE(blast->activeSelf()) << c.name << ": though the node stays out for the logic";
    }
  }
}

TEST(BoosterEffects, BombAndDiscoBlastsShakeTheCameraWhichComesBackExactly) {
  const struct {
    const char* name;
    std::array<const char*, kSize> rows;
    double blast;  // when the blast takes effect
    bool shakes;
  } cases[] = {
      {"Bomb", {".......", ".......", ".......", "...D...", ".......", ".......", "......."}, 0, true},
      {"DiscoBall", {".......", ".4.....", ".......", "...C...", ".....4.", ".......", "......."}, 1.5, true},
      {"BombAndRocket",
       {".......", ".......", ".......", "...DH..", ".......", ".......", "......."},
       0.2,
       true},
      {"Rocket", {".......", ".......", ".......", "...H...", ".......", ".......", "......."}, 0, false},
  };
  for (const auto& c : cases) {
    World world;
    world.Paint(c.rows);
    engine::Camera* camera = world.scene().mainCamera;
    ASSERT_NE(camera, nullptr);
    std::vector<engine::Vec2> rest;
    // Screen points depend on the camera, so they are stored before the tap to prove afterwards
    // that taps still land on the same cells.
    for (int i = 0; i < kSize * kSize; ++i) rest.push_back(world.scene().CellScreenPoint(i));
    const engine::Vec3 eye = camera->node()->position();
    world.w.Tap(Cell(3, 3));
    if (c.blast > 0) world.w.RunFor(c.blast);
    world.w.RunFor(0.05);
    EXPECT_EQ(camera->shaking(), c.shakes) << c.name;
    // By 0.35 s after the blast the shake must be over.
    world.w.RunFor(0.3);
    EXPECT_FALSE(camera->shaking()) << c.name;
    // Compared without tolerance on purpose: the camera has to be put back to its stored position,
    // as adding and subtracting offsets could leave a rounding error that grows with each blast.
    EXPECT_EQ(camera->node()->position().x, eye.x) << c.name;
    EXPECT_EQ(camera->node()->position().y, eye.y) << c.name;
    for (int i = 0; i < kSize * kSize; ++i) {
      const engine::Vec2 p = world.scene().CellScreenPoint(i);
      EXPECT_EQ(p.x, rest[i].x) << c.name << " cell " << i;
      EXPECT_EQ(p.y, rest[i].y) << c.name << " cell " << i;
    }
  }
}

TEST(BoosterEffects, TheDiscoBallsLinesReachEachTileOfItsColourAndGoWithTheBlast) {
  World world;
  world.Paint({".......", ".4.....", ".......", "...C...", ".....4.", ".......", "4......"});
  world.w.Tap(Cell(3, 3));
  // The trails leave 1 s after the tap and need 0.2 s, so at 1.1 s they are halfway.
  world.w.RunFor(1.0 + 0.1);
  const std::vector<engine::Node*> shown = Taken(world.scene().gamePools->colorBombParticlesPool);
  ASSERT_EQ(shown.size(), 1u);
  engine::Node* effect = shown[0];
  engine::Node* trails = effect->Find("Trails");
  std::vector<engine::Node*> lines;
  for (size_t i = 0; i < trails->childCount(); ++i)
    if (trails->GetChild(i)->activeSelf()) lines.push_back(trails->GetChild(i));
  ASSERT_EQ(lines.size(), 3u) << "one line per tile of colour 4";
  // Kept as a number, since the same beam is measured again once the spark has arrived.
  const float half = lines[0]->Find("Beam")->GetComponent<engine::SpriteRenderer>()->size.x;
  // Now at 1.3 s: the sparks landed at 1.2 s and the blast follows at 1.5 s, so the finished lines
  // can be measured.
  world.w.RunFor(0.2);
  const engine::Vec3 ball = effect->position();
  std::set<int> reached;
  for (engine::Node* line : lines) {
    const engine::Node* head = line->Find("Head");
    const auto* beam = line->Find("Beam")->GetComponent<engine::SpriteRenderer>();
    const engine::Vec3 at = head->position();
    const float length = std::hypot(at.x - ball.x, at.y - ball.y);
    EXPECT_NEAR(beam->size.x, length, 1e-3f) << "the line runs from the ball to its spark";
    EXPECT_GT(beam->size.y, 0.2f) << "thick enough to see";
    // A sprite of the full length only touches both ends if its centre lies midway between them,
    // so length and midpoint are checked together.
    const engine::Vec3 mid = line->Find("Beam")->position();
    EXPECT_NEAR(mid.x, (ball.x + at.x) / 2, 1e-3f);
    EXPECT_NEAR(mid.y, (ball.y + at.y) / 2, 1e-3f);
    for (int i = 0; i < kSize * kSize; ++i) {
      const engine::Vec2 cell = world.scene().tilePositions[i];
      // Each spark is matched to the cell centre it rests on; one that stopped short would match
      // no cell and be missing from the set below.
      if (std::hypot(cell.x - at.x, cell.y - at.y) < 1e-3f) reached.insert(i);
    }
    EXPECT_TRUE(Drawn(line));
  }
  EXPECT_GT(lines[0]->Find("Beam")->GetComponent<engine::SpriteRenderer>()->size.x, half)
      << "the line grew as its spark travelled";
  EXPECT_EQ(reached, (std::set<int>{Cell(1, 1), Cell(5, 4), Cell(0, 6)}));
  // Brings the total to 1.55 s, just after the blast.
  world.w.RunFor(1.5 - 1.3 + 0.05);
  EXPECT_FALSE(Drawn(effect)) << "the lines go with the blast";
}

TEST(BoosterDocuments, BadBoosterSettingsAreRejectedWithAReason) {
  const struct {
    const char* type;
    const char* settings;
    // Only part of the message has to match, so the wording around it may change.
    const char* reason;
  } cases[] = {
      {"Bomb", R"({"type": 2})", "type: expected one of 0 (HorizontalBomb) 1 (VerticalBomb)"},
      {"Bomb", R"({"type": 0, "direction": 1})", "does not match type 0"},
      {"Bomb", R"({"direction": 3})", "direction: expected 0"},
      {"Dynamite", R"({"type": "two"})", "type: expected one of 2 (Dynamite)"},
      {"ColorBomb", R"({"sprites": "a"})", "sprites: expected a list"},
      {"RedBagBooster", R"({"type": 3})", "4 (RedBagBooster)"},
      {"AutoKillPooled", R"({"time": -1})", "time: expected seconds"},
  };
  engine::ComponentRegistry registry;
  candrel::RegisterBoosterComponents(registry);
  for (const auto& c : cases) {
    engine::JsonValue settings;
    std::string error;
    // The text must be valid JSON, so that the refusal tested below comes from Configure and not
    // from the parser.
    ASSERT_TRUE(engine::ParseJson(c.settings, settings, error)) << error;
    auto component = registry.Create(c.type);
    ASSERT_NE(component, nullptr) << c.type;
    EXPECT_FALSE(component->Configure(settings, error)) << c.type << " " << c.settings;
    // The settings were parsed without an error, so the reason found here was written by
    // Configure.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A vertical rocket named by its direction alone.
  candrel::Bomb rocket;
  std::string error;
  engine::JsonValue settings;
  ASSERT_TRUE(engine::ParseJson(R"({"direction": 1})", settings, error));
  ASSERT_TRUE(rocket.Configure(settings, error)) << error;
  // Direction 1 without a type is enough to make the rocket vertical, while the table above shows
  // that direction 1 together with type 0 is refused.
  EXPECT_EQ(rocket.type, BoosterType::VerticalBomb);
}

}  // namespace
