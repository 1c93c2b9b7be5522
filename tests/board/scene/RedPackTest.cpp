// Red packets and adverts on the board: the tap counters and their thresholds, the dropped red packet
// tile and where it lands, tapping a red packet tile and taking its packet, the clearing red packet,
// the board's interstitial, and the locks. Each test sets its own board settings.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/boosters/RedBagBooster.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "economy/Config.h"
#include "economy/GameSettings.h"
#include "engine/core/Random.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAudio.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardLocation.h"
#include "support/BoardWorld.h"
#include "support/LogCapture.h"

namespace {

using candrel::BoosterType;
using candrel::DialogMgr;
using candrel::DialogName;
using candrel::GameMgr;
using candrel::GameScene;
using candrel::RewardLocation;
using engine::Decimal;

/// Stands in for the red packet dialog when the game registers none: it only keeps its arguments.
class RedDialogStandIn : public candrel::DialogBase {
 public:
  std::string_view TypeName() const override { return candrel::NameOf(DialogName::DialogRed); }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<RedDialogStandIn>(*this);
  }
  engine::ComponentClass* ExactComponentClass() override { return nullptr; }
  uint8_t FrameHooks() const override { return 0; }

 protected:
  void OnInitFront() override {
    DialogBase::OnInitFront();
    SetType(DialogName::DialogRed);
  }
};

/// The board with scripted draws, its own board settings (no booster is ever earned, no clearing
/// packet or interstitial unless a test asks), adverts switched off so that an interstitial closes
/// at once and is seen in analytics, and the deployment settings for the refusal tip.
struct RedPackBoard {
  explicit RedPackBoard(testsupport::BoardWorld::Options options = {}) : w(options) {
    auto scripted = std::make_unique<engine::ScriptedRandom>(7);
    random = scripted.get();
    w.engine().SetRandom(std::move(scripted));
    blast = std::make_shared<candrel::CommBlast_Section>(*GameMgr::Instance().BlastSection());
    blast->piece_change_times = 10;
    blast->limit_change_pieces = 2;
    blast->change_redpack_ratio = 100;
    blast->blast_redpack.clear();
    blast->blast_inter.clear();
    GameMgr::Instance().blastSection = blast;
    for (auto& [kind, needed] : scene().gameConfig.boosterNeededMatches) needed = 100;
    if (!w.engine().components().Has("DialogRed"))
      w.engine().components().Register("DialogRed", [] { return std::make_unique<RedDialogStandIn>(); });
    w.engine().CreateNode("Ads")->AddComponent<candrel::AdManager>()->SetIsShowAd(false);
    testsupport::UseShippedSettings();
    candrel::Config::Instance().isGiveRed = true;
    candrel::LogicTips::Clear();
  }

  GameScene& scene() { return w.scene(); }
  engine::Node* at(int idx) { return scene().tileEntities[idx]; }

