/*
 * Checks that a single call tears down the process-wide state: plain singletons, message
 * registrations and shown tips. The small singletons below write to a shared log and a live
 * counter when they are destroyed, which makes the order and number of teardowns visible. Resets
 * run from the newest singleton to the oldest and go on while teardown creates new ones, up to a
 * limit.
 */
#include "framework/singletons/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/singletons/Singleton.h"
#include "framework/views/LogicTips.h"
#include "support/LogCapture.h"

namespace {

using candrel::ProcessState;

// A static inside a function is built on first use, so the log exists by the time a destructor
// first writes to it.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}
int& Live() {
  static int live = 0;
  return live;
}

class Scores : public candrel::FrameWork::Singleton<Scores> {
 public:
  Scores() { ++Live(); }
  ~Scores() {
    --Live();
    Destroyed().push_back("Scores");
  }
  int total = 0;
};

/// Made after Scores and reads it when it goes: it must be reset first.
class Ladder : public candrel::Common::Singleton<Ladder> {
 public:
  // Asking for Scores here makes it register before Ladder. Resetting in reverse order relies on
  // that.
  Ladder() : scores_(Scores::Instance()) { ++Live(); }
  ~Ladder() {
    --Live();
    // Reads through the reference during teardown, so Scores must still be alive at this point.
    Destroyed().push_back("Ladder " + std::to_string(scores_.total));
  }

 private:
  Scores& scores_;
};

// In these tests it is created only by the destructor of Session, in the middle of a reset.
class Audit : public candrel::FrameWork::Singleton<Audit> {
 public:
  Audit() { ++Live(); }
  ~Audit() {
    --Live();
    Destroyed().push_back("Audit");
  }
};

/// Its teardown makes another singleton, as a destructor that logs through a manager would.
class Session : public candrel::FrameWork::Singleton<Session> {
 public:
  Session() { ++Live(); }
  ~Session() {
    --Live();
    Destroyed().push_back("Session");
    Audit::Instance();
  }
};

/// Makes itself again on every teardown while `again` holds.
class Phoenix : public candrel::FrameWork::Singleton<Phoenix> {
 public:
  static inline bool again = false;
  ~Phoenix() {
    if (again) Phoenix::Instance();
  }
};

class Listener : public engine::Object, public candrel::MsgAutoCancel {};

class ProcessStateReset : public testing::Test {
 protected:
  ProcessStateReset() {
    // The reset comes first because the destructors it runs write to the log and the counter,
    // which are cleared afterwards.
    ProcessState::ResetAll();
    Destroyed().clear();
    Live() = 0;
  }
  // Leaves nothing behind for other tests in the same process.
  ~ProcessStateReset() override { ProcessState::ResetAll(); }
};

TEST_F(ProcessStateReset, OneCallFreesEverySingletonAndEmptiesTheBusAndTheTips) {
  // The value is read back by Ladder's destructor and ends up in the log as "Ladder 7".
  Scores::Instance().total = 7;
  Ladder::Instance();
  Listener listener;
  int heard = 0;
  candrel::MsgDispatcher::RegisterMsg(&listener, "ProbeMsg",
                                      [&heard](const candrel::ParamList&) { ++heard; });
  candrel::LogicTips::AddTips("probe");
  ASSERT_EQ(Live(), 2);

  ProcessState::ResetAll();
  EXPECT_EQ(Live(), 0);
  EXPECT_FALSE(Scores::HasInstance());
  EXPECT_FALSE(Ladder::HasInstance());
  EXPECT_FALSE(candrel::MsgDispatcher::HasEntry("ProbeMsg"));
  EXPECT_TRUE(candrel::LogicTips::Shown().empty());
  EXPECT_EQ(ProcessState::PendingCount(), 0u);
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Ladder 7", "Scores"}))
      << "the one made later goes first, while what it uses still lives";

  // Made again afterwards, each registers again.
  EXPECT_EQ(Scores::Instance().total, 0);
  EXPECT_EQ(Live(), 1);
  ProcessState::ResetAll();
  EXPECT_EQ(Live(), 0);
}

TEST_F(ProcessStateReset, ResettingTwiceOrAfterADirectDestroyRunsNothingTwice) {
  Scores::Instance();
  // This frees the object but leaves its reset in the registry. Making it again reuses that entry,
  // so one reset is pending and not two.
  Scores::DestroyInstance();  // still waiting in the registry
  Scores::Instance();
  EXPECT_EQ(ProcessState::PendingCount(), 1u) << "one reset per singleton, however often it was made";
  ProcessState::ResetAll();
  ProcessState::ResetAll();
  // One entry comes from the direct destroy and one from the first ResetAll. The second ResetAll
  // finds nothing to do.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Scores", "Scores"}));
  EXPECT_EQ(Live(), 0);
}

TEST_F(ProcessStateReset, ASingletonMadeDuringTheResetIsResetByTheSameCall) {
  Session::Instance();
  // Destroying Session creates Audit, which registers while the reset is running. The same call
  // has to pick it up, or it would outlive the reset.
  ProcessState::ResetAll();
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Session", "Audit"}));
  EXPECT_FALSE(Audit::HasInstance());
  EXPECT_EQ(Live(), 0);
}

TEST_F(ProcessStateReset, StateThatKeepsComingBackIsReportedInsteadOfLoopingForever) {
  testsupport::LogCapture logs;
  Phoenix::again = true;
  Phoenix::Instance();
  // Each teardown makes a new Phoenix, so the call gives up with a logged message and leaves one
  // instance standing.
  ProcessState::ResetAll();
  EXPECT_TRUE(logs.Contains("resets keep making new state"));
  EXPECT_TRUE(Phoenix::HasInstance());
  // The flag is static and would outlast the test. Clearing it lets this reset, and the one in the
  // fixture's destructor, finish.
  Phoenix::again = false;
  ProcessState::ResetAll();
  EXPECT_FALSE(Phoenix::HasInstance());
}

}  // namespace
