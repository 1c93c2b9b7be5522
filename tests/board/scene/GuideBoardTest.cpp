// The board's part of the tutorial: the overlay's touch on the first level's group clears it as a
// tap would, ends the matching step, shows the energy step a second later and ends it by itself; the
// tutorial's end lays the board anew on the later levels' board. And where an interrupted tutorial
// starts again.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "economy/UserNetData.h"
#include "support/BoardWorld.h"
#include "support/DialogGame.h"

namespace {

using testsupport::BoardWorld;
namespace msg = candrel::MsgNameDefine;

/// The step numbers sent with each recorded message of `name`.
std::vector<int> Steps(const testsupport::SentMessages& sent, const char* name) {
  std::vector<int> steps;
  if (auto it = sent.find(name); it != sent.end())
    for (const auto& args : it->second)
      steps.push_back(!args.empty() && args[0].type() == typeid(int) ? std::any_cast<int>(args[0]) : -1);
  return steps;
}

struct GuideBoard : ::testing::Test {
  GuideBoard() : w(Options()) {
    testsupport::RecordMessages(w.engine(),
                                {msg::MSG_GUIDE_SHOW, msg::MSG_GUIDE_HIDE, msg::MSG_ADD_SKILL_TO_STACK}, sent);
  }
  static BoardWorld::Options Options() {
    BoardWorld::Options o;
    o.guideStep = 0;
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    candrel::GameMgr::Instance().IsGuide = true;  // as the start-up's InitGuide leaves a new player
    w.RunFor(0.5);
  }
  void Touch(std::any which) {
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_MATCH_CLICK, {std::move(which)});
  }

  BoardWorld w;
  testsupport::SentMessages sent;
};

TEST_F(GuideBoard, TheTouchClearsTheGroupThroughCellFiveFillsTheMeterAndRunsTheEnergyStep) {
  ASSERT_EQ(w.scene().level.id, 1) << "the tutorial plays level 1";
  const std::vector<int> group = {4, 5, 12, 19};
  for (int cell : group) ASSERT_EQ(w.ColourAt(cell), 0) << cell;

  w.Tap(5);  // the player's own tap is ignored while the tutorial runs
  w.RunFor(0.5);
  for (int cell : group) EXPECT_EQ(w.ColourAt(cell), 0) << "an ignored tap cleared " << cell;

  Touch(1);
  EXPECT_EQ(Steps(sent, msg::MSG_GUIDE_HIDE), std::vector<int>{4}) << "the matching step ends at once";
  candrel::GameMgr::Instance().SetGuideStep(4);  // as the overlay's hiding of step 4 does
  w.RunFor(0.95);
  EXPECT_TRUE(Steps(sent, msg::MSG_GUIDE_SHOW).empty()) << "the energy step waits a second";
  w.RunFor(0.1);
  EXPECT_EQ(Steps(sent, msg::MSG_GUIDE_SHOW), std::vector<int>{8});
  w.RunFor(1.35);
  EXPECT_EQ(Steps(sent, msg::MSG_GUIDE_HIDE), std::vector<int>{4});
  w.RunFor(0.15);  // past 2.5 s after the touch, with the step still at 4
  EXPECT_EQ(Steps(sent, msg::MSG_GUIDE_HIDE), (std::vector<int>{4, 8})) << "the energy step ends by itself";

  EXPECT_EQ(Steps(sent, msg::MSG_ADD_SKILL_TO_STACK), std::vector<int>{1})
      << "the four tiles of colour 0 fill the tutorial's meter and fire its skill";
  w.RunFor(1.0);
  int cleared = 0;
  for (int cell : group) cleared += w.ColourAt(cell) != 0 || w.scene().tileEntities[cell] == nullptr;
  EXPECT_GT(cleared, 0) << "the group was cleared and refilled";
}

TEST_F(GuideBoard, AnEnergyStepThePlayerEndedIsNotEndedAgainAndOtherValuesDoNothing) {
  Touch(1);
  candrel::GameMgr::Instance().SetGuideStep(4);
  w.RunFor(1.1);
  candrel::GameMgr::Instance().SetGuideStep(8);  // the player tapped the energy step away
  w.RunFor(2.0);
  EXPECT_EQ(Steps(sent, msg::MSG_GUIDE_HIDE), std::vector<int>{4});

  sent.clear();
  for (std::any which : {std::any(0), std::any(2), std::any(std::string("1")), std::any()}) Touch(which);
  w.RunFor(3.0);
  EXPECT_TRUE(sent[msg::MSG_GUIDE_HIDE].empty());
  EXPECT_TRUE(sent[msg::MSG_GUIDE_SHOW].empty());
}

TEST_F(GuideBoard, TheTutorialsEndLaysTheLaterLevelsBoard) {
  candrel::GameMgr::Instance().IsGuide = false;
  candrel::GameMgr::Instance().SetGuideStep(13);
  candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GUIDE_DONE);
  EXPECT_EQ(w.scene().level.id, 2);
  EXPECT_TRUE(w.scene().gameStarted);
  EXPECT_EQ(w.scene().tileEntities.size(), 49u);
}

// Where a player who quit at each step starts again: the board part is done after step 8, so a quit
// later skips the rest (the withdrawal steps are never shown); an earlier quit starts over on level 1.
TEST(GuideResume, AQuitTutorialStartsOverOrIsSkippedByWhereItStopped) {
  const struct {
    int quitAt, step;
    bool guide;
    const char* level;
  } cases[] = {{0, 0, true, "Levels/1"},   {1, 0, true, "Levels/1"},   {3, 0, true, "Levels/1"},
               {4, 0, true, "Levels/1"},   {8, 0, true, "Levels/1"},   {9, 13, false, "Levels/2"},
               {10, 13, false, "Levels/2"}, {12, 13, false, "Levels/2"}, {13, 13, false, "Levels/2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quitAt);
    BoardWorld::Options o;
    o.init = false;
    BoardWorld w(o);
    ASSERT_TRUE(w.ready());
    // The server's record of the player as the login's read restores it, five levels on.
    candrel::UserNetInfo saved;
    saved.guideStep = c.quitAt;
    saved.curLevel = 5;
    candrel::UserNetData::Instance().SetUserNetInfo(saved);
    candrel::GameMgr::Instance().IsGuide = false;
    candrel::GameMgr::Instance().InitGuide();
    candrel::MsgDispatcher::SendMsg(nullptr, msg::MSG_GAME_INIT);

    EXPECT_EQ(candrel::GameMgr::Instance().GuideStep(), c.step);
    EXPECT_EQ(candrel::UserNetData::Instance().userNetInfo().guideStep, c.step) << "kept in the user record";
    EXPECT_EQ(candrel::GameMgr::Instance().IsGuide, c.guide);
    EXPECT_EQ(candrel::UserNetData::Instance().userNetInfo().curLevel, c.guide ? 1 : 5);
    EXPECT_EQ(w.scene().level.id, std::string(c.level) == "Levels/1" ? 1 : 2);
  }
}

TEST(GuideResume, ADeveloperRunThatSkipsTheTutorialMarksItDone) {
  BoardWorld::Options o;
  o.init = false;
  BoardWorld w(o);
  candrel::UserNetData::Instance().SetUserNetInfo(candrel::UserNetInfo{});  // a new player
  candrel::GameMgr::Instance().skipTutorial = true;
  candrel::GameMgr::Instance().InitGuide();
  EXPECT_EQ(candrel::GameMgr::Instance().GuideStep(), 13);
  EXPECT_FALSE(candrel::GameMgr::Instance().IsGuide);
}

}  // namespace