  /// Makes a pair of plain tiles somewhere on the board and taps it, then lets the move's whole
  /// sequence run (its red packet check comes 0.8 s after the tap). `dropCell`, when set, is the
  /// cell the check draws for a dropped packet.
  void TapAGroup(int dropCell = -1) {
    int first = -1;
    for (int i = 0; i < 48 && first < 0; ++i)
      if (i % 7 != 6 && GameScene::IsColorBlock(at(i)) && GameScene::IsColorBlock(at(i + 1))) first = i;
    ASSERT_GE(first, 0) << "no two plain tiles side by side";
    testsupport::MakeStuck(scene());
    at(first + 1)->GetComponent<candrel::Block>()->type = at(first)->GetComponent<candrel::Block>()->type;
    w.Tap(first);
    w.RunFor(0.5);  // past gravity and its refill draws
    if (dropCell >= 0) random->QueueInt(dropCell);
    w.RunFor(0.5);
  }
  /// Puts a red packet tile in `idx` as a landed drop would.
  void PutRedBag(int idx) {
    scene().DestroyTileEntity(at(idx), idx, false, false);
    scene().CreateBooster(scene().GetBoosterPool(static_cast<int>(BoosterType::RedBagBooster))->GetObject(),
                          idx);
    ++scene().blockRedPackValue;
  }
  std::vector<int> RedBagCells() {
    std::vector<int> cells;
    for (int i = 0; i < 49; ++i)
      if (GameScene::IsRedBag(at(i))) cells.push_back(i);
    return cells;
  }
  /// Every cell holds a tile, no tile is in two cells, and no tile is out of its pool without a cell.
  void ExpectSoundGrid() {
    std::set<engine::Node*> seen;
    for (int i = 0; i < 49; ++i) {
      ASSERT_NE(at(i), nullptr) << "cell " << i;
      EXPECT_TRUE(seen.insert(at(i)).second) << "cell " << i << " repeats a tile";
    }
    size_t out = 0;
    const candrel::GamePools& pools = *scene().gamePools;
    std::vector<candrel::ObjectPool*> tilePools = pools.blockPools;
    for (int t = 0; t <= static_cast<int>(BoosterType::RedBagBooster); ++t)
      tilePools.push_back(scene().GetBoosterPool(t));
    for (const candrel::ObjectPool* pool : tilePools) out += pool->instanceCount() - pool->idleCount();
    EXPECT_EQ(out, 49u) << "tiles out of their pools";
  }
  std::any DialogRedKind() {
    candrel::DialogBase* dialog = DialogMgr::Instance().Get(DialogName::DialogRed);
    return dialog != nullptr && !dialog->dialogArgs.empty() ? dialog->dialogArgs.front() : std::any();
  }
  bool DialogRedOpenWith(RewardLocation kind) {
    const std::any arg = DialogRedKind();
    return DialogMgr::Instance().IsShowDialog(DialogName::DialogRed) &&
           arg.type() == typeid(RewardLocation) && std::any_cast<RewardLocation>(arg) == kind;
  }
  int Interstitials() {
    int count = 0;
    for (const auto& e : static_cast<engine::RecordingAnalytics&>(w.engine().analytics()).events.entries())
      if (e.name == "ad_inter_pic" && e.properties == R"({"ad_location":"消除"})") ++count;
    return count;
  }
  int LandSounds() {
    int count = 0;
    for (const auto& p : static_cast<engine::RecordingAudio&>(w.engine().audio()).plays.entries())
      if (p.clip == candrel::RedBagBooster::kLandSound) ++count;
    return count;
  }

  testsupport::BoardWorld w;
  engine::ScriptedRandom* random = nullptr;
  std::shared_ptr<candrel::CommBlast_Section> blast;
};

TEST(RedPackDrop, EveryTenthTapDropsAPacketAtMostTwoStayAndTakingOneAllowsTheNext) {
  RedPackBoard b;
  GameScene& s = b.scene();
  for (int tap = 1; tap <= 9; ++tap) b.TapAGroup();
  EXPECT_EQ(s.blockRedPackLimit, 9);
  EXPECT_TRUE(b.RedBagCells().empty());

  b.TapAGroup(44);  // the 10th: the check draws cell 44
  EXPECT_EQ(s.blockRedPackLimit, 0) << "restarted at the drop";
  EXPECT_EQ(s.blockRedPackValue, 1) << "counted at once";
  EXPECT_TRUE(b.RedBagCells().empty()) << "the spark is still in flight";
  b.w.RunFor(1.0);
  EXPECT_EQ(b.RedBagCells(), std::vector<int>{44});
  EXPECT_EQ(b.LandSounds(), 1);

  for (int tap = 1; tap <= 10; ++tap) b.TapAGroup(tap == 10 ? 2 : -1);
  b.w.RunFor(1.0);
  EXPECT_EQ(b.RedBagCells(), (std::vector<int>{2, 44}));
  EXPECT_EQ(s.blockRedPackValue, 2);

  for (int tap = 1; tap <= 12; ++tap) b.TapAGroup();
  b.w.RunFor(1.0);
  EXPECT_EQ(b.RedBagCells().size(), 2u) << "two on the board at most";
  EXPECT_EQ(s.blockRedPackLimit, 12) << "the count goes on while the board is full";

  GameMgr::Instance().RedBagIdx = 44;
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_MATCH_RED_BAG);
  EXPECT_EQ(s.blockRedPackValue, 1);
  b.w.RunFor(0.5);
  b.random->QueueInt(30);
  b.w.RunFor(0.4);  // that removal's own check already drops the next one
  EXPECT_EQ(s.blockRedPackValue, 2);
  EXPECT_EQ(s.blockRedPackLimit, 0);
  b.w.RunFor(1.0);
  EXPECT_EQ(b.RedBagCells(), (std::vector<int>{9, 30})) << "the packet in 2 fell into the column's gap";
  b.ExpectSoundGrid();
}

