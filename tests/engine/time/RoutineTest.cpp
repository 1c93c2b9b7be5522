/*
 * Runs coroutines through an engine whose frame times the tests supply, and checks from a journal
 * of strings what ran, in which order and in which frame. The routines at the top append to the
 * journal around their waits; the tests start them on an owner node, advance the engine with Tick
 * or RunFor, then compare the journal. Starting a routine runs it at once up to its first wait, so
 * entries can appear before a frame is ticked. The later tests end a routine in several ways and
 * start a new one to show that nothing of the old one leaks into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::Engine;
using engine::Routine;
using Journal = std::vector<std::string>;

// The coroutine frame keeps the pointer, not the journal, so the journal must outlive the routine.
Routine Steps(Journal* j) {
  j->push_back("start");
  co_await engine::NextFrame();
  j->push_back("frame");
  co_await engine::WaitForSeconds(0.5);
  j->push_back("seconds");
  co_await engine::WaitForSecondsRealtime(0.5);
  j->push_back("real");
}

Routine Child(Journal* j, double seconds) {
  j->push_back("child start");
  co_await engine::WaitForSeconds(seconds);
  j->push_back("child end");
}

Routine Parent(Journal* j) {
  j->push_back("parent start");
  co_await Child(j, 0.2);
  j->push_back("parent after child");
  co_await Child(j, 0);  // a child that waits zero seconds still yields a frame
  j->push_back("parent end");
}

Routine Instant(Journal* j) {
  j->push_back("instant");
  // The co_return makes this a coroutine although it never waits; without it the body would be a
  // plain function that returns no Routine.
  co_return;
}

Routine ParentOfInstant(Journal* j) {
  co_await Instant(j);
  j->push_back("no suspension");
}

Routine Until(Journal* j, const bool* flag) {
  // The flag is read through the pointer at each check, so a test can change it after the start;
  // it must stay alive as long as the routine does.
  co_await engine::WaitUntil([flag] { return *flag; });
  j->push_back("until");
}

Routine Thrower(Journal* j) {
  co_await engine::NextFrame();
  j->push_back("before throw");
  throw std::runtime_error("routine failure");
}

Routine ParentOfThrower(Journal* j) {
  co_await Thrower(j);
  j->push_back("must not run");
}

// Has no end of its own: a test has to stop it or let its owner or engine go.
Routine Forever(Journal* j) {
  for (;;) {
    j->push_back("tick");
    co_await engine::NextFrame();
  }
}

// The order of the members matters: runner and owner are initialised from engine, and the journal
// is declared first so that it is destroyed after the engine, whose routines hold pointers to it.
class Routines : public testing::Test {
 protected:
  Journal j;
  Engine engine;
  engine::RoutineRunner& runner = engine.routines();
  engine::Node* owner = engine.CreateNode("Owner");
};

TEST_F(Routines, StartRunsToFirstWaitThenWaitsEachKind) {
  // At half scale the 0.5 s game-time wait takes ten frames of 0.1 s, while the 0.5 s realtime
  // wait after it takes five.
  engine.SetTimeScale(0.5f);
  runner.Start(owner, Steps(&j));
  EXPECT_EQ(j, Journal{"start"});
  engine.Tick(0.1f);
  EXPECT_EQ(j.back(), "frame");
  engine.RunFor(0.9, 0.1f);  // 0.45 s of game time
  EXPECT_EQ(j.back(), "frame");
  engine.Tick(0.1f);
  EXPECT_EQ(j.back(), "seconds");
  engine.RunFor(0.4, 0.1f);
  EXPECT_EQ(j.back(), "seconds");
  engine.Tick(0.1f);
  EXPECT_EQ(j.back(), "real");
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Routines, NestedRoutineResumesParentInTheFrameItEnds) {
  runner.Start(owner, Parent(&j));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(j, (Journal{"parent start", "child start"}));
  // The first child's 0.2 s end in the second frame, and in that same frame the parent goes on and
  // starts the second child, which stops at its own wait.
  engine.RunFor(0.2, 0.1f);
  EXPECT_EQ(j, (Journal{"parent start", "child start", "child end", "parent after child", "child start"}));
  engine.Tick(0.1f);
  EXPECT_EQ(j.back(), "parent end");
}

TEST_F(Routines, ChildThatNeverSuspendsDoesNotSuspendParent) {
  // The routine has already finished when Start returns, so the id it gives is no longer running.
  const auto id = runner.Start(owner, ParentOfInstant(&j));
  EXPECT_EQ(j, (Journal{"instant", "no suspension"}));
  EXPECT_FALSE(runner.IsRunning(id));
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
  bool flag = false;
  runner.Start(owner, Until(&j, &flag));
  engine.RunFor(1, 0.1f);
  EXPECT_TRUE(j.empty());
  flag = true;
  engine.Tick(0.1f);
  EXPECT_EQ(j, Journal{"until"});
}

TEST_F(Routines, StopAndStopAllEndRoutinesAndStaleIdsAreNoOps) {
  const auto id = runner.Start(owner, Forever(&j));
  engine.Tick(0.1f);
  EXPECT_TRUE(runner.Stop(id));
  EXPECT_FALSE(runner.Stop(id));
  engine.RunFor(0.5, 0.1f);
  // One tick came from Start and one from the single frame before Stop.
  EXPECT_EQ(j.size(), 2u);
  runner.Start(owner, Forever(&j));
  runner.Start(owner, Forever(&j));
  runner.StopAll(owner);
  engine.RunFor(0.5, 0.1f);
  // The two new routines ticked once each inside Start; StopAll came before a frame could resume
  // them.
  EXPECT_EQ(j.size(), 4u);
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Routines, OwnerDeathDropsRoutineWithoutResumingIt) {
  engine::Node* doomed = engine.CreateNode("Doomed");
  runner.Start(doomed, Parent(&j));
  // The node lives on until the frame ends, but the child waits 0.2 s, so the first 0.1 s frame
  // cannot resume it while its owner is still there.
  engine.Destroy(doomed);
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(j, (Journal{"parent start", "child start"}));
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Routines, ExceptionEndsRoutineAndItsWaitingParent) {
  testsupport::LogCapture logs;
  runner.Start(owner, ParentOfThrower(&j));
  engine.RunFor(0.5, 0.1f);
  // The parent's "must not run" is missing: the child's exception does not let the waiting parent
  // continue, nor does it escape from RunFor.
  EXPECT_EQ(j, Journal{"before throw"});
  EXPECT_TRUE(logs.Contains("routine failure"));
  EXPECT_EQ(runner.RunningCount(), 0u);
}

// The predicate's captures live in the routine's frame, so a use after its own Stop is visible to
// AddressSanitizer.
Routine StopsItselfWhileWaiting(engine::RoutineRunner* runner, const engine::RoutineId* self, Journal* j,
                                bool answer) {
  co_await engine::WaitUntil([runner, self, j, answer] {
    runner->Stop(*self);
    j->push_back("predicate");
    return answer;
  });
  j->push_back("must not run");
}

TEST_F(Routines, WaitUntilPredicateMayStopItsOwnRoutine) {
  // With true the wait would be over and the routine would go on; with false it would be polled
  // again. Stopping it must win in both cases.
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "predicate says go" : "predicate says wait");
    j.clear();
    engine::RoutineId id;
    // The address of id is handed over before Start has assigned it. That works because the
    // predicate is first called in the next tick, not inside Start.
    id = runner.Start(owner, StopsItselfWhileWaiting(&runner, &id, &j, answer));
    runner.Start(owner, Forever(&j));
    engine.Tick(0.1f);
    EXPECT_EQ(j, (Journal{"tick", "predicate", "tick"}));
    EXPECT_FALSE(runner.IsRunning(id));
    engine.RunFor(0.3, 0.1f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "predicate"), 1);
    runner.StopAll(owner);
  }
}

Routine WaitsOnThrowingPredicate(Journal* j) {
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // is no answer for a predicate.
  co_await engine::WaitUntil([j]() -> bool {
    j->push_back("predicate");
    throw std::runtime_error("predicate failure");
  });
  j->push_back("must not run");
}

TEST_F(Routines, ThrowingWaitUntilPredicateIsLoggedAndEndsOnlyItsRoutine) {
  testsupport::LogCapture logs;
  const auto id = runner.Start(owner, WaitsOnThrowingPredicate(&j));
  runner.Start(owner, Forever(&j));
  engine.Tick(0.1f);
  // The first tick is the endless routine's run inside Start. In the frame the predicate throws,
  // and the routine behind it still gets its turn.
  EXPECT_EQ(j, (Journal{"tick", "predicate", "tick"}));
  EXPECT_TRUE(logs.Contains("predicate failure"));
  EXPECT_FALSE(runner.IsRunning(id));
  engine.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"tick", "predicate", "tick", "tick"}));
  EXPECT_EQ(runner.RunningCount(), 1u);
}

}  // namespace

namespace {

// The tag is taken by value so that the coroutine frame owns a copy; a reference to the caller's
// temporary string would dangle after the first wait.
Routine Counting(Journal* j, std::string tag, int frames) {
  int n = 0;  // lives in the frame: a reused frame must start it afresh
  for (; n < frames; ++n) {
    j->push_back(tag + std::to_string(n));
    co_await engine::NextFrame();
  }
  j->push_back(tag + " end");
}

Routine CountingParent(Journal* j, std::string tag) {
  // A hundred frames are far more than the test runs before it ends the parent, so the child is
  // still waiting then.
  co_await Counting(j, tag, 100);
}

// Routine frames are reused once their routine has ended: a routine started after another ended
// (however it ended) runs from its own start with its own locals, and the old one never resumes.
struct ReuseCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  // Ends the old routine. A plain function pointer is enough because the lambdas in the table
  // capture nothing.
  void (*end)(engine::Engine& engine, engine::RoutineRunner& runner, engine::RoutineId id,
              engine::Node* owner);
  bool nested;
};

class RoutineFrameReuse : public testing::TestWithParam<ReuseCase> {};

TEST_P(RoutineFrameReuse, NewRoutineRunsFromItsStartAndTheOldNeverResumes) {
  const ReuseCase& c = GetParam();
  Journal j;
  Engine engine;
  engine::Node* first = engine.CreateNode("First");
  engine::Node* second = engine.CreateNode("Second");
  const engine::RoutineId old = c.nested ? engine.routines().Start(first, CountingParent(&j, "a"))
                                         : engine.routines().Start(first, Counting(&j, "a", 3));
  engine.Tick(0.1f);
  c.end(engine, engine.routines(), old, first);
  // Destroy takes effect when a frame ends, so this frame is needed before the old routine is
  // really gone. What it may still write here is cleared below.
  engine.Tick(0.1f);
  j.clear();
  // Owned by the second node because the first may be destroyed. "b0" is written inside Start,
  // "b1" in the first frame and "b end" in the second.
  const engine::RoutineId fresh = engine.routines().Start(second, Counting(&j, "b", 2));
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(j, (Journal{"b0", "b1", "b end"}));
  EXPECT_FALSE(engine.routines().IsRunning(old));
  EXPECT_FALSE(engine.routines().IsRunning(fresh));
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, RoutineFrameReuse,
                         testing::Values(ReuseCase{"Stopped",
                                                   [](Engine&, engine::RoutineRunner& r, engine::RoutineId id,
                                                      engine::Node*) { r.Stop(id); },
                                                   false},
                                         ReuseCase{"StoppedWhileWaitingOnAChild",
                                                   [](Engine&, engine::RoutineRunner& r, engine::RoutineId id,
                                                      engine::Node*) { r.Stop(id); },
                                                   true},
                                         ReuseCase{"OwnerDestroyed",
                                                   [](Engine& e, engine::RoutineRunner&, engine::RoutineId,
                                                      engine::Node* owner) { e.Destroy(owner); },
                                                   false},
                                         ReuseCase{"OwnerOfParentAndChildDestroyed",
                                                   [](Engine& e, engine::RoutineRunner&, engine::RoutineId,
                                                      engine::Node* owner) { e.Destroy(owner); },
                                                   true},
                                         ReuseCase{"Finished",
                                                   [](Engine& e, engine::RoutineRunner&, engine::RoutineId,
                                                      engine::Node*) { e.RunFor(1.0, 0.1f); },
                                                   false}),
                         [](const testing::TestParamInfo<ReuseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
