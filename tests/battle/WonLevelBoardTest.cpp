// The battle over the real board, both scenes built as the game builds them (with the app's link
// from a won level to the next one): the level-won banner holds the board until it has played, so
// no tap lands and no skill is charged while it shows, and nothing charged is thrown away.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/NextLevelOnWin.h"
#include "app/RegisterGame.h"
#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "battle/display/FullScreenAnim.h"
#include "board/dressing/BlockBoardLock.h"
#include "board/energy/EnergyMgr.h"
#include "board/model/GameUtils.h"
#include "board/model/Level.h"
#include "board/scene/GameScene.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/standins/FakeDevice.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"
#include "support/BattleReset.h"
#include "support/SourceFile.h"

namespace {

using namespace candrel;
constexpr float kFrame = 1.0f / 60.0f;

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

/// The board scene and the battle scene in one engine, past the tutorial, at level 1. Every tap
/// that clears tiles charges a skill (pieces_for_pk 2) and one hero skill fells any enemy.
class GameWorld {
 public:
  GameWorld() : engine_(Settings()) {
    RegisterGame(engine_.components());
    std::string error;
    DataManager& data = DataManager::Instance();
    EXPECT_TRUE(data.LoadCommConfig(testsupport::ReadSourceFile("data/server/commonconfig.json"), error))
        << error;
    CommConfigBean config = data.CommConfig();
    auto pk = std::make_shared<CommPK_Section>(*config.PK_Section);
    pk->pieces_for_pk = 2;
    for (CommRole& hero : pk->heros) hero.attack_blood = {100000};
    config.PK_Section = std::move(pk);
    data.SetCommConfig(std::move(config));
    GameMgr::Instance().SetGuideStep(9);
    data.SetCurrentLevel(1);

    auto game = engine_.resources().LoadPrefab("Scenes/Game");
    auto battle = engine_.resources().LoadPrefab("Scenes/Battle");
    EXPECT_TRUE(game && battle);
    if (!game || !battle) return;
    engine::Node* board = engine_.Instantiate(*game->root)->Find("Board");
    engine_.Instantiate(*battle->root)->AddComponent<NextLevelOnWin>();
    Step(0);
    scene_ = board != nullptr ? board->GetComponent<GameScene>() : nullptr;
    MsgDispatcher::SendMsg(nullptr, MsgNameDefine::MSG_GAME_INIT);
  }
  ~GameWorld() { Reset(); }

  bool ready() const { return scene_ != nullptr && scene_->gameStarted && combat() != nullptr && overlay(); }
  GameScene& scene() { return *scene_; }
  CombatControl* combat() const { return engine_.FindObjectOfType<CombatControl>(); }
  FullScreenAnim* overlay() const { return engine_.FindObjectOfType<FullScreenAnim>(true); }
  engine::Node* mask() const {
    BlockBoardLock* lock = engine_.FindObjectOfType<BlockBoardLock>(true);
    return lock != nullptr ? lock->Mask : nullptr;
  }

  void Step(float dt) {
    device_->nowUnixMillis += static_cast<int64_t>(dt * 1000.0f + 0.5f);
    engine_.Tick(dt);
  }
  void RunFor(double seconds) {
    for (double left = seconds; left > 1e-9; left -= kFrame)
      Step(left < kFrame ? static_cast<float>(left) : kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      Step(kFrame);
    }
    return done();
  }

  /// A cell whose tile has a same-coloured neighbour (a tap there clears a group), or -1.
  int GroupCell() const {
    for (int i = 0; i < static_cast<int>(scene_->tileEntities.size()); ++i) {
      engine::Node* n = scene_->tileEntities[i];
      if (n == nullptr || !GameScene::IsColorBlock(n)) continue;
      std::vector<engine::Node*> group;
      scene_->GetMatches(n, group);
      if (group.size() >= 2) return i;
    }
    return -1;
  }
  /// Presses and releases the pointer on a cell, then lets the board settle for `settle` seconds.
  void Tap(int idx, double settle = 1.0) {
    const engine::Vec2 p = scene_->CellScreenPoint(idx);
    engine_.input().Push({engine::PointerPhase::Down, p, 0});
    engine_.input().Push({engine::PointerPhase::Up, p, 0});
    Step(kFrame);
    RunFor(settle);
  }
  std::vector<engine::Node*> Tiles() const { return scene_->tileEntities; }

 private:
  engine::EngineSettings Settings() {
    Reset();
    RegisterBoardRecords();
    engine::EngineSettings s;
    s.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    s.seed = 3;
    auto device = std::make_unique<engine::FakeDevice>();
    device_ = device.get();
    s.device = std::move(device);
    return s;
  }
  static void Reset() {
    battletest::ResetBattleSingletons();
    EnergyMgr::DestroyInstance();
    GameUtils::mLastClickTime = 0;
  }

  engine::FakeDevice* device_ = nullptr;
  engine::Engine engine_;
  GameScene* scene_ = nullptr;
};

TEST(WonLevelBoard, TheWinBannerHoldsTheBoardUntilItHasPlayedAndNoChargedSkillIsLost) {
  GameWorld w;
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