TEST(RedPackDrop, ALoneTapRaisesNoCounter) {
  RedPackBoard b;
  testsupport::MakeStuck(b.scene());
  b.w.Tap(24);
  b.w.RunFor(1.0);
  const GameScene& s = b.scene();
  EXPECT_EQ(s.blockRedPackLimit + s.blastRedPackLimit + s.blastInterLimit, 0);
  EXPECT_EQ(GameMgr::Instance().BlockClickCount, 0);
}

TEST(RedPackDrop, ThePacketReplacesWhateverItLandsOnWithoutSettingItOff) {
  struct Case {
    const char* what;
    BoosterType booster;  // RedBagBooster: an earlier packet; BoxBooster: a plain tile
  };
  for (const Case c :
       {Case{"a plain tile", BoosterType::BoxBooster}, Case{"a rocket", BoosterType::HorizontalBomb},
        Case{"a bomb", BoosterType::Dynamite}, Case{"an earlier packet", BoosterType::RedBagBooster}}) {
    SCOPED_TRACE(c.what);
    RedPackBoard b;
    GameScene& s = b.scene();
    constexpr int kCell = 24;
    if (c.booster == BoosterType::RedBagBooster) {
      b.PutRedBag(kCell);
    } else if (c.booster != BoosterType::BoxBooster) {
      s.DestroyTileEntity(b.at(kCell), kCell, false, false);
      s.CreateBooster(s.GetBoosterPool(static_cast<int>(c.booster))->GetObject(), kCell);
    }
    engine::Node* before = b.at(kCell);
    std::vector<engine::Node*> row;  // row 3, which the tapped pair in row 0 leaves alone
    for (int i = 21; i < 28; ++i) row.push_back(b.at(i));
    s.blockRedPackLimit = 9;
    b.TapAGroup(kCell);
    b.w.RunFor(1.0);
    ASSERT_TRUE(GameScene::IsRedBag(b.at(kCell)));
    EXPECT_NE(b.at(kCell), before);
    EXPECT_FALSE(before->activeSelf()) << "back in its pool";
    for (int i = 21; i < 28; ++i)
      if (i != kCell) {
        EXPECT_EQ(b.at(i), row[i - 21]) << "cell " << i << ": nothing went off";
      }
    EXPECT_FALSE(GameMgr::Instance().IsBombAnim) << "nothing went off";
    EXPECT_EQ(s.blockRedPackValue, static_cast<int>(b.RedBagCells().size()));
    b.ExpectSoundGrid();
  }
}

TEST(RedPackDrop, APacketLandingOnACellAMoveHasJustEmptiedFallsWithTheColumn) {
  RedPackBoard b;
  GameScene& s = b.scene();
  s.blockRedPackLimit = 9;
  b.TapAGroup(3);  // the spark for cell 3 (top row) lands 1 s after this move's check
  testsupport::MakeStuck(s);
  // A group down column 3, rows 0–2, cleared 0.85 s after the check: cell 3 is empty when it lands.
  // Colour 0 touches none of them in the stuck pattern.
  for (int cell : {3, 10, 17}) b.at(cell)->GetComponent<candrel::Block>()->type = candrel::BlockType::Block1;
  b.w.RunFor(0.68);
  b.w.Tap(10);
  EXPECT_EQ(b.at(3), nullptr);
  b.w.RunFor(0.15);
  ASSERT_TRUE(GameScene::IsRedBag(b.at(3))) << "put in the empty cell";
  b.w.RunFor(1.0);
  EXPECT_EQ(b.RedBagCells(), std::vector<int>{17}) << "gravity took it to the bottom of the cleared run";
  EXPECT_EQ(s.blockRedPackValue, 1);
  b.ExpectSoundGrid();
}

