/*
 * Drives a whole board through stretches of game time and checks the state just before and just
 * after a delay runs out: the penalty countdown, the match hint, the reshuffle of a stuck board
 * and the energy reset. Each test builds its own BoardWorld, changes the scene or sends a message,
 * then lets RunFor advance the timers. The order matters, since the elapsed times within a test
 * add up.
 */
#include <gtest/gtest.h>

#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "framework/views/LogicTips.h"
#include "support/BoardWorld.h"

namespace {

using testsupport::BoardWorld;

// Recolours the board so that no two neighbours match: (x + 2y) mod 5 differs along rows and columns.
void MakeStuck(BoardWorld& w) {
  // A step along a row changes the value by 1 and a step down a column by 2, neither a multiple of
  // 5. Cell 8 (x 1, y 1) gets 3, its right neighbour 4 and the cell below it 0.
  for (int i = 0; i < 49; ++i)
    w.scene().tileEntities[i]->GetComponent<candrel::Block>()->type =
        static_cast<candrel::BlockType>((i % 7 + 2 * (i / 7)) % 5);
}

TEST(LevelFlow, ALoneTapCountsThePenaltyDownOneStepEveryTenthOfASecond) {
  BoardWorld w(BoardWorld::Tutorial());
  candrel::GameScene& s = w.scene();
  // 10 - 3 leaves 7; a limit of 1 stops at 0 although two steps of the penalty remain; a penalty
  // of 0 changes nothing.
  const struct { int limit, penalty, expectedEnd; } cases[] = {{10, 3, 7}, {1, 3, 0}, {5, 0, 5}};
  for (const auto& c : cases) {
    s.currentLimit = c.limit;
    s.level.penalty = c.penalty;
    s.ApplyPenalty();
    // With a limit of 1 the first step already reaches 0, so there is no running count for a
    // second tap to meet.
    if (c.penalty > 0 && c.limit > 1) {
      EXPECT_EQ(s.currentLimit, c.limit - 1) << "the first step is at once";
      s.ApplyPenalty();  // a second lone tap while counting adds nothing
    }
    // The steps after the first need only 0.2 s for a penalty of 3, so one second also shows that
    // the count stops.
    w.RunFor(1.0);
    EXPECT_EQ(s.currentLimit, c.expectedEnd) << c.limit << " - " << c.penalty;
    EXPECT_FALSE(s.applyingPenalty);
  }
}

TEST(LevelFlow, AfterThePauseAGroupPulsesWithTheHandAndATapEndsTheHint) {
  BoardWorld w(BoardWorld::Tutorial());
  w.RunFor(4.9);
  EXPECT_FALSE(w.scene().suggestedMatch) << "tip_delay is 5 s";
  // 4.9 s and 0.2 s make 5.1 s, just past the delay.
  w.RunFor(0.2);
  ASSERT_TRUE(w.scene().suggestedMatch);
  ASSERT_FALSE(w.scene().suggestedMatchBlocks.empty());
  engine::Node* first = w.scene().suggestedMatchBlocks.front();
  EXPECT_EQ(first->GetComponent<engine::Animator>()->lastTrigger(),
            engine::AnimatorTriggers::kSuggestedMatch);
  ASSERT_NE(w.scene().suggestedHand, nullptr);
  engine::Node* hand = w.scene().suggestedHand;
  EXPECT_TRUE(hand->Find("Hand")->activeSelf());
  EXPECT_EQ(hand->position(), first->position());
  w.Tap(0);  // a lone tile: still an accepted tap
  EXPECT_FALSE(w.scene().suggestedMatch);
  EXPECT_EQ(w.scene().suggestedHand, nullptr);
  EXPECT_FALSE(hand->activeSelf()) << "the hand went back to its pool";
  for (engine::Node* n : w.scene().suggestedMatchBlocks) {
    // The block list is still filled after the hint ends; nodes that are no longer active are
    // passed over.
    if (n->activeInHierarchy()) {
      EXPECT_EQ(n->GetComponent<engine::Animator>()->lastTrigger(), "Reset");
    }
  }
}

TEST(LevelFlow, NoHintWhileTheTutorialOrTheBattleHoldsTheBoard) {
  for (const bool guide : {true, false}) {
    BoardWorld w(BoardWorld::Tutorial());
    (guide ? candrel::GameMgr::Instance().IsGuide : candrel::GameMgr::Instance().IsSkilling) = true;
    // Six times the hint delay, so a hint that was merely late would show too.
    w.RunFor(30);
    EXPECT_FALSE(w.scene().suggestedMatch);
  }
}

TEST(LevelFlow, AStuckBoardIsReshuffledTwoSecondsAfterTheTip) {
  BoardWorld w(BoardWorld::Tutorial());
  MakeStuck(w);
  w.RunFor(5.1);
  ASSERT_EQ(candrel::LogicTips::Shown().size(), 1u);
  EXPECT_EQ(candrel::LogicTips::Shown().back().content, "当前不可继续消除，棋盘重置。");
  EXPECT_FALSE(w.scene().suggestedMatch);
  std::vector<int> before;
  for (int i = 0; i < 49; ++i) before.push_back(w.ColourAt(i));
  // 6.9 s in all, shortly before the reshuffle is due at about 7 s; the next 0.3 s carries the
  // board past it.
  w.RunFor(1.8);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(w.ColourAt(i), before[i]) << "the board waits 2 s";
  w.RunFor(0.3);
  int changed = 0;
  for (int i = 0; i < 49; ++i) {
    ASSERT_NE(w.scene().tileEntities[i], nullptr);
    EXPECT_EQ(w.scene().tileEntities[i]->position().x, w.scene().tilePositions[i].x);
    // A new draw may give a cell its old colour, so the test asks for a lower bound and not for
    // all 49.
    changed += w.ColourAt(i) != before[i] ? 1 : 0;
  }
  EXPECT_GT(changed, 20) << "colour tiles were drawn again";
}

TEST(LevelFlow, EnergyDoneResetsTheMeterOneSecondLater) {
  BoardWorld w(BoardWorld::Tutorial());
  int inits = 0;
  struct Listener : engine::Object, candrel::IMsgReceiver {};
  Listener listener;
  candrel::MsgDispatcher::RegisterMsg(&listener, candrel::MsgNameDefine::MSG_ENERGY_UI_INIT,
                                      [&](const candrel::ParamList&) { ++inits; });
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ENERGY_DONE,
                                  {candrel::BlockType::Block3});
  // 0.95 s and then 0.1 s put the two checks on either side of the one-second delay.
  w.RunFor(0.95);
  EXPECT_EQ(inits, 0);
  w.RunFor(0.1);
  EXPECT_EQ(inits, 1);
  candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ENERGY_DONE, {});
  w.RunFor(2);
  EXPECT_EQ(inits, 1) << "a message without its colour is ignored";
}

}  // namespace
