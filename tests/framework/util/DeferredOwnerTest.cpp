// Deferred actions name an owner; once the owner is gone its actions are dropped unrun.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/util/MonoHelper.h"
#include "framework/util/ThreadManager.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::MonoHelper;
using candrel::ThreadManager;
using engine::LogLevel;

// Touches its own state in every action, so a call after its death is a use-after-free that
// AddressSanitizer reports.
class Listener : public engine::Component {
  // Listener is a real component on a node, so destroying that node ends its life and with it the
  // owner of its actions.
  ENGINE_COMPONENT(Listener)
 public:
  std::vector<int> heard;
};

// Adds to the framework fixture a helper that makes the owners these tests keep or destroy.
class DeferredOwner : public frameworktest::FrameworkTest {
 protected:
  // Each listener gets a node of its own, so one owner can be destroyed without touching the
  // other.
  Listener* NewListener(const char* name) { return engine.CreateNode(name)->AddComponent<Listener>(); }
};

TEST_F(DeferredOwner, MonoHelperDropsTheActionsOfADeadOwner) {
  enum class Kind { NextFrame, AfterSeconds };
  // Both ways of deferring must treat a dead owner alike, so the same steps run once for the next
  // frame and once for a delay.
  for (Kind kind : {Kind::NextFrame, Kind::AfterSeconds}) {
    SCOPED_TRACE(kind == Kind::NextFrame ? "RunNextFrame" : "RunWait4Seconds");
    MonoHelper* helper = MonoHelper::Instance();
    ASSERT_NE(helper, nullptr);
    Listener* doomed = NewListener("Doomed");
    Listener* keeper = NewListener("Keeper");
    int ran = 0;
    for (Listener* l : {doomed, keeper}) {
      // The action captures a raw pointer, which nothing keeps alive; the owner passed beside it
      // is what lets the helper drop the action in time.
      auto action = [l, &ran] {
        l->heard.push_back(1);
        ++ran;
      };
      const engine::TimerId id = kind == Kind::NextFrame ? helper->RunNextFrame(l, action)
                                                         : helper->RunWait4Seconds(l, 0.25, action);
      EXPECT_TRUE(id.IsSet());
    }
    // The owner dies after both actions were accepted, so this checks dropping at the due time and
    // not refusal at the call.
    engine.DestroyImmediate(doomed->node());
    // Four steps of 0.125 s pass the 0.25 s delay, so one run is long enough for both kinds.
    engine.RunFor(0.5, 0.125f);
    // The keeper's action accounts for the 1; a doomed action that still ran would make it 2.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(keeper->heard.size(), 1u);
    engine.DestroyImmediate(keeper->node());
  }
}

TEST_F(DeferredOwner, MonoHelperRefusesAnActionWithoutOwner) {
  int ran = 0;
  EXPECT_FALSE(MonoHelper::Instance()->RunNextFrame(nullptr, [&] { ++ran; }).IsSet());
  EXPECT_FALSE(MonoHelper::Instance()->RunWait4Seconds(nullptr, 0.1, [&] { ++ran; }).IsSet());
  engine.RunFor(0.5, 0.125f);
  EXPECT_EQ(ran, 0);
  // One error for each refused call, so neither way of deferring may fail silently.
  EXPECT_EQ(logs.Count(LogLevel::Error), 2);
  EXPECT_TRUE(logs.Contains("needs an owner"));
}

TEST_F(DeferredOwner, ThreadManagerDropsTheWorkOfADeadOwnerAndServesTheNextAtOnce) {
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  engine.Tick(0.01f);
  Listener* doomed = NewListener("Doomed");
  Listener* keeper = NewListener("Keeper");
  // The owners' tickets are taken here, on the main thread; the worker only carries them.
  const ThreadManager::OwnerTicket doomedTicket = manager->Ticket(*doomed);
  const ThreadManager::OwnerTicket keeperTicket = manager->Ticket(*keeper);
  EXPECT_NE(doomedTicket, keeperTicket);
  EXPECT_EQ(manager->Ticket(*keeper), keeperTicket) << "one ticket per living owner";
  // The worker queues the two doomed actions ahead of the keeper's; joining it first makes the
  // pending count below settled.
  std::thread([=] {
    for (int i = 0; i < 2; ++i)
      manager->runOnMainThread(doomedTicket, [doomed] { doomed->heard.push_back(1); });
    manager->runOnMainThread(keeperTicket, [keeper] { keeper->heard.push_back(2); });
  }).join();
  ASSERT_EQ(manager->PendingCount(), 3u);
  engine.DestroyImmediate(doomed->node());
  // A single frame has to discard both dead entries and still reach the third one.
  engine.Tick(0.01f);
  EXPECT_EQ(keeper->heard, std::vector<int>{2}) << "dropped work does not use up the frame's turn";
  EXPECT_EQ(manager->PendingCount(), 0u);
}

TEST_F(DeferredOwner, ThreadManagerRefusesWorkWithoutOwner) {
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  engine.Tick(0.01f);
  int ran = 0;
  // Ticket 0 stands for no owner. It is refused even here, where an action with an owner would
  // have run at once.
  manager->runOnMainThread(0, [&] { ++ran; });  // on the main thread
  std::thread([manager, &ran] { manager->runOnMainThread(0, [&ran] { ++ran; }); }).join();
  engine.RunFor(0.05, 0.01f);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(logs.Count(LogLevel::Error), 2);
  EXPECT_TRUE(logs.Contains("needs an owner"));
}

}  // namespace
