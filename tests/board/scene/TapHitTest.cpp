// A tap reaches the tile the full point ray finds under it, whatever the board looks like: tiles at
// rest, points on the edges and corners between cells, off the grid, a cell emptied while a tile still
// lies over it, a tile out of place as in a fall, real falls, and a booster. The scene maps the point
// to its cell first; these cases pin that shortcut to the ray. Taps go through the real input path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/tiles/ObjectPool.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/Physics2D.h"
#include "support/BoardWorld.h"

namespace {

using engine::Vec2;
using testsupport::BoardWorld;

constexpr int kCells = 49;

// Cells are numbered row by row, seven to a row. Neighbours in a row or column give the middle of
// their shared edge; diagonal cells such as 16 and 24 give the corner they share with 17 and 23.
Vec2 Between(BoardWorld& w, int a, int b) {
  const Vec2 p = w.scene().tilePositions[a], q = w.scene().tilePositions[b];
  return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}

// The one vector is handed to every root in turn, so the result gathers the colliders of all the
// trees.
std::vector<engine::BoxCollider2D*> AllColliders(engine::Engine& e) {
  std::vector<engine::BoxCollider2D*> all;
  for (size_t i = 0; i < e.rootCount(); ++i) e.GetRoot(i)->GetComponentsInChildren(all);
  return all;
}

// Taps the screen point over `world` and checks that the tile the full ray finds there beforehand, and
// only a tile, was reached: it was told it has no match, or it left the grid or the board.
void ExpectTapReachesRayTile(BoardWorld& w, Vec2 world, const std::string& what) {
  SCOPED_TRACE(what);
  candrel::GameScene& s = w.scene();
  // The limit is refilled before each tap, so that a test with over a hundred taps can't run out.
  s.currentLimit = 1000;
  s.accTime = 0;
  engine::Camera* camera = s.mainCamera;
  const Vec2 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
  // The ray starts from the screen point mapped back to the world, not from `world` itself. On an
  // edge a tiny rounding difference can decide between two tiles, so the ray must use the point
  // that the tap will give.
  const engine::Vec3 seen = camera->ScreenToWorldPoint(screen);
  const engine::RaycastHit2D ray = engine::Physics2D::Raycast({seen.x, seen.y});
  // A hit on something that isn't tagged as a block counts as no tile, just like a miss.
  const engine::Node* expected = ray && ray.node()->CompareTag("Block") ? ray.node() : nullptr;

  // The nodes are noted before the tap, because a tile that it removes may no longer be found
  // among the roots afterwards.
  std::set<const engine::Node*> told, before;
  for (engine::BoxCollider2D* c : AllColliders(w.engine())) {
    before.insert(c->node());
    if (auto* animator = c->node()->GetComponent<engine::Animator>()) {
      const engine::Node* n = c->node();
      animator->SetListener([&told, n](std::string_view trigger) {
        if (trigger == engine::AnimatorTriggers::kNoMatches) told.insert(n);
      });
    }
  }
  // A copy, since the tap may change the scene's own list.
  const std::vector<engine::Node*> grid = s.tileEntities;
  // Down and up go in at the same point and are handled in a single step, so the tiles have hardly
  // moved between the ray and the tap.
  w.engine().input().Push({engine::PointerPhase::Down, screen, 0});
  w.engine().input().Push({engine::PointerPhase::Up, screen, 0});
  w.Step(1.0f / 60.0f);

  std::set<const engine::Node*> reached = told;
  // Missing from the grid counts only for a tile that was in it before. Otherwise the tile whose
  // cell was emptied in advance would seem reached by any tap.
  for (const engine::Node* n : before)
    if (!n->activeInHierarchy() || (s.IndexOf(n) < 0 && std::find(grid.begin(), grid.end(), n) != grid.end()))
      reached.insert(n);
  // The listeners hold a reference to the local `told`, so they must not outlive this call.
  for (engine::BoxCollider2D* c : AllColliders(w.engine()))
    if (auto* animator = c->node()->GetComponent<engine::Animator>()) animator->SetListener(nullptr);
  if (expected == nullptr) {
    EXPECT_TRUE(reached.empty()) << reached.size() << " tiles reached where the ray finds none";
  } else {
    EXPECT_TRUE(reached.count(expected) == 1) << "the ray's tile was not reached";
    // If all the reached tiles were told they have no match, there must be exactly one. A tap that
    // removes a group reaches several tiles, so there only the ray's tile is required.
    if (told.size() == reached.size()) {
      EXPECT_EQ(told.size(), 1u) << "another tile was told too";
    }
  }
  w.RunFor(0.5);  // past the fast-tap guard
}

// `arrange` may be null for a board at rest. `point` is called after it, so it sees the arranged
// scene.
struct Case {
  const char* what;
  std::function<void(BoardWorld&)> arrange;
  std::function<Vec2(BoardWorld&)> point;
};

// Cell 10 is row 1, column 3; 11 is to its right and 17 below it. Cell 24 is the middle of the
// board.
const Case kCases[] = {
    {"a cell's centre", nullptr, [](BoardWorld& w) { return w.scene().tilePositions[24]; }},
    {"the top left cell", nullptr, [](BoardWorld& w) { return w.scene().tilePositions[0]; }},
    {"the bottom right cell", nullptr, [](BoardWorld& w) { return w.scene().tilePositions[48]; }},
    {"the edge between two cells of a row", nullptr, [](BoardWorld& w) { return Between(w, 10, 11); }},
    {"the edge between two cells of a column", nullptr, [](BoardWorld& w) { return Between(w, 10, 17); }},
    {"a corner of four cells", nullptr, [](BoardWorld& w) { return Between(w, 16, 24); }},
    {"just inside a cell's edge", nullptr,
     [](BoardWorld& w) {
       // A thousandth of a unit to the left of the shared edge, which is still on cell 30's side.
       const Vec2 e = Between(w, 30, 31);
       return Vec2{e.x - 0.001f, e.y};
     }},
    {"off the grid", nullptr,
     [](BoardWorld& w) {
       // Cell 21 is the first of its row, so three widths to its left lie outside the grid.
       const Vec2 p = w.scene().tilePositions[21];
       return Vec2{p.x - 3 * w.scene().blockWidth, p.y};
     }},
    {"an empty cell with a tile still lying over it",
     [](BoardWorld& w) { w.scene().tileEntities[17] = nullptr; },
     [](BoardWorld& w) { return w.scene().tilePositions[17]; }},
    {"a tile between two cells, as in a fall, seen from the cell it left",
     [](BoardWorld& w) {
       engine::Node* t = w.scene().tileEntities[10];
       const Vec2 mid = Between(w, 10, 17);
       // The tile is moved a little past halfway to cell 17, while the grid still lists it at 10.
       // The cell under a point and the tile under it can therefore differ.
       t->SetPosition({mid.x, mid.y - 0.1f, 0});
     },
     [](BoardWorld& w) { return w.scene().tilePositions[10]; }},
    {"a tile between two cells, as in a fall, seen from the cell it nears",
     [](BoardWorld& w) {
       engine::Node* t = w.scene().tileEntities[10];
       const Vec2 mid = Between(w, 10, 17);
       t->SetPosition({mid.x, mid.y - 0.1f, 0});
     },
     [](BoardWorld& w) {
       const Vec2 p = w.scene().tilePositions[17];
       // A fifth of a cell above the centre of 17, on the side from which the displaced tile hangs
       // into it.
       return Vec2{p.x, p.y + 0.2f * w.scene().blockHeight};
     }},
    {"a tile pushed across into the next column",
     [](BoardWorld& w) {
       engine::Node* t = w.scene().tileEntities[30];
       const Vec2 p = Between(w, 30, 31);
       // The tile's centre ends 0.2 beyond the edge, in the column of tile 31, which stays in
       // place. The tap has to pick the same one of the two as the ray does.
       t->SetPosition({p.x + 0.2f, p.y, 0});
     },
     [](BoardWorld& w) { return w.scene().tilePositions[31]; }},
    {"a real fall, tapped at the cells it passes",
     [](BoardWorld& w) {
       // A slow fall, meant to leave tiles on their way when the second tap comes half a second
       // after the first.
       w.scene().blockFallSpeed = 2.0f;
       // On the stuck board this makes cells 3 and 10 a pair and nothing more: the other
       // neighbours of both have different colours.
       w.scene().tileEntities[10]->GetComponent<candrel::Block>()->type =
           w.scene().tileEntities[3]->GetComponent<candrel::Block>()->type;
       ExpectTapReachesRayTile(w, w.scene().tilePositions[3], "the move that starts the fall");
     },
     [](BoardWorld& w) { return w.scene().tilePositions[3]; }},
    {"a booster",
     [](BoardWorld& w) {
       candrel::GameScene& s = w.scene();
       // The cell is cleared before the booster is put into it; the tap then falls on the edge
       // towards cell 25.
       s.DestroyTileEntity(s.tileEntities[24], 24, false, false);
       s.CreateBooster(s.GetBoosterPool(static_cast<int>(candrel::BoosterType::Dynamite))->GetObject(), 24);
     },
     [](BoardWorld& w) { return Between(w, 24, 25); }},
};

class TapHit : public testing::TestWithParam<Case> {};

TEST_P(TapHit, ReachesTheTileTheRayFinds) {
  BoardWorld w;
  ASSERT_TRUE(w.ready());
  w.RunFor(2.0);
  // On a stuck board a tap on a plain tile finds no match, so the tile answers with the trigger
  // that the check listens for and the grid stays full. The case's own changes come after this, or
  // the recolouring would undo them.
  testsupport::MakeStuck(w.scene());
  if (GetParam().arrange) GetParam().arrange(w);
  ExpectTapReachesRayTile(w, GetParam().point(w), GetParam().what);
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique.
// "a cell's centre" becomes "acellscentre".
INSTANTIATE_TEST_SUITE_P(Cases, TapHit, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.what; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
});

TEST(TapHitGrid, EveryCellAndEveryEdgeReachesTheRayTile) {
  BoardWorld w;
  ASSERT_TRUE(w.ready());
  w.RunFor(2.0);
  for (int i = 0; i < kCells; ++i) {
    // Recoloured before every tap, so that each one starts from a board without matches.
    testsupport::MakeStuck(w.scene());
    ExpectTapReachesRayTile(w, w.scene().tilePositions[i], "cell " + std::to_string(i));
    // The last column has no right neighbour and the last row, from cell 42 on, none below: 49
    // centres and 42 edges each way make 133 taps.
    if (i % 7 < 6) {
      testsupport::MakeStuck(w.scene());
      ExpectTapReachesRayTile(w, Between(w, i, i + 1), "right edge of cell " + std::to_string(i));
    }
    if (i < 42) {
      testsupport::MakeStuck(w.scene());
      ExpectTapReachesRayTile(w, Between(w, i, i + 7), "bottom edge of cell " + std::to_string(i));
    }
  }
}

TEST(TapHitGrid, TapsDuringFallsReachTheRayTile) {
  BoardWorld w;
  ASSERT_TRUE(w.ready());
  w.RunFor(2.0);
  w.scene().blockFallSpeed = 1.5f;
  for (int move = 0; move < 6; ++move) {
    // A plain pair in a column, then taps while the column refills.
    testsupport::MakeStuck(w.scene());
    // The pair is always in the top two rows: move 2 takes cells 2 and 9. The tiles around them
    // keep other colours, so only these two go.
    const int top = move % 7, below = top + 7;
    w.scene().tileEntities[below]->GetComponent<candrel::Block>()->type =
        w.scene().tileEntities[top]->GetComponent<candrel::Block>()->type;
    ExpectTapReachesRayTile(w, w.scene().tilePositions[below], "the pair");
    // The taps are at 0, 0.3 and 0.6 above the top cell's centre, half a second apart, so they
    // meet the column at different stages.
    for (int k = 0; k < 3; ++k) {
      const Vec2 p = w.scene().tilePositions[top];
      ExpectTapReachesRayTile(w, {p.x, p.y + 0.3f * static_cast<float>(k)}, "over the falling column");
    }
  }
}

}  // namespace