TEST(RedPackDrop, APacketDueWhileABlastRunsLandsAfterItsGravity) {
  RedPackBoard b;
  GameScene& s = b.scene();
  s.blockRedPackLimit = 9;
  b.TapAGroup(24);
  // Two rockets side by side; the partner in 24, the drop's cell, is on its way into the tapped one
  // when the spark lands. Taking it then would stop the merge and leave the board held for good.
  for (int cell : {23, 24}) {
    s.DestroyTileEntity(b.at(cell), cell, false, false);
    s.CreateBooster(s.GetBoosterPool(static_cast<int>(BoosterType::HorizontalBomb))->GetObject(), cell);
  }
  b.w.RunFor(0.67);
  b.w.Tap(23);
  b.w.RunFor(0.2);
  EXPECT_TRUE(GameMgr::Instance().IsBombAnim);
  EXPECT_TRUE(b.RedBagCells().empty()) << "waits while the blast runs";
  b.w.RunFor(0.6);
  EXPECT_FALSE(GameMgr::Instance().IsBombAnim) << "the blast finished";
  EXPECT_EQ(b.RedBagCells(), std::vector<int>{24}) << "then the packet took its cell";
  EXPECT_EQ(s.blockRedPackValue, 1);
  b.w.RunFor(1.0);
  b.ExpectSoundGrid();
}

TEST(RedPackDrop, ABoardLaidAnewForgetsItsPacketsAndTheDropsInFlight) {
  RedPackBoard b;
  GameScene& s = b.scene();
  b.PutRedBag(40);
  s.blockRedPackLimit = 9;
  b.TapAGroup(10);
  s.blockRedPackLimit = 4;
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_RESTART);
  b.w.RunFor(1.5);
  EXPECT_TRUE(b.RedBagCells().empty());
  EXPECT_EQ(s.blockRedPackValue, 0);
  EXPECT_EQ(s.blockRedPackLimit, 4) << "the tap counts carry over";
}

TEST(RedPackTile, TappingItRollsTheRatioForTheDialogAndTheTileStaysUntilItsPacketIsTaken) {
  const struct {
    const char* ratio;
    int draw;
    bool opens;
  } cases[] = {{"100", 99, true}, {"35.50", 35, true}, {"35.50", 36, false}, {"0", 0, true}, {"0", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ratio) + " / " + std::to_string(c.draw));
    RedPackBoard b;
    GameScene& s = b.scene();
    b.blast->change_redpack_ratio = *Decimal::Parse(c.ratio);
    b.PutRedBag(24);
    engine::Node* packet = b.at(24);
    b.random->QueueInt(c.draw);
    b.w.Tap(24);
    EXPECT_EQ(GameMgr::Instance().RedBagIdx, 24);
    EXPECT_EQ(s.blockRedPackLimit, 1) << "a tapped packet is a successful tap";
    EXPECT_EQ(GameMgr::Instance().BlockClickCount, 1);
    EXPECT_EQ(b.DialogRedOpenWith(RewardLocation::棋子奖励), c.opens);
    b.w.RunFor(1.1);
    EXPECT_FALSE(GameMgr::Instance().IsBombAnim) << "the move completed";
    EXPECT_EQ(b.at(24), packet) << "the tile stays until its packet is taken";
    EXPECT_EQ(s.gameState.score, 0);
    if (!c.opens) continue;

    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_MATCH_RED_BAG);
    EXPECT_EQ(b.at(24), nullptr);
    EXPECT_EQ(GameMgr::Instance().RedBagIdx, -1);
    EXPECT_EQ(s.blockRedPackValue, 0);
    b.w.RunFor(0.25);
    ASSERT_NE(b.at(24), nullptr) << "gravity filled the cell";
    EXPECT_FALSE(GameScene::IsRedBag(b.at(24)));
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_MATCH_RED_BAG);
    EXPECT_NE(b.at(24), nullptr) << "a second message finds no packet to take";
    EXPECT_EQ(s.blockRedPackValue, 0) << "and the count stays at 0";
    b.w.RunFor(1.0);
    b.ExpectSoundGrid();
  }
}

TEST(RedPackTile, TakingAPacketWhoseCellNoLongerHoldsOneRemovesNothing) {
  RedPackBoard b;
  GameScene& s = b.scene();
  b.PutRedBag(40);
  engine::Node* plain = b.at(5);
  GameMgr::Instance().RedBagIdx = 5;  // recorded, then the packet went
  testsupport::LogCapture log;
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_MATCH_RED_BAG);
  EXPECT_EQ(b.at(5), plain);
  EXPECT_EQ(s.blockRedPackValue, 1);
  EXPECT_EQ(GameMgr::Instance().RedBagIdx, -1);
  EXPECT_TRUE(log.Contains("no longer in cell 5"));
}

