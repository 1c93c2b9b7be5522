/*
 * Checks how work reaches the main thread through the ThreadManager component. A caller takes a
 * ticket for an owner on the main thread and passes it along with the action. Called on the main
 * thread, the action runs at once; called on a worker, it waits in a queue from which each engine
 * tick serves one. The tests join their workers before they tick, so the queue's content is
 * settled when it is checked.
 */
#include "framework/util/ThreadManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/FrameworkFixture.h"

namespace {

using candrel::ThreadManager;

using MainThread = frameworktest::FrameworkTest;

TEST_F(MainThread, TheManagerExistsOnceASceneProvidesIt) {
  // Asking for the instance does not create one; it stays null until a node carries the component.
  EXPECT_EQ(ThreadManager::Instance(), nullptr);
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  EXPECT_EQ(ThreadManager::Instance(), manager);
  EXPECT_EQ(manager->mainThreadId, std::this_thread::get_id());
}

TEST_F(MainThread, OnTheMainThreadAnActionRunsAtOnce) {
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  int ran = 0;
  // The manager can serve as the owner of its own work.
  manager->runOnMainThread(manager->Ticket(*manager), [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(manager->PendingCount(), 0u);
}

TEST_F(MainThread, WorkerActionsRunOnTheMainThreadOnePerFrameInOrder) {
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  engine.Tick(0.01f);  // started
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  // The capture initialiser runs on the main thread before the worker starts, so the ticket is
  // taken there.
  std::thread worker([&, life = manager->Ticket(*manager)] {
    for (int i = 0; i < 3; ++i)
      manager->runOnMainThread(life, [&, i] {
        // No lock is needed for the two vectors: the actions run on the main thread, after the
        // worker was joined.
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(manager->PendingCount(), 3u);

  for (size_t frame = 1; frame <= 3; ++frame) {
    engine.Tick(0.01f);
    EXPECT_EQ(order.size(), frame);
  }
  // A fourth frame with an empty queue shows that no action is served twice.
  engine.Tick(0.01f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThread, AnActionThatQueuesMoreFromAWorkerIsServedNextFrame) {
  ThreadManager* manager = engine.CreateNode("ThreadManager")->AddComponent<ThreadManager>();
  engine.Tick(0.01f);
  int stage = 0;
  std::thread([&, life = manager->Ticket(*manager)] {
    manager->runOnMainThread(life, [&] { stage = 1; });
  }).join();
  engine.Tick(0.01f);
  EXPECT_EQ(stage, 1);
  // From the main thread, inside an Update: runs at once, not queued.
  std::thread([&, life = manager->Ticket(*manager)] {
    manager->runOnMainThread(
        life, [&] { manager->runOnMainThread(manager->Ticket(*manager), [&] { stage = 2; }); });
  }).join();
  // One tick is enough for both levels: it takes the outer action from the queue, and the inner
  // call runs inside it.
  engine.Tick(0.01f);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(manager->PendingCount(), 0u);
}

}  // namespace
