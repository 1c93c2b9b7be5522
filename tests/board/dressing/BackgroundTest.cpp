/*
 * Drives the board's background manager with the same messages the game sends and checks which
 * pictures it shows and which index it saves. The first tests use a bare engine with just the
 * background prefab, a list of "picture|frame" pairs and a temporary preferences folder, so a
 * restart is simulated by building a second world on the same folder. The later ones put that
 * prefab on a real board and check the energy target, the lock mask and the cell backgrounds. Both
 * helpers tick once before sending anything, because the components register their message
 * handlers when they start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/dressing/BgManager.h"
#include "board/dressing/BlockBoardLock.h"
#include "board/dressing/BlockBoardTile.h"
#include "board/energy/EnergyMgr.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "framework/resources/ProfileManager.h"
#include "support/BoardWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testsupport::BoardWorld;

// Entries have the form the manager splits at the bar: Pairs(2) gives "bg0|frame0" and
// "bg1|frame1". The number in each name is its index in the list, so a shown sprite tells which
// pair was picked.
std::vector<std::string> Pairs(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("bg" + std::to_string(i) + "|frame" + std::to_string(i));
  return out;
}

/// The board background on its own, in an engine whose saved preferences live in `userData`; the
/// current level is whatever the test says.
class BackgroundWorld {
 public:
  BackgroundWorld(const std::filesystem::path& userData, std::vector<std::string> pairs, int delta)
      : engine_(Settings(userData)) {
    candrel::RegisterEnergyComponents(engine_.components());
    // The components are registered first, because the prefab is built from them. The manager then
    // gets its section by hand, before the first tick and before a message can make it read the
    // list.
    root_ = engine_.Instantiate(*engine_.resources().LoadPrefab("Prefabs/BoardBackground")->root);
    auto pk = std::make_shared<candrel::CommPK_Section>();
    pk->pk_bkgs = std::move(pairs);
    pk->bkg_change_delta = delta;
    manager().pkSection = pk;
    candrel::DataManager::DestroyInstance();  // no level is current until the test says
    engine_.Tick(0);                          // Start: the manager registers its messages
  }

  engine::Engine& engine() { return engine_; }
  candrel::BgManager& manager() { return *root_->GetComponent<candrel::BgManager>(); }
  std::string background() { return manager().Background->sprite; }
  std::string frame() { return manager().BlockBoard->sprite; }
  // The default of 0 means that an index never saved and a saved 0 read the same here.
  int savedIdx() { return candrel::ProfileManager::Instance()->GetInt("BG_IDX", 0); }

  void Init() {
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_BACKGROUND_INIT);
    engine_.Tick(0);  // saved preferences are written at the end of the frame
  }
  // The level has to be set before the message goes out, since the manager decides from the
  // current level while handling it. The tick afterwards lets savedIdx() see the new value.
  void Switch(int level) {
    candrel::DataManager::Instance().SetCurrentLevel(level);
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_BACKGROUND_SWITCH);
    engine_.Tick(0);
  }

 private:
  static engine::EngineSettings Settings(const std::filesystem::path& userData) {
    engine::EngineSettings s;
    s.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    s.userDataDir = userData;
    return s;
  }

  // Members are built in this order and destroyed in reverse, so the process-wide state is reset
  // before the engine exists and this guard outlives the engine.
  testsupport::ProcessReset reset_;
  engine::Engine engine_;
  engine::Node* root_ = nullptr;
};

TEST(BgManagerSwitch, EveryMultipleOfTheDeltaMovesOnePairOnAndTheListWraps) {
  const struct {
    // With 5 pairs and a delta of 3, levels 3, 6, 9 and 12 move the index to 1, 2, 3 and 4. Level
    // 15 would give 5, which wraps to 0. Levels in between keep the pair that is showing.
    int pairs, delta;
    std::vector<int> levels, shown;
  } cases[] = {
      {5,
       3,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0}},
      {5, 0, {1, 3, 6}, {0, 0, 0}},  // no delta: never
      {4, 5, {5, 5, 5}, {1, 2, 3}},  // each start on such a level moves on again
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the index saved by the previous case from becoming the
    // starting point of this one.
    testsupport::TempDir dir;
    BackgroundWorld w(dir.path(), Pairs(c.pairs), c.delta);
    w.Init();
    for (size_t i = 0; i < c.levels.size(); ++i) {
      w.Switch(c.levels[i]);
      const std::string n = std::to_string(c.shown[i]);
      // The list holds bare names, and the manager puts the folder in front of them.
      EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg" + n) << "delta " << c.delta << ", level " << c.levels[i];
      EXPECT_EQ(w.frame(), "Sprites/BlockBoard/frame" + n);
      EXPECT_EQ(w.savedIdx(), c.shown[i]);
    }
  }
}

// Three worlds share one folder, and each block ends before the next begins, so the preferences
// pass from one engine to the next. Levels 6 and 9 are both multiples of 3 and leave index 2
// saved. That is valid for five pairs but past the end of a list of two, which falls back to 0 and
// saves it.
TEST(BgManagerInit, ThePairSurvivesARestartAndAStaleIndexStartsOver) {
  testsupport::TempDir dir;
  {
    BackgroundWorld w(dir.path(), Pairs(5), 3);
    w.Init();
    EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg0") << "nothing saved yet";
    w.Switch(6);
    w.Switch(9);
  }
  {
    BackgroundWorld w(dir.path(), Pairs(5), 3);
    w.Init();
    EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg2");
    EXPECT_EQ(w.frame(), "Sprites/BlockBoard/frame2");
  }
  {
    BackgroundWorld w(dir.path(), Pairs(2), 3);  // the server shortened the list
    w.Init();
    EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg0");
    EXPECT_EQ(w.savedIdx(), 0);
  }
}

// The three entries split into one name, three names and nothing usable. The manager logs the
// entry and keeps the prefab's own pictures, yet its index stays usable: with a delta of 1, the
// switch at level 1 moves from 0 to the good pair at 1.
TEST(BgManagerInit, AnEntryThatIsNotTwoNamesLeavesThePicturesAlone) {
  for (const char* entry : {"single", "a|b|c", ""}) {
    testsupport::TempDir dir;
    BackgroundWorld w(dir.path(), {entry, "bg1|frame1"}, 1);
    // Taken before Init, so these are the sprites the prefab came with.
    const std::string background = w.background(), frame = w.frame();
    testsupport::LogCapture log;
    w.Init();
    EXPECT_EQ(w.background(), background) << entry;
    EXPECT_EQ(w.frame(), frame) << entry;
    EXPECT_TRUE(log.Contains("is not two names")) << entry;
    w.Switch(1);
    EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg1") << "the next pair is fine";
  }
}

TEST(BgManagerSwitch, WithoutALevelTheBackgroundStays) {
  testsupport::TempDir dir;
  // A delta of 1 matches any level number, so if the picture stays, it is the missing level that
  // stopped the switch and not the delta.
  BackgroundWorld w(dir.path(), Pairs(3), 1);
  w.Init();
  testsupport::LogCapture log;
  w.Switch(-1);  // the level has not been loaded
  EXPECT_EQ(w.background(), "Sprites/BlockBoard/bg0");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The pairs the shipped remote configuration names, and the cell background of the board, are
// pictures that exist.
TEST(BgManagerInit, EveryShippedPairAndTheCellBackgroundShowRealPictures) {
  std::string error;
  ASSERT_TRUE(candrel::DataManager::Instance().LoadCommConfig(
      testsupport::ReadSourceFile("data/server/commonconfig.json"), error))
      << error;
  // The list is copied because the constructor of BackgroundWorld destroys the DataManager
  // instance it comes from.
  const std::vector<std::string> pairs = candrel::DataManager::Instance().CommConfig().PK_Section->pk_bkgs;
  ASSERT_FALSE(pairs.empty());
  {
    testsupport::TempDir dir;
    BackgroundWorld w(dir.path(), pairs, 1);
    const auto exists = [&w](const std::string& sprite) {
      return !w.engine().resources().Locate(sprite, {".png"}).empty();
    };
    const auto shows = [](const std::string& sprite, const std::string& name) {
      // The slash makes the whole file name match, so "bg1" does not pass for a sprite that ends
      // in "/xbg1".
      return sprite.size() > name.size() && sprite.ends_with("/" + name);
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
      const size_t bar = pairs[i].find('|');
      ASSERT_NE(bar, std::string::npos) << pairs[i];
      // Setting the index and sending the init message shows any chosen pair directly, without
      // playing through levels.
      w.manager().SetIdx(static_cast<int>(i));
      w.Init();
      EXPECT_TRUE(shows(w.background(), pairs[i].substr(0, bar))) << pairs[i] << ": " << w.background();
      EXPECT_TRUE(shows(w.frame(), pairs[i].substr(bar + 1))) << pairs[i] << ": " << w.frame();
      EXPECT_TRUE(exists(w.background())) << pairs[i] << " shows " << w.background();
      EXPECT_TRUE(exists(w.frame())) << pairs[i] << " shows " << w.frame();
    }
  }
  BoardWorld board(BoardWorld::Tutorial());
  EXPECT_TRUE(!board.engine().resources().Locate(board.scene().backgroundSprite, {".png"}).empty())
      << board.scene().backgroundSprite;
}

/// The real board with its background from the prefab, set up through "MSG_GAME_INIT".
class DressedBoard {
 public:
  // The order matters: the background must hang under the board and be known to the scene, and its
  // components must have started, before MSG_GAME_INIT goes out. Otherwise they would miss the
  // message that sets them up.
  DressedBoard() : world_(Options()) {
    engine::Engine& e = world_.engine();
    if (!e.components().Has("BgManager")) candrel::RegisterEnergyComponents(e.components());
    background_ =
        e.Instantiate(*e.resources().LoadPrefab("Prefabs/BoardBackground")->root, world_.scene().node());
    world_.scene().bgMgr = background_;
    world_.Step(0);
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_INIT);
  }

  BoardWorld& world() { return world_; }
  engine::Node* background() { return background_; }
  engine::Node* mask() { return background_->GetComponentInChildren<candrel::BlockBoardLock>()->Mask; }

 private:
  static BoardWorld::Options Options() {
    BoardWorld::Options o;
    o.guideStep = 8;
    // The board must not initialise itself, because the constructor sends MSG_GAME_INIT once the
    // background is attached.
    o.init = false;
    return o;
  }
  BoardWorld world_;
  engine::Node* background_ = nullptr;
};

TEST(BgManagerEnergy, TheMeterTargetIsTheEnergyNodeScaledLikeTheBoard) {
  DressedBoard b;
  const candrel::GameScene& s = b.world().scene();
  // At a scale of 1 the scaled and unscaled targets would be equal and the checks below would
  // prove nothing.
  ASSERT_GT(std::fabs(s.scaleFactor - 1), 0.01f) << "the camera fit changed the scale";
  const engine::Vec3 marked = b.background()->Find("Energy")->position();
  const engine::Vec3 target = candrel::EnergyMgr::Instance().eVector3;
  EXPECT_NEAR(target.x, marked.x * s.scaleFactor, 1e-5);
  EXPECT_NEAR(target.y, marked.y * s.scaleFactor, 1e-5);
}

// One bool message drives both the mask and IsSkilling, and taps are dropped while the flag is
// set. The same tap on cell 3 is made under the lock and after it, so the differing result comes
// from the lock and not from the board.
TEST(BlockBoardLock, TheLockMasksTheBoardAndHoldsTapsUntilReleased) {
  DressedBoard b;
  BoardWorld& w = b.world();
  candrel::GameMgr& mgr = candrel::GameMgr::Instance();
  EXPECT_FALSE(b.mask()->activeSelf());
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_BLOCKBOARD_LOCK, {true});
  EXPECT_TRUE(b.mask()->activeSelf());
  EXPECT_TRUE(mgr.IsSkilling);
  w.Tap(3);
  EXPECT_NE(w.scene().tileEntities[3], nullptr) << "the pair at cells 3 and 10 stays";

  {
    testsupport::LogCapture log;
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_BLOCKBOARD_LOCK, {1});
    // Taking 1 as true would leave the flag set as well, so the log entry is what shows that the
    // message was turned down.
    EXPECT_TRUE(mgr.IsSkilling) << "not a bool: ignored";
    EXPECT_TRUE(log.Contains(candrel::MsgNameDefine::MSG_BLOCKBOARD_LOCK));
  }

  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_BLOCKBOARD_LOCK, {false});
  EXPECT_FALSE(b.mask()->activeSelf());
  EXPECT_FALSE(mgr.IsSkilling);
  w.RunFor(0.5);
  w.Tap(3);
  EXPECT_EQ(w.scene().tileEntities[3], nullptr);
}

TEST(BlockBoardTile, EveryCellBackgroundKnowsItsCell) {
  DressedBoard b;
  candrel::GameScene& s = b.world().scene();
  s.CreateBackgroundTiles();
  const engine::Node* holder = s.node()->Find("BackgroundPool");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->childCount(), s.tilePositions.size()) << "the tutorial board has no holes";
  for (size_t i = 0; i < holder->childCount(); ++i) {
    const engine::Node* cell = holder->GetChild(i);
    const auto* tile = cell->GetComponent<candrel::BlockBoardTile>();
    ASSERT_NE(tile, nullptr);
    // The index is used on tilePositions just below, so a negative one has to end the test here.
    ASSERT_GE(tile->TileIndex, 0);
    EXPECT_NEAR(cell->position().x, s.tilePositions[tile->TileIndex].x, 1e-5);
    EXPECT_NEAR(cell->position().y, s.tilePositions[tile->TileIndex].y, 1e-5);
    // Without holes, cells are created in index order, so child i belongs to cell i. A board with
    // holes would break this equality, though each index would still have to match its position.
    EXPECT_EQ(tile->TileIndex, static_cast<int>(i));
  }
}

}  // namespace