TEST(RedPackTile, AFlaggedPlayerGetsTheTipAndNoDialogAndTheMoveCompletes) {
  RedPackBoard b;
  candrel::Config::Instance().isGiveRed = false;
  b.PutRedBag(24);
  b.w.Tap(24);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
  ASSERT_EQ(candrel::LogicTips::Shown().size(), 1u);
  EXPECT_EQ(candrel::LogicTips::Shown()[0].content, candrel::Config::Instance().DOG_USER_TIP());
  b.w.RunFor(1.1);
  EXPECT_FALSE(GameMgr::Instance().IsBombAnim);
  EXPECT_TRUE(GameScene::IsRedBag(b.at(24)));
}

TEST(RedPackTile, APacketInABlastIsResolvedAndStaysAndTakingItRemovesThatOne) {
  RedPackBoard b;
  GameScene& s = b.scene();
  b.PutRedBag(27);
  s.DestroyTileEntity(b.at(21), 21, false, false);
  s.CreateBooster(s.GetBoosterPool(static_cast<int>(BoosterType::HorizontalBomb))->GetObject(), 21);
  b.w.Tap(21);  // row 3 goes, the packet at its end stays
  EXPECT_EQ(GameMgr::Instance().RedBagIdx, 27);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed)) << "only a tapped packet offers it";
  b.w.RunFor(1.2);
  ASSERT_EQ(b.RedBagCells(), std::vector<int>{27});
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_MATCH_RED_BAG);
  EXPECT_TRUE(b.RedBagCells().empty());
  b.w.RunFor(1.0);
  b.ExpectSoundGrid();
}

TEST(RedPackTile, ABoosterNextToAPacketGoesOffAloneAndThePacketFallsWithTheBoard) {
  const struct {
    const char* what;
    BoosterType booster;
    int cell;         // the booster's; the packet is in 24 (column 3, row 3)
    size_t cleared;   // cells the blast empties, the packet's not among them
    int packetAfter;  // where gravity leaves the packet
  } cases[] = {
      {"a rocket to its left clears row 3", BoosterType::HorizontalBomb, 23, 6, 24},
      {"a rocket above it clears column 3", BoosterType::VerticalBomb, 17, 6, 45},
      {"a bomb to its left clears its square", BoosterType::Dynamite, 23, 8, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RedPackBoard b;
    GameScene& s = b.scene();
    b.PutRedBag(24);
    s.DestroyTileEntity(b.at(c.cell), c.cell, false, false);
    s.CreateBooster(s.GetBoosterPool(static_cast<int>(c.booster))->GetObject(), c.cell);
    b.w.Tap(c.cell);
    size_t empty = 0;
    for (int i = 0; i < 49; ++i) empty += b.at(i) == nullptr ? 1 : 0;
    EXPECT_EQ(empty, c.cleared) << "a packet never combines, so the booster's plain area went";
    EXPECT_TRUE(GameScene::IsRedBag(b.at(24)));
    EXPECT_EQ(GameMgr::Instance().RedBagIdx, 24) << "resolved by the blast";
    EXPECT_FALSE(DialogMgr::Instance().IsShowDialog()) << "only a tapped packet offers its dialog";
    b.w.RunFor(1.2);
    EXPECT_EQ(b.RedBagCells(), std::vector<int>{c.packetAfter});
    EXPECT_EQ(s.blockRedPackValue, 1);
    b.ExpectSoundGrid();
  }
}

TEST(RedPackClearing, TheCountedTapsAndTheRatioOpenTheClearingPacketOnceAndAFlaggedPlayerTwiceSeesTheTip) {
  const struct {
    bool giveRed;
    bool alreadyOpen;
    int draw;
    bool opens;
    size_t tips;
    int counterAfter;
  } cases[] = {
      {true, false, 40, true, 0, 0},   // 40 is at most 40.25
      {true, false, 41, false, 0, 6},  // the roll fails: the next move tries again
      {true, true, 0, false, 0, 6},    // a red packet dialog is already the current one
      {false, false, 0, false, 2, 6},  // the flag's own tip and the board's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.giveRed) + std::to_string(c.alreadyOpen) + " draw " +
                 std::to_string(c.draw));
    RedPackBoard b;
    GameScene& s = b.scene();
    b.blast->blast_redpack = {6, 8};
    b.blast->blast_redpack_ratio = *Decimal::Parse("40.25");
    if (c.alreadyOpen)
      DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {std::any(RewardLocation::棋子奖励)});
    candrel::Config::Instance().isGiveRed = c.giveRed;
    s.blastRedPackLimit = 6;
    b.random->QueueInt(0);  // picks 6 from the list
    b.random->QueueInt(c.draw);
    s.CheckRedPackLogic(true);
    EXPECT_EQ(b.DialogRedOpenWith(RewardLocation::消除奖励), c.opens);
    EXPECT_EQ(s.blastRedPackLimit, c.counterAfter);
    ASSERT_EQ(candrel::LogicTips::Shown().size(), c.tips);
    for (const auto& tip : candrel::LogicTips::Shown()) {
      const std::string& email = candrel::Config::Instance().Email();
      ASSERT_FALSE(email.empty());
      EXPECT_EQ(tip.content, "<size=35>检测到您是不合法用户，有问题请联系邮箱\r\n" + email + "</size>");
    }
  }
}

