/*
 * Runs the engine's scheduler in small frames and records which timers fire, in what order and in
 * which frame. Timers are made for an owner node and run by the engine's tick, on scaled or real
 * time, until they fire, are cancelled or lose their owner. Callbacks push into shared vectors or
 * counters that the tests compare after advancing the clock. Cancelling is tried from outside a
 * tick, from a timer callback and from a routine, since each meets the scheduler in a different
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::Clock;
using engine::Engine;
using engine::TimerId;

class Timers : public testing::Test {
 protected:
  std::vector<std::string> fired;
  Engine engine;
  // Bound to the engine's own scheduler, so this and owner must be declared after engine.
  engine::Scheduler& timers = engine.scheduler();
  engine::Node* owner = engine.CreateNode("Owner");
};

TEST_F(Timers, AfterFiresOnceAtItsTime) {
  timers.After(owner, 0.5, [&] { fired.push_back("half"); });
  // Four frames bring the clock to 0.4, short of 0.5; the next two take it to 0.6 and past the due
  // time.
  engine.RunFor(0.4, 0.1f);
  EXPECT_TRUE(fired.empty());
  engine.RunFor(0.2, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"half"});
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, DueTimersInOneFrameFireByDueTimeThenCreation) {
  timers.After(owner, 0.3, [&] { fired.push_back("b"); });
  timers.After(owner, 0.1, [&] { fired.push_back("a"); });
  timers.After(owner, 0.3, [&] { fired.push_back("c"); });
  // A single frame makes all three due. They were created as b, a, c, so "a" comes first by its
  // time of 0.1, and b goes before c only because it was created first.
  engine.Tick(1.0f);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Timers, TimerCreatedInCallbackNeverFiresInTheSameFrame) {
  // A delay of zero makes the inner timer due the moment it exists, so only the rule about new
  // timers holds it back until the second tick.
  timers.After(owner, 0, [&] {
    fired.push_back("outer");
    timers.After(owner, 0, [&] { fired.push_back("inner"); });
  });
  engine.Tick(0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"outer"});
  engine.Tick(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Timers, NextFrameRunsInTheFollowingFrameOnly) {
  timers.NextFrame(owner, [&] { fired.push_back("next"); });
  EXPECT_TRUE(fired.empty());
  // A frame of zero length still counts as a frame, so NextFrame does not depend on time passing.
  engine.Tick(0.0f);
  EXPECT_EQ(fired.size(), 1u);
  engine.Tick(0.0f);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, EveryKeepsPhaseAndFiresAtMostOncePerFrame) {
  std::vector<double> at;
  timers.Every(owner, 0.25, [&] { at.push_back(engine.time().time); });
  engine.RunFor(1.0, 0.05f);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[0], 0.25, 1e-4);
  EXPECT_NEAR(at[3], 1.0, 1e-4);
  // The clock goes from 1.0 to 2.0 over the beats at 1.25, 1.5, 1.75 and 2.0, and they give one
  // call. The missed beats are dropped, not queued, and the next stays at 2.25.
  engine.Tick(1.0f);  // swallows four beats
  EXPECT_EQ(at.size(), 5u);
  engine.RunFor(0.25, 0.05f);
  EXPECT_EQ(at.size(), 6u) << "the phase is kept: next beat at 2.25";
  EXPECT_NEAR(at[5], 2.25, 1e-4);
}

TEST_F(Timers, CancelIsSafeInsideCallbacksAndStaleIdsAreNoOps) {
  TimerId repeat;
  int beats = 0;
  // The callback captures repeat by reference and reads it at the second beat, long after the id
  // was stored.
  repeat = timers.Every(owner, 0.1, [&] {
    if (++beats == 2) {
      EXPECT_TRUE(timers.Cancel(repeat));
    }
  });
  TimerId victim = timers.After(owner, 0.1, [&] { fired.push_back("victim"); });
  // With frames of 0.1 this timer and the victim come due together. Being due at 0.05 it runs
  // first and must be able to cancel a timer already due in the same frame.
  timers.After(owner, 0.05, [&] { timers.Cancel(victim); });
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(beats, 2);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(timers.Cancel(repeat));
  EXPECT_FALSE(timers.Cancel(victim));
  // A slot reused by a new timer is not cancelled through the stale id.
  TimerId fresh = timers.After(owner, 0.1, [&] { fired.push_back("fresh"); });
  EXPECT_FALSE(timers.Cancel(victim));
  EXPECT_TRUE(timers.IsPending(fresh));
  engine.RunFor(0.2, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"fresh"});
}

TEST_F(Timers, ScaledAndRealtimeClocks) {
  engine.SetTimeScale(0.5f);
  timers.After(owner, 1.0, [&] { fired.push_back("scaled"); });
  timers.After(
      owner, 1.0, [&] { fired.push_back("real"); }, Clock::Realtime);
  // At half speed 1.05 real seconds are 0.525 scaled ones, so only the realtime timer is due.
  // After another second the scaled clock is at 1.025.
  engine.RunFor(1.05, 0.05f);
  EXPECT_EQ(fired, std::vector<std::string>{"real"});
  engine.RunFor(1.0, 0.05f);
  EXPECT_EQ(fired, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Timers, OwnerDeathDropsItsTimers) {
  engine::Node* doomed = engine.CreateNode("Doomed");
  timers.After(doomed, 0.2, [&] { fired.push_back("after"); });
  timers.Every(doomed, 0.1, [&] { fired.push_back("every"); });
  timers.NextFrame(doomed, [&] { fired.push_back("next"); });
  engine.Destroy(doomed);
  // At 0.05 neither timer is due yet, but the next-frame callback is, and it still runs because
  // Destroy frees the node at the end of the frame.
  engine.Tick(0.05f);  // the node lives until this frame ends
  EXPECT_EQ(fired, std::vector<std::string>{"next"});
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"next"});
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST_F(Timers, CancelAllRemovesOnlyThatOwnersTimers) {
  engine::Node* other = engine.CreateNode("Other");
  timers.After(owner, 0.1, [&] { fired.push_back("owner"); });
  timers.After(other, 0.1, [&] { fired.push_back("other"); });
  timers.CancelAll(owner);
  engine.RunFor(0.2, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"other"});
}

// The scheduler and the owner come in as pointers, which the coroutine keeps by value across the
// wait; both must outlive it.
engine::Routine CancelAllNextFrame(engine::Scheduler* timers, const engine::Object* owner) {
  co_await engine::NextFrame();
  timers->CancelAll(owner);
}

// CancelAll from each place a caller can be in, the owner's timers side by side between another
// owner's: none of the owner's fires afterwards, the other's fire exactly once.
TEST(TimersCancelAll, StopsEveryTimerOfTheOwnerFromAnyCaller) {
  enum class From { OutsideTick, TimerCallback, Routine };
  const std::pair<From, const char*> callers[] = {{From::OutsideTick, "outside a tick"},
                                                  {From::TimerCallback, "in a timer"},
                                                  {From::Routine, "in a routine"}};
  for (const auto& [from, label] : callers) {
    for (int count : {1, 3, 5}) {
      SCOPED_TRACE(std::string(label) + ", " + std::to_string(count) + " timers");
      Engine e;
      engine::Scheduler& s = e.scheduler();
      engine::Node* doomed = e.CreateNode("Doomed");
      engine::Node* other = e.CreateNode("Other");
      int doomedFired = 0;
      int otherFired = 0;
      s.After(other, 0.2, [&] { ++otherFired; });
      for (int i = 0; i < count; ++i) {
        // Alternates one-shot and repeating timers: three timers are After, Every, After. A
        // repeating one that was missed would also show in the pending count at the end.
        if (i % 2 == 0) {
          s.After(doomed, 0.2, [&] { ++doomedFired; });
        } else {
          s.Every(doomed, 0.2, [&] { ++doomedFired; });
        }
      }
      s.After(other, 0.2, [&] { ++otherFired; });
      switch (from) {
        case From::OutsideTick:
          s.CancelAll(doomed);
          break;
        case From::TimerCallback:
          // The cancelling timer has no owner, so CancelAll does not reach the timer that is
          // running it. It fires in the first frame, at 0.1, before the timers due at 0.2.
          s.After(nullptr, 0, [&] { s.CancelAll(doomed); });
          break;
        case From::Routine:
          e.routines().Start(nullptr, CancelAllNextFrame(&s, doomed));
          break;
      }
      e.RunFor(1.0, 0.1f);
      EXPECT_EQ(doomedFired, 0);
      EXPECT_EQ(otherFired, 2);
      EXPECT_EQ(s.PendingCount(), 0u);
    }
  }
}

// CancelAll skips owners without timers in its scheduler; it must still find the timers made after
// an earlier CancelAll and those of an owner that uses two schedulers.
TEST(TimersCancelAll, FindsTimersMadeAfterAnEarlierCancelAndInOtherSchedulers) {
  Engine e;
  engine::Scheduler& s = e.scheduler();
  // This scheduler stands apart from the engine and is not ticked here, so its timer can only
  // leave through CancelAll.
  engine::Scheduler second;
  engine::Node* owner = e.CreateNode("Owner");
  int fired = 0;
  s.CancelAll(owner);  // nothing yet
  // Cancelled timers would add 100 and the last one adds 1, so a final value of 1 shows both that
  // the cancelled ones stayed silent and that the new one fired.
  s.After(owner, 0.1, [&] { fired += 100; });
  second.After(owner, 0.1, [&] { fired += 100; });
  second.CancelAll(owner);
  s.CancelAll(owner);                     // still finds its own timer after the other scheduler's cancel
  s.After(owner, 0.1, [&] { ++fired; });  // made after the cancel: the owner counts again
  e.RunFor(0.2, 0.1f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.PendingCount(), 0u);
  EXPECT_EQ(second.PendingCount(), 0u);
}

// A throwing callback is logged and ends its timer; the rest of the frame still runs.
TEST_F(Timers, ThrowingCallbackIsLoggedAndEndsOnlyItsTimer) {
  testsupport::LogCapture logs;
  int throws = 0;
  const TimerId thrower = timers.Every(owner, 0.1, [&] {
    ++throws;
    throw std::runtime_error("timer failure");
  });
  timers.After(owner, 0.1, [&] { fired.push_back("later timer"); });
  // The lambda is a coroutine called on the spot. It takes its vector as a parameter because the
  // lambda object is gone once this statement ends, and captures would go with it before the
  // routine resumes.
  engine.routines().Start(owner, [](std::vector<std::string>* out) -> engine::Routine {
    co_await engine::NextFrame();
    out->push_back("routine");
  }(&fired));
  engine.Tick(0.1f);
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(logs.Contains("timer callback threw: timer failure"))
      << (logs.entries().empty() ? "" : logs.entries()[0].text);
  EXPECT_EQ(fired, (std::vector<std::string>{"later timer", "routine"}));
  EXPECT_FALSE(timers.IsPending(thrower));
  // Five more beats would have come due here; the count stays at 1 because the throw ended the
  // timer.
  engine.RunFor(0.5, 0.1f);
  EXPECT_EQ(throws, 1);
  // The scheduler is back to normal: a cancel outside the tick takes effect at once.
  const TimerId next = timers.After(owner, 0.1, [&] { fired.push_back("cancelled"); });
  // The cancel must also lower the pending count right away, which would fail if the scheduler
  // still believed it was inside a tick after the exception.
  EXPECT_TRUE(timers.Cancel(next));
  EXPECT_EQ(timers.PendingCount(), 0u);
}

}  // namespace
