/*
 * Checks the game manager's tutorial and configuration state, then the feedback a board gives to
 * taps. The first two tests work on process-wide singletons, so they reset that state around their
 * checks. The last drives a whole board and reads what it sent from recording audio, vibration and
 * analytics back ends.
 */
#include <gtest/gtest.h>

#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAudio.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/audio/SoundManager.h"
#include "framework/resources/ProfileManager.h"
#include "support/BoardWorld.h"

namespace {

using testsupport::BoardWorld;

TEST(GameMgrTest, InitGuideRestartsAnUnfinishedTutorialAndMarksAFinishedOne) {
  const struct {
    int step, expected;
    bool guide;
  } cases[] = {{0, 0, true}, {8, 0, true}, {9, 13, false}, {13, 13, false}};
  // Steps up to 8 count as unfinished and go back to 0 with the guide on; from 9 on the step is
  // set to 13 and the guide is off.
  for (const auto& c : cases) {
    // A new instance for each row keeps the guide flag of one row from deciding the next.
    candrel::GameMgr::DestroyInstance();
    candrel::GameMgr& mgr = candrel::GameMgr::Instance();
    mgr.SetGuideStep(c.step);
    mgr.InitGuide();
    EXPECT_EQ(mgr.GuideStep(), c.expected) << c.step;
    EXPECT_EQ(mgr.IsGuide, c.guide) << c.step;
  }
  // The singletons outlive the test, so their state is cleared for whatever runs next in this
  // process.
  candrel::ProcessState::ResetAll();
}

TEST(GameMgrTest, BoardSettingsAndReviewModeComeFromTheRemoteConfiguration) {
  engine::Engine engine;
  // The null section expected below needs a process into which no earlier test has loaded a
  // configuration.
  candrel::ProcessState::ResetAll();
  candrel::GameMgr& mgr = candrel::GameMgr::Instance();
  EXPECT_EQ(mgr.BlastSection(), nullptr) << "nothing before the configuration arrives";
  EXPECT_TRUE(mgr.IsIosReview()) << "no update section: review mode";
  std::string error;
  ASSERT_TRUE(candrel::DataManager::Instance().LoadCommConfig(testsupport::FixtureCommonConfig(), error))
      << error;
  ASSERT_NE(mgr.BlastSection(), nullptr);
  EXPECT_EQ(mgr.BlastSection()->tip_delay, 5);
  EXPECT_FALSE(mgr.IsIosReview());
  auto cached = std::make_shared<candrel::CommBlast_Section>();
  cached->tip_delay = 9;
  // The loaded section still says 5, so reading 9 shows that the cached pointer is looked at
  // first.
  mgr.blastSection = cached;
  EXPECT_EQ(mgr.BlastSection()->tip_delay, 9) << "a cached section wins";
  candrel::ProcessState::ResetAll();
}

TEST(BoardFeedback, TapsSoundVibrateAndReportAndTheSwitchesSilenceThem) {
  BoardWorld w(BoardWorld::Tutorial());
  // These casts are unchecked and rely on the board's engine being built with the recording back
  // ends.
  auto& audio = static_cast<engine::RecordingAudio&>(w.engine().audio());
  auto& bridge = static_cast<engine::RecordingNativeBridge&>(w.engine().nativeBridge());
  auto& analytics = static_cast<engine::RecordingAnalytics&>(w.engine().analytics());
  // Drops sounds played while the board was set up, so the list starts with the first tap.
  audio.plays.Clear();
  w.Tap(0);  // a lone tile
  // The first tap's effects get time to play out before the second tap.
  w.RunFor(0.5);
  w.Tap(5);  // the L group
  w.RunFor(1.0);
  std::vector<std::string> clips;
  for (const auto& p : audio.plays.entries())  // the energy meter has sounds of its own
    if (p.clip.find("click_") != std::string::npos || p.clip.find("cube_land") != std::string::npos)
      clips.push_back(p.clip);
  // The lone tile gives the wrong click; the group gives the right one, then the landing sound as
  // the tiles above come down.
  EXPECT_EQ(clips, (std::vector<std::string>{"Sound/Match/click_wrong", "Sound/Match/click_right",
                                             "Sound/Match/cube_land"}));
  // One pulse of 15 for each tap, whether or not it cleared anything.
  EXPECT_EQ(bridge.vibrations.entries(), (std::deque<int64_t>{15, 15}));
  // The events were not cleared beforehand, so this also shows that setting up the board reports
  // none.
  ASSERT_EQ(analytics.events.total(), 2u) << "every tap that reached a tile, the lone one too";
  EXPECT_EQ(analytics.events.entries().back().name, "game_eliminate");

  candrel::ProfileManager::Instance()->SetSoundState(false);
  // The sense is reversed from the sound switch: storing 1 turns vibration off.
  candrel::ProfileManager::Instance()->SaveInt("key_shock", 1);
  audio.plays.Clear();
  bridge.vibrations.Clear();
  // The same kind of tap made a sound and a vibration above, so silence now comes from the
  // switches.
  w.Tap(0);
  EXPECT_EQ(audio.plays.total(), 0u);
  EXPECT_EQ(bridge.vibrations.total(), 0u);
}

}  // namespace