TEST(RedPackClearing, ACountBelowTheDrawnEntryRollsNothing) {
  RedPackBoard b;
  GameScene& s = b.scene();
  b.blast->blast_redpack = {6, 8};
  b.blast->blast_redpack_ratio = 100;
  s.blastRedPackLimit = 7;
  b.random->QueueInt(1);  // picks 8
  s.CheckRedPackLogic(true);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRed));
  EXPECT_EQ(s.blastRedPackLimit, 7);
}

TEST(RedPackInterstitial, EveryFifthTapRequestsOneOutsideTheTutorial) {
  RedPackBoard b;
  GameScene& s = b.scene();
  b.blast->blast_inter = {5};
  b.blast->blast_inter_ratio = 100;
  b.blast->piece_change_times = 1000;
  std::vector<int> after;
  for (int tap = 1; tap <= 10; ++tap) {
    b.TapAGroup();
    after.push_back(b.Interstitials());
  }
  EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(s.blastInterLimit, 0);

  // The tutorial holds the board's taps, so its moves come from the guide: none requests one.
  s.blastInterLimit = 5;
  GameMgr::Instance().IsGuide = true;
  s.CheckRedPackLogic(true);
  EXPECT_EQ(b.Interstitials(), 2);
  EXPECT_EQ(s.blastInterLimit, 5);
}

TEST(RedPackLocks, NothingHappensWhileTheBattleHoldsTheBoardOrABlastRuns) {
  for (bool skilling : {true, false}) {
    SCOPED_TRACE(skilling ? "IsSkilling" : "IsBombAnim");
    RedPackBoard b;
    GameScene& s = b.scene();
    b.blast->blast_redpack = {1};
    b.blast->blast_redpack_ratio = 100;
    b.blast->blast_inter = {1};
    b.blast->blast_inter_ratio = 100;
    s.blockRedPackLimit = s.blastRedPackLimit = s.blastInterLimit = 20;
    (skilling ? GameMgr::Instance().IsSkilling : GameMgr::Instance().IsBombAnim) = true;
    s.CheckRedPackLogic(true);
    EXPECT_EQ(s.blockRedPackLimit + s.blastRedPackLimit + s.blastInterLimit, 60);
    EXPECT_EQ(s.blockRedPackValue, 0);
    b.w.RunFor(1.5);
    EXPECT_TRUE(b.RedBagCells().empty());
    EXPECT_FALSE(DialogMgr::Instance().IsShowDialog());
    EXPECT_EQ(b.Interstitials(), 0);
    (skilling ? GameMgr::Instance().IsSkilling : GameMgr::Instance().IsBombAnim) = false;
    s.CheckRedPackLogic(true);
    EXPECT_EQ(s.blockRedPackValue, 1) << "free again, the same check does all three";
    EXPECT_TRUE(b.DialogRedOpenWith(RewardLocation::消除奖励));
    EXPECT_EQ(b.Interstitials(), 1);
  }
}

TEST(RedPackReshuffle, TheReshuffleLeavesRedPacketsWhereTheyAre) {
  RedPackBoard b;
  b.PutRedBag(10);
  engine::Node* packet = b.at(10);
  testsupport::MakeStuck(b.scene());
  b.w.engine().routines().Start(&b.scene(), b.scene().RegenerateLevel());
  b.w.RunFor(2.1);
  EXPECT_EQ(b.at(10), packet);
  b.ExpectSoundGrid();
}

}  // namespace
