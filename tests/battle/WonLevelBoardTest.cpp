// The battle over the real board, both scenes built as the game builds them (a won level goes on to
// the next one through the test-side link WinLoadsNextLevel): the level-won banner holds the board until it
// has played, so no tap lands and no skill is charged while it shows, and nothing charged is thrown away.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "battle/display/FullScreenAnim.h"
#include "board/dressing/BlockBoardLock.h"
#include "board/scene/GameScene.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"
#include "support/GameWorld.h"

namespace {

using namespace candrel;

/// Counts the messages the test watches.
class Watch : public engine::Object, public MsgAutoCancel {
 public:
  Watch() {
    MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ADD_SKILL_TO_STACK,
                               [this](const ParamList&) { ++charged; });
    MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_WIN, [this](const ParamList&) { ++wins; });
  }
  int charged = 0;
  int wins = 0;
};

/// The whole game, where every tap that clears tiles charges a skill (pieces_for_pk 2) and one
/// hero skill fells any enemy.
class WonLevelWorld : public testsupport::GameWorld {
 public:
  WonLevelWorld()
      : GameWorld(Options{.seed = 3, .configure = [](CommPK_Section& pk) {
                            pk.pieces_for_pk = 2;
                            for (CommRole& hero : pk.heros) hero.attack_blood = {100000};
                          }}) {}

  bool ready() { return GameWorld::ready() && overlay() != nullptr; }
  FullScreenAnim* overlay() { return engine().FindObjectOfType<FullScreenAnim>(true); }
  engine::Node* mask() {
    BlockBoardLock* lock = engine().FindObjectOfType<BlockBoardLock>(true);
    return lock != nullptr ? lock->Mask : nullptr;
  }

  /// A cell whose tile has a same-coloured neighbour (a tap there clears a group), or -1.
  int GroupCell() {
    for (int i = 0; i < static_cast<int>(scene().tileEntities.size()); ++i) {
      engine::Node* n = scene().tileEntities[i];
      if (n == nullptr || !GameScene::IsColorBlock(n)) continue;
      std::vector<engine::Node*> group;
      scene().GetMatches(n, group);
      if (group.size() >= 2) return i;
    }
    return -1;
  }
  /// Presses and releases the pointer on a cell, then lets the board settle for `settle` seconds.
  void Tap(int idx, double settle = 1.0) {
    GameWorld::Tap(idx);
    RunFor(settle);
  }
  std::vector<engine::Node*> Tiles() { return scene().tileEntities; }
};

TEST(WonLevelBoard, TheWinBannerHoldsTheBoardUntilItHasPlayedAndNoChargedSkillIsLost) {
  WonLevelWorld w;
  ASSERT_TRUE(w.ready());
  Watch watch;
  CombatControl* combat = w.combat();
  Player* firstEnemy = combat->Enemy();
  ASSERT_NE(firstEnemy, nullptr);

  // A tap charges a skill; the hero casts it and fells the enemy; hero and judge cheer; the banner.
  ASSERT_GE(w.GroupCell(), 0);
  w.Tap(w.GroupCell(), 0);
  ASSERT_TRUE(w.RunUntil([&] { return watch.charged == 1; }, 3));
  ASSERT_TRUE(w.RunUntil([&] { return w.overlay()->State() == FullScreenState::Win; }, 20));
  EXPECT_EQ(DataManager::Instance().CurrentLevel(), 2) << "the level is won";
  EXPECT_EQ(watch.wins, 0) << "the banner is playing";

  // While the banner plays, taps do nothing: no tile moves and no skill is charged.
  for (int tap = 0; tap < 3 && w.overlay()->State() == FullScreenState::Win; ++tap) {
    SCOPED_TRACE(tap);
    EXPECT_TRUE(GameMgr::Instance().IsSkilling) << "the board is held";
    ASSERT_NE(w.mask(), nullptr);
    EXPECT_TRUE(w.mask()->activeSelf()) << "the board's mask covers it";
    const std::vector<engine::Node*> before = w.Tiles();
    const int cell = w.GroupCell();
    ASSERT_GE(cell, 0);
    w.Tap(cell, 0.3);
    EXPECT_EQ(w.Tiles(), before) << "a tap during the banner clears nothing";
  }

  // The banner ends: the win goes out, the next level comes (with its own start banner), and then
  // the board takes taps again.
  ASSERT_TRUE(w.RunUntil([&] { return watch.wins == 1; }, 5));
  EXPECT_NE(combat->Enemy(), firstEnemy) << "the next enemy";
  ASSERT_TRUE(w.RunUntil([&] { return !GameMgr::Instance().IsSkilling; }, 5));
  EXPECT_FALSE(w.mask()->activeSelf());
  EXPECT_EQ(watch.charged, 1) << "nothing was charged while the banner played";
  const std::vector<engine::Node*> before = w.Tiles();
  w.Tap(w.GroupCell(), 0);
  EXPECT_NE(w.Tiles(), before) << "a tap after the banner clears tiles";
  ASSERT_TRUE(w.RunUntil([&] { return watch.charged == 2; }, 3));

  // Every charged skill is cast: the one before the win felled the first enemy, the one after it
  // reaches the second enemy instead of being cleared with the stack.
  EXPECT_TRUE(w.RunUntil([&] { return combat->Enemy()->CurHp() <= 0; }, 20))
      << "the skill charged after the banner is cast on the new enemy";
}

}  // namespace
