/*
 * Plays tweens and sequences on nodes through a running engine and compares positions, handle
 * state and callback order after a given time. A tween is made by a free function, configured
 * through its handle and stepped by the engine's frames; it takes its start value when it begins,
 * not when it is made. The fixture's Note callbacks write into one log, so order and number of
 * calls can be compared. Handles go stale when a tween ends, and several tests check that a stale
 * one changes nothing. Most steps are binary fractions such as 0.125 and 0.25, which add up
 * without rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Tween.h"
#include "support/LogCapture.h"

namespace {

using engine::DOSequence;
using engine::Ease;
using engine::Engine;
using engine::LoopType;
using engine::Node;
using engine::Sequence;
using engine::TweenRef;
using engine::Vec3;

// Compares each component on its own, with the tolerance included. A NaN component fails, since no
// comparison with it is true. The failure text carries both vectors.
testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
      std::abs(actual.z - expected.z) <= tol)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                     << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z
                                     << ")";
}

// Anything with an alpha, as images, texts and canvas groups have.
class Faded : public engine::Object {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

 private:
  // Starts opaque, so the fade to 0.25 in the property table passes 0.625 at its midpoint.
  float alpha_ = 1;
};

class Tweens : public testing::Test {
 protected:
  // The text is copied into the callback but the log is reached through this, so such a callback
  // may not run after the fixture is gone.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
  }
  float X(Node* n) const { return n->localPosition().x; }
  float Y(Node* n) const { return n->localPosition().y; }

  // Declared before engine so that it is destroyed after it: callbacks held by leftover tweens
  // point at this log.
  std::vector<std::string> log;
  Engine engine;
  Node* node = engine.CreateNode("Node");
  Node* other = engine.CreateNode("Other");
};

// ---- property tweens ----

struct Scene {
  Node* node;
  Faded* fader;
  // Stands in the test's loop body; DOValue copies this pointer into its setter.
  float* value;
};

// One row per tween function: make starts the tween over one second, read returns the tweened
// value as a vector, and end is what it must arrive at. Single numbers such as alpha go into x
// with the other components at zero, so that one comparison serves all rows.
struct PropertyCase {
  const char* name;
  std::function<TweenRef(Scene&)> make;
  std::function<Vec3(Scene&)> read;
  Vec3 end;
  bool exactEnd;  // local values are written as given; world ones go through the parent's transform
};

const PropertyCase kProperties[] = {
    {"DOMove",
     [](Scene& s) {
       return engine::DOMove(s.node, {20, 5, 0}, 1);
     },
     [](Scene& s) { return s.node->position(); },
     {20, 5, 0},
     false},
    {"DOMoveX",
     [](Scene& s) { return engine::DOMoveX(s.node, 20, 1); },
     [](Scene& s) { return s.node->position(); },
     {20, 0, 0},
     false},
    {"DOMoveY",
     [](Scene& s) { return engine::DOMoveY(s.node, 5, 1); },
     [](Scene& s) { return s.node->position(); },
     {0, 5, 0},
     false},
    {"DOLocalMove",
     [](Scene& s) {
       // The child starts at local (1, 1, 0), so the midpoint is (2, 3, 0).
       return engine::DOLocalMove(s.node, {3, 5, 0}, 1);
     },
     [](Scene& s) { return s.node->localPosition(); },
     {3, 5, 0},
     true},
    {"DOLocalMoveX",
     [](Scene& s) { return engine::DOLocalMoveX(s.node, 3, 1); },
     [](Scene& s) { return s.node->localPosition(); },
     {3, 1, 0},
     true},
    {"DOLocalMoveY",
     [](Scene& s) { return engine::DOLocalMoveY(s.node, 5, 1); },
     [](Scene& s) { return s.node->localPosition(); },
     {1, 5, 0},
     true},
    {"DOScale(Vec3)",
     [](Scene& s) {
       return engine::DOScale(s.node, Vec3{2, 3, 1}, 1);
     },
     [](Scene& s) { return s.node->localScale(); },
     {2, 3, 1},
     true},
    {"DOScale(float)",
     [](Scene& s) { return engine::DOScale(s.node, 3.0f, 1); },
     [](Scene& s) { return s.node->localScale(); },
     {3, 3, 3},
     true},
    {"DOLocalRotate",
     [](Scene& s) {
       // The local angle starts at 10 degrees and passes 50 on its way to 90.
       return engine::DOLocalRotate(s.node, {0, 0, 90}, 1);
     },
     [](Scene& s) { return s.node->localEulerAngles(); },
     {0, 0, 90},
     true},
    {"DORotate",
     [](Scene& s) {
       // In world terms the child starts at 30 + 10 = 40 degrees, so the midpoint is 65 and not
       // the 50 of the local row.
       return engine::DORotate(s.node, {0, 0, 90}, 1);
     },
     [](Scene& s) { return s.node->eulerAngles(); },
     {0, 0, 90},
     false},
    {"DOFade",
     [](Scene& s) { return engine::DOFade(s.fader, 0.25f, 1); },
     [](Scene& s) {
       return Vec3{s.fader->alpha(), 0, 0};
     },
     {0.25f, 0, 0},
     true},
    {"DOValue",
     [](Scene& s) { return engine::DOValue(s.node, 2, 4, 1, [v = s.value](float x) { *v = x; }); },
     [](Scene& s) {
       return Vec3{*s.value, 0, 0};
     },
     {4, 0, 0},
     true},
};

TEST_F(Tweens, PropertyTweensPassTheMidpointAndEndOnTheirValue) {
  for (const PropertyCase& c : kProperties) {
    SCOPED_TRACE(c.name);
    Node* parent = engine.CreateNode("Parent");
    // The parent is moved and turned so that local and world values differ. With an identity
    // parent a tween that wrote the wrong one would still pass.
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 30});
    Node* child = parent->AddChild("Child");
    child->SetLocalPosition({1, 1, 0});
    child->SetLocalEulerAngles({0, 0, 10});
    Faded fader;
    float value = 2;
    Scene scene{child, &fader, &value};

    // The axis tweens keep the other components: read them from the start.
    const Vec3 start = c.read(scene);
    // For the two world axis rows the table cannot know the untouched component, because it
    // depends on the turned parent: the child's world position is about (10.37, 1.37, 0), so
    // DOMoveX must end at y 1.37 and not at 0.
    Vec3 end = c.end;
    if (std::string(c.name) == "DOMoveX") end.y = start.y;
    if (std::string(c.name) == "DOMoveY") end.x = start.x;

    TweenRef t = c.make(scene).SetEase(Ease::Linear);
    // Four steps of 0.125 land exactly on the midpoint and four more on the end.
    engine.RunFor(0.5, 0.125f);
    EXPECT_TRUE(Near(c.read(scene), engine::Lerp(start, end, 0.5f)));
    engine.RunFor(0.5, 0.125f);
    // Local values must match to the last bit, so the final step has to write the given end and
    // not an interpolated one.
    if (c.exactEnd) {
      EXPECT_EQ(c.read(scene), end);
    } else {
      EXPECT_TRUE(Near(c.read(scene), end));
    }
    // A finished tween is removed unless it was told to stay.
    EXPECT_FALSE(t.IsActive());
    engine.DestroyImmediate(parent);
  }
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
  engine::DOLocalMoveX(node, 1, 1);
  engine.RunFor(0.5, 0.125f);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75; a linear tween would be at 0.5.
  EXPECT_NEAR(X(node), 0.75f, 1e-5f);
}

TEST_F(Tweens, PathRunsThroughItsPointsAtConstantSpeed) {
  node->SetPosition({0, 0, 0});
  // The path starts at the node's own position. Its legs are 1 and 2 units long, 3 units in 3
  // seconds, so the corner is reached after 1 second and the middle of the second leg after 2.
  // Equal time per leg would put the corner at 1.5 seconds.
  engine::DOPath(node, {{1, 0, 0}, {1, 2, 0}}, 3).SetEase(Ease::Linear);
  engine.RunFor(0.5, 0.125f);
  EXPECT_TRUE(Near(node->position(), {0.5f, 0, 0}));
  engine.RunFor(0.5, 0.125f);
  EXPECT_TRUE(Near(node->position(), {1, 0, 0}));
  engine.RunFor(1, 0.125f);
  EXPECT_TRUE(Near(node->position(), {1, 1, 0}));
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(node->position(), (Vec3{1, 2, 0}));
}

// Records a shake of strength 2 around (5, 5, 0) in an engine of its own, so the random numbers
// depend on the seed alone. The twenty frames of 0.05 cover the one second of the shake, and one
// more is taken after its end, which makes 21 entries.
std::vector<Vec3> ShakeTrace(uint64_t seed) {
  engine::EngineSettings settings;
  settings.seed = seed;
  Engine e(std::move(settings));
  Node* n = e.CreateNode("Shaken");
  n->SetLocalPosition({5, 5, 0});
  engine::DOShakePosition(n, 1.0f, 2.0f);
  std::vector<Vec3> trace;
  for (int i = 0; i < 20; ++i) {
    e.Tick(0.05f);
    trace.push_back(n->localPosition());
  }
  e.Tick(0.05f);
  trace.push_back(n->localPosition());
  return trace;
}

TEST_F(Tweens, ShakeStaysWithinStrengthFadesOutAndEndsAtTheStart) {
  const std::vector<Vec3> trace = ShakeTrace(7);
  float early = 0, late = 0;
  for (size_t i = 0; i < 20; ++i) {
    const Vec3 offset = trace[i] - Vec3{5, 5, 0};
    EXPECT_LE(offset.Length(), 2.0f + 1e-4f) << "frame " << i;
    EXPECT_EQ(offset.z, 0.0f) << "a float strength shakes in the plane";
    // Compares the largest offset of the first six frames with that of the last four. Maxima are
    // used because a single frame may pass close to the centre at any time.
    if (i < 6) early = std::max(early, offset.Length());
    if (i >= 16) late = std::max(late, offset.Length());
  }
  // Without this a shake that barely moves would meet the other checks.
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(late, early);
  EXPECT_EQ(trace[19], (Vec3{5, 5, 0})) << "the last frame writes the start position exactly";
  EXPECT_EQ(trace.back(), (Vec3{5, 5, 0}));
}

TEST_F(Tweens, ShakeIsDeterministicForASeed) {
  EXPECT_EQ(ShakeTrace(7), ShakeTrace(7));
  // Guards against a shake that ignores the seed, which would pass the equality above.
  EXPECT_NE(ShakeTrace(7), ShakeTrace(8));
}

TEST_F(Tweens, ShakeGoesThroughFadingPointsInTurningDirections) {
  auto scripted = std::make_unique<engine::ScriptedRandom>();
  for (int i = 0; i < 4; ++i) scripted->QueueFloat(0);  // first direction 0°, then no extra turn
  // The engine takes the scripted generator over, so the values have to be queued before the move,
  // and it must be in place before the shake is made.
  engine.SetRandom(std::move(scripted));
  node->SetLocalPosition({5, 5, 0});
  // Four shakes of strength 2 fading by quarters: x offsets 2, -1.5, 1, -0.5, then back; 0.2 s apart.
  engine::DOShakePosition(node, 1.0f, 2.0f, 4, 0);
  // Samples are 0.1 s apart, half a leg, so they alternate between the middle of a leg and its
  // end. From 2 to -1.5 the middle is 0.25, from -1.5 to 1 it is -0.25, and the last entry is
  // halfway from -0.5 back to 0.
  const float expected[] = {1, 2, 0.25f, -1.5f, -0.25f, 1, 0.25f, -0.5f, -0.25f};
  for (float x : expected) {
    engine.Tick(0.1f);
    EXPECT_TRUE(Near(node->localPosition(), {5 + x, 5, 0}));
  }
  engine.Tick(0.1f);
  EXPECT_EQ(node->localPosition(), (Vec3{5, 5, 0}));
}

// ---- timing ----

TEST_F(Tweens, DelayWaitsThenCapturesTheStartValue) {
  engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
  engine.RunFor(0.4, 0.1f);
  EXPECT_EQ(X(node), 0.0f);
  EXPECT_TRUE(log.empty());
  node->SetLocalPosition({-1, 0, 0});  // the tween has not started: it will start from here
  // The clock is now at 1.0, which is 0.5 into the tween. From -1 to 1 that gives 0; a start value
  // taken at creation would have given 0.5.
  engine.RunFor(0.6, 0.1f);
  EXPECT_NEAR(X(node), 0.0f, 1e-5f);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  engine.RunFor(0.6, 0.1f);
  EXPECT_EQ(X(node), 1.0f);
}

TEST_F(Tweens, ChainedTweensStartWhereThePreviousEnded) {
  engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear);
  engine::DOLocalMoveX(node, 3, 1).SetEase(Ease::Linear).SetDelay(1);
  engine.RunFor(1.5, 0.25f);
  // The second tween begins at 1 s with x at 1 and is halfway to 3. Had it kept the 0 from the
  // time it was made, x would be 1.5.
  EXPECT_NEAR(X(node), 2.0f, 1e-5f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(X(node), 3.0f);
}

// Expected x after 1.25 and 1.5 seconds and at the end of two loops of one second each; the first
// two times lie in the second loop.
struct LoopCase {
  LoopType type;
  Ease ease;
  float at1_25;
  float at1_5;
  float end;
};

// Yoyo runs the eased curve itself backwards. A quarter into the second loop OutQuad is read at
// 0.75, which gives 1 - 0.25^2 = 0.9375, while Restart reads it at 0.25 and gets 0.4375.
// Incremental adds the distance of the finished loop, so 0.25 becomes 1.25.
const LoopCase kLoops[] = {
    {LoopType::Restart, Ease::Linear, 0.25f, 0.5f, 1},
    {LoopType::Yoyo, Ease::Linear, 0.75f, 0.5f, 0},
    {LoopType::Incremental, Ease::Linear, 1.25f, 1.5f, 2},
    {LoopType::Restart, Ease::OutQuad, 0.4375f, 0.75f, 1},
    {LoopType::Yoyo, Ease::OutQuad, 0.9375f, 0.75f, 0},
};

TEST_F(Tweens, TwoLoopsRestartYoyoOrIncrement) {
  for (const LoopCase& c : kLoops) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(engine::EaseName(c.ease));
    log.clear();
    node->SetLocalPosition({0, 0, 0});
    engine::DOLocalMoveX(node, 1, 1)
        .SetEase(c.ease)
        .SetLoops(2, c.type)
        .OnStepComplete(Note("loop"))
        .OnComplete(Note("complete"));
    engine.RunFor(1.25, 0.25f);
    EXPECT_NEAR(X(node), c.at1_25, 1e-5f);
    engine.RunFor(0.25, 0.25f);
    EXPECT_NEAR(X(node), c.at1_5, 1e-5f);
    engine.RunFor(1, 0.25f);
    EXPECT_EQ(X(node), c.end);
    // The step callback marks the end between two loops. The last loop reports only its
    // completion, so two loops give one "loop".
    EXPECT_EQ(log, (std::vector<std::string>{"loop", "complete"}));
  }
}

TEST_F(Tweens, OvershootOfAStepCarriesIntoTheNextLoop) {
  engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetLoops(3);
  // The fourth step goes from 0.9 to 1.2 and the 0.2 past the loop end is kept. Starting the new
  // loop at zero would lose a little time at each loop end.
  engine.RunFor(1.2, 0.3f);
  EXPECT_NEAR(X(node), 0.2f, 1e-5f);
  engine.Tick(1.0f);
  EXPECT_NEAR(X(node), 0.2f, 1e-5f);
}

TEST_F(Tweens, OneLongFrameVisitsEveryLoopEnd) {
  int loops = 0;
  TweenRef t =
      engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetLoops(5).OnStepComplete([&] { ++loops; });
  // 3.5 seconds pass three loop ends and stop in the middle of the fourth loop. The next frame
  // passes the fourth end and then completes, so the step count ends at 4 and not 5.
  engine.Tick(3.5f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(t.CompletedLoops(), 3);
  engine.Tick(10.0f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(loops, 4);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, InfiniteLoopsNeverComplete) {
  TweenRef t =
      engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete(Note("complete"));
  engine.RunFor(10.25, 0.25f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(X(node), 0.25f, 1e-5f);
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_TRUE(std::isinf(t.Duration()));
  TweenRef yoyo = engine::DOLocalMoveY(other, 1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // 1001 finished loops is an odd number, so the yoyo is on its way back and a quarter into that
  // loop y is 0.75. An even count would give 0.25.
  engine.Tick(1001.25f);  // a frame of a thousand loops keeps the yoyo's direction
  EXPECT_NEAR(Y(other), 0.75f, 1e-3f);
  EXPECT_EQ(yoyo.CompletedLoops(), 1001);
  EXPECT_TRUE(log.empty());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, IgnoringTimeScaleUsesRealTime) {
  engine.SetTimeScale(0.5f);
  TweenRef scaled = engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on the real clock, so it ends after one second while the
  // scaled one is halfway.
  TweenRef real = engine::DOLocalMoveX(other, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  engine.RunFor(1, 0.125f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  EXPECT_EQ(X(other), 1.0f);
  EXPECT_FALSE(real.IsActive());

  // At scale zero the scaled clock stands still. The new tween spends 0.5 s on its delay and 0.5 s
  // moving, both on real time.
  engine.SetTimeScale(0);
  engine::DOLocalMoveY(other, 1, 1).SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.5f);
  engine.RunFor(1, 0.125f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f) << "a stopped clock holds scaled tweens";
  EXPECT_NEAR(Y(other), 0.5f, 1e-5f) << "the delay counts on the real clock too";
}

TEST_F(Tweens, ZeroDurationCompletesOnItsFirstStep) {
  engine::DOLocalMoveX(node, 4, 0).OnComplete(Note("complete"));
  // Even with no duration nothing is written at creation. The value arrives with the first frame,
  // and a frame of zero length is enough for that.
  EXPECT_EQ(X(node), 0.0f);
  engine.Tick(0.0f);
  EXPECT_EQ(X(node), 4.0f);
  engine.RunFor(1, 0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(Tweens, TweenMadeInATweenCallbackStepsInTheNextFrame) {
  engine::DOLocalMoveX(node, 1, 0.25f).OnComplete([this] {
    engine::DOLocalMoveY(node, 1, 0.25f).SetEase(Ease::Linear);
  });
  // This frame ends the first tween, whose callback makes the second. The new one stays at 0 here
  // and covers 0.125 of its 0.25 seconds in the next frame.
  engine.Tick(0.25f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(Y(node), 0.0f);
  engine.Tick(0.125f);
  EXPECT_NEAR(Y(node), 0.5f, 1e-5f);
}

TEST_F(Tweens, TweenMadeEarlierInTheFrameStepsInThatFramesTweenPhase) {
  // Timers run before tweens within a frame, so a tween made by a timer is stepped in the same
  // frame and by the full 0.25.
  engine.scheduler().After(node, 0, [this] { engine::DOLocalMoveY(node, 1, 1).SetEase(Ease::Linear); });
  engine.Tick(0.25f);
  EXPECT_NEAR(Y(node), 0.25f, 1e-5f);
}

// ---- callbacks and control ----

TEST_F(Tweens, CallbacksRunInOrderAndExactlyOnce) {
  engine::DOLocalMoveX(node, 1, 0.5f)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  engine.RunFor(2, 0.125f);
  // One start, four updates for 0.5 s in steps of 0.125, one completion and one kill make seven.
  // The remaining frames of the run add nothing, and the kill comes after the completion.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log.front(), "start");
  EXPECT_EQ(Count("update"), 4);
  EXPECT_EQ(log[5], "complete");
  EXPECT_EQ(log[6], "kill");
}

TEST_F(Tweens, KillStopsWhereItIsOrJumpsToTheEnd) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    log.clear();
    node->SetLocalPosition({0, 0, 0});
    TweenRef t = engine::DOLocalMoveX(node, 1, 1)
                     .SetEase(Ease::Linear)
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    engine.RunFor(0.5, 0.125f);
    // Takes effect inside the call: value and callbacks are checked before another frame runs.
    // With complete set the end value is written and OnComplete goes before OnKill.
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(X(node), complete ? 1.0f : 0.5f, 1e-5f);
    const std::vector<std::string> expected =
        complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
    EXPECT_EQ(log, expected);
    engine.RunFor(1, 0.125f);
    EXPECT_EQ(log.size(), complete ? 2u : 1u);
    // Killing a dead tween again is allowed and does nothing.
    t.Kill();
  }
}

TEST_F(Tweens, CompleteJumpsToTheEndAndAKeptTweenStaysPausedThere) {
  TweenRef t =
      engine::DOLocalMoveX(node, 1, 1).SetAutoKill(false).OnComplete(Note("complete")).OnKill(Note("kill"));
  // Completes a tween that has not had a frame yet, so the start capture and the jump to the end
  // both happen inside this call.
  t.Complete();
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  // A second Complete and a Play at the end must not run the completion callback again. Keeping
  // the tween alive with SetAutoKill(false) is what makes these calls reach it at all.
  t.Complete();
  t.Play();
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
  t.Kill();
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(Tweens, GotoJumpsAndPausesUnlessAskedToPlay) {
  TweenRef t = engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).OnComplete(Note("complete"));
  t.Goto(0.25f);
  EXPECT_NEAR(X(node), 0.25f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  engine.RunFor(0.5, 0.125f);
  EXPECT_NEAR(X(node), 0.25f, 1e-5f);
  // With the flag set the tween goes on from 0.5, and a quarter of a second later it is at 0.75.
  t.Goto(0.5f, true);
  engine.RunFor(0.25, 0.125f);
  EXPECT_NEAR(X(node), 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
  // A time past the end is cut to the end. It counts as a completion, so the callback runs and the
  // tween is removed.
  t.Goto(5);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, RestartAndRewindGoBackToTheStartValues) {
  TweenRef t =
      engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetDelay(0.25f).OnRewind(Note("rewind"));
  engine.RunFor(0.75, 0.125f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  // Restart writes the start value at once and begins with the delay again: 0.25 s of waiting and
  // 0.5 s of moving bring x back to 0.5.
  t.Restart();
  EXPECT_EQ(X(node), 0.0f);
  engine.RunFor(0.75, 0.125f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f) << "the delay counts again";
  t.Rewind();
  EXPECT_EQ(X(node), 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  // Restart is silent here; the single entry comes from Rewind, which also leaves the tween
  // paused.
  EXPECT_EQ(log, std::vector<std::string>{"rewind"});
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(X(node), 0.0f);
}

TEST_F(Tweens, FromStartsAtTheGivenValueAndRelativeAddsToTheStart) {
  // From swaps the roles: the given 0 becomes the start and the node's present scale of 1 the end.
  engine::DOScale(node, 0.0f, 1).From().SetEase(Ease::Linear);
  EXPECT_EQ(node->localScale(), (Vec3{0, 0, 0})) << "From jumps at once";
  engine.RunFor(0.5, 0.125f);
  EXPECT_TRUE(Near(node->localScale(), {0.5f, 0.5f, 0.5f}));
  engine.RunFor(0.5, 0.125f);
  EXPECT_EQ(node->localScale(), Vec3::One());

  other->SetLocalPosition({1, 0, 0});
  // The 2 is a distance here, so from 1 the tween ends at 3.
  engine::DOLocalMoveX(other, 2, 1).SetRelative().SetEase(Ease::Linear);
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(X(other), 3.0f);
}

TEST_F(Tweens, KillTweensOfKillsOnlyThatTargetsTweens) {
  engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).OnKill(Note("kill-x"));
  engine::DOScale(node, 2.0f, 1).SetEase(Ease::Linear).OnComplete(Note("complete-scale"));
  Sequence owned = DOSequence(node);
  owned.AppendInterval(1);
  TweenRef kept = engine::DOLocalMoveX(other, 1, 1).SetEase(Ease::Linear);
  engine.RunFor(0.5, 0.125f);
  EXPECT_TRUE(engine::IsTweening(node));
  // The sequence counts because node is its owner, which makes three with the move and the scale.
  // Completing them puts both properties at their ends and runs their callbacks, while the tween
  // on the other node plays on.
  EXPECT_EQ(engine::KillTweensOf(node, true), 3);
  EXPECT_FALSE(engine::IsTweening(node));
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(node->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(Count("kill-x"), 1);
  EXPECT_EQ(Count("complete-scale"), 1);
  engine.RunFor(0.5, 0.125f);
  EXPECT_EQ(X(other), 1.0f);
  EXPECT_FALSE(kept.IsActive());

  TweenRef tagged = engine::DOLocalMoveY(other, 1, 1).SetId(7);
  engine::DOLocalMoveY(node, 1, 1).SetId(8);
  EXPECT_EQ(engine::KillTweensById(7), 1);
  EXPECT_FALSE(tagged.IsActive());
  // Only the tween with id 8 is left, so the kill by id looked at the id and not at the target.
  EXPECT_EQ(engine.tweens().ActiveCount(), 1u);
}

// Killing a target's tweens skips targets without any; it must still reach tweens made after an
// earlier kill, one made by a completion callback while a kill runs, and a target tweened while it
// was idle in a pool (the shape of a tile's return: kill everything, hand it out, tween it again).
TEST_F(Tweens, KillTweensOfFindsTweensMadeAfterAnEarlierKill) {
  EXPECT_EQ(engine::KillTweensOf(node), 0);
  engine::DOLocalMoveX(node, 1, 1);
  EXPECT_EQ(engine::KillTweensOf(node), 1);
  EXPECT_EQ(engine::KillTweensOf(node), 0);
  TweenRef again = engine::DOLocalMoveY(node, 1, 1);
  EXPECT_EQ(engine::KillTweensOf(node), 1);
  EXPECT_FALSE(again.IsActive());

  TweenRef made;
  // The callback makes a tween on the very target whose tweens are being killed. That one is
  // neither counted nor killed by the running call, but the next call must find it.
  engine::DOScale(node, 2.0f, 1).OnComplete([&] { made = engine::DOLocalMoveX(node, 5, 1); });
  EXPECT_EQ(engine::KillTweensOf(node, true), 1);
  EXPECT_TRUE(made.IsActive());
  EXPECT_EQ(engine::KillTweensOf(node), 1);
  EXPECT_FALSE(made.IsActive());

  engine::DOLocalMoveY(node, 3, 1).SetId(4);
  // A kill by id also takes away the target's tween, so whatever the manager notes about targets
  // must still be right for the tween made next.
  EXPECT_EQ(engine::KillTweensById(4), 1);
  TweenRef byId = engine::DOLocalMoveY(node, 3, 1);
  EXPECT_EQ(engine::KillTweensOf(node), 1);
  EXPECT_FALSE(byId.IsActive());
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(Tweens, StaleHandlesDoNothingToTweensThatReuseTheirSlot) {
  TweenRef old = engine::DOLocalMoveX(node, 1, 0.1f);
  // The first frame of 0.125 is longer than the tween's 0.1 seconds, so it has ended and its slot
  // is free for the next one.
  engine.RunFor(0.25, 0.125f);
  ASSERT_FALSE(old.IsActive());
  TweenRef fresh = engine::DOLocalMoveY(node, 1, 1).SetEase(Ease::Linear);
  old.Kill();
  old.Complete();
  // If any of these calls reached the new tween, the delay of 5 s would keep y from arriving at 1
  // below and "stale" would be logged.
  old.SetDelay(5).SetLoops(3).OnComplete(Note("stale"));
  old.PlayBackwards();
  EXPECT_FALSE(old == fresh);
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(Y(node), 1.0f);
  EXPECT_TRUE(log.empty());
}

TEST_F(Tweens, BadInputIsLoggedAndGivesSafeHandles) {
  testsupport::LogCapture logs;
  TweenRef none = engine::DOMove(nullptr, {1, 1, 1}, 1);
  EXPECT_FALSE(none.IsActive());
  // An inactive handle accepts the usual chain of setters, so callers need no check after a failed
  // creation, and its callbacks do not run.
  none.SetEase(Ease::OutBack).OnComplete(Note("never")).Kill(true);
  EXPECT_TRUE(logs.Contains("DOMove: no node"));

  engine::DOLocalMoveX(node, 2, -1).OnComplete(Note("negative"));
  engine::DOLocalMoveY(node, 3, NAN);
  EXPECT_TRUE(logs.Contains("invalid duration"));
  // A negative or NaN duration is treated as zero, so both tweens reach their end values in this
  // one frame.
  engine.Tick(0.1f);
  EXPECT_EQ(X(node), 2.0f);
  EXPECT_EQ(Y(node), 3.0f);
  EXPECT_EQ(log, std::vector<std::string>{"negative"});

  Sequence s = DOSequence();
  s.Append(none);
  EXPECT_TRUE(logs.Contains("Sequence.Append: the tween is not active"));
  TweenRef twice = engine::DOScale(node, 2.0f, 1);
  // The first Append hands the tween over to the sequence, and the second is refused because a
  // tween can have one place only.
  s.Append(twice).Append(twice);
  EXPECT_TRUE(logs.Contains("already plays"));
  // Starts the sequence. Prepending would shift items that have begun to play, so it is refused
  // from here on.
  engine.Tick(0.1f);
  s.PrependInterval(1);
  EXPECT_TRUE(logs.Contains("the sequence has already started"));
  // A nested tween is run by its sequence, so a direct kill is logged and ignored and the tween
  // stays active.
  twice.Kill();
  EXPECT_TRUE(logs.Contains("ignored on a tween inside a sequence"));
  EXPECT_TRUE(twice.IsActive());
}

// ---- re-entrancy ----

TEST_F(Tweens, KillingItselfFromOnUpdateStopsAtOnce) {
  int updates = 0;
  TweenRef t;
  t = engine::DOLocalMoveX(node, 1, 1)
          .SetEase(Ease::Linear)
          .OnComplete(Note("complete"))
          .OnKill(Note("kill"));
  // Set in a separate step because the callback captures t by reference and needs the handle
  // stored in it first.
  t.OnUpdate([&] {
    if (++updates == 2) t.Kill();
  });
  engine.RunFor(2, 0.125f);
  EXPECT_EQ(updates, 2);
  // The second update comes at 0.25 s. The value of that step stays, and there is no completion.
  EXPECT_NEAR(X(node), 0.25f, 1e-5f);
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

TEST_F(Tweens, CompletingOrKillingItselfFromItsCallbacksRunsEachCallbackOnce) {
  TweenRef a;
  a = engine::DOLocalMoveX(node, 1, 1).OnComplete(Note("a-complete")).OnKill(Note("a-kill"));
  // Completing from the update callback ends the tween in its first frame, so there is one update,
  // followed by the completion and the kill.
  a.OnUpdate([&] {
    log.push_back("a-update");
    a.Complete();
  });
  TweenRef b;
  b = engine::DOLocalMoveY(node, 1, 0.25f).SetAutoKill(false).OnKill(Note("b-kill"));
  // b is kept alive at its end, so its only kill is the one asked for here, from within its
  // completion callback.
  b.OnComplete([&] {
    log.push_back("b-complete");
    b.Kill();
  });
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(Y(node), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a-update", "a-complete", "a-kill", "b-complete", "b-kill"}));
}

TEST_F(Tweens, CallbacksMayKillCompleteAndCreateOtherTweens) {
  Node* third = engine.CreateNode("Third");
  TweenRef first = engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear).OnComplete(Note("first-complete"));
  TweenRef later;
  TweenRef made;
  TweenRef driver = engine::DOLocalMoveY(other, 1, 1).SetEase(Ease::Linear);
  // Made after driver and so stepped after it. The kill from driver's first update therefore comes
  // before this tween has had any update.
  later = engine::DOLocalMoveX(third, 1, 1).OnUpdate(Note("later-update")).OnKill(Note("later-kill"));
  driver.OnUpdate([&] {
    // Holds only while made lives. It ends at 0.625 s and the update at 0.75 makes another, which
    // needs until 1.25 to finish, so one second sees a single "made-complete". The handles first
    // and later are stale by then and their kills do nothing.
    if (made.IsActive()) return;
    first.Kill(true);  // stepped already this frame
    later.Kill();      // not yet stepped this frame
    // Made and killed inside the same callback, before it has been stepped at all; the scale must
    // not show any of its 5.
    TweenRef doomed = engine::DOScale(third, 5.0f, 1);
    doomed.Kill();
    made = engine::DOScale(third, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("made-complete"));
  });
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(Count("first-complete"), 1);
  EXPECT_EQ(Count("later-update"), 0);
  EXPECT_EQ(Count("later-kill"), 1);
  EXPECT_EQ(Count("made-complete"), 1);
  EXPECT_EQ(third->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(Tweens, KillTweensOfFromInsideOneOfThoseTweens) {
  // The update of the first tween kills both tweens of the node, itself included. The second has
  // not been stepped in this frame, so "update-b" must not appear.
  engine::DOLocalMoveX(node, 1, 1).OnUpdate([this] { engine::KillTweensOf(node); }).OnKill(Note("kill-a"));
  engine::DOLocalMoveY(node, 1, 1).OnUpdate(Note("update-b")).OnKill(Note("kill-b"));
  engine.RunFor(1, 0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"kill-a", "kill-b"}));
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

enum class InCallback { Kill, KillAndComplete, DestroyOwner };

TEST_F(Tweens, ASequenceCallbackMayKillCompleteOrDestroyItsOwnSequence) {
  for (InCallback action : {InCallback::Kill, InCallback::KillAndComplete, InCallback::DestroyOwner}) {
    SCOPED_TRACE(static_cast<int>(action));
    log.clear();
    node->SetLocalPosition({0, 0, 0});
    Node* owner = engine.CreateNode("Owner");
    // The owner is a different node from the one being moved, so destroying it ends the sequence
    // but leaves node there to be read.
    Sequence s = DOSequence(owner);
    s.Append(engine::DOLocalMoveX(node, 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] {
          if (action == InCallback::Kill) s.Kill();
          if (action == InCallback::KillAndComplete) s.Kill(true);
          if (action == InCallback::DestroyOwner) engine.DestroyImmediate(owner);
        })
        .Append(engine::DOLocalMoveY(node, 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Note("after"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // The whole timeline lies inside this step, so the sequence must notice in the middle of its
    // walk that the callback has ended it.
    engine.Tick(2.0f);  // one step across the whole sequence
    EXPECT_EQ(X(node), 1.0f);
    EXPECT_FALSE(s.IsActive());
    switch (action) {
      // A plain kill stops the walk at the callback, so the second move and "after" are not
      // reached.
      case InCallback::Kill:
        EXPECT_EQ(Y(node), 0.0f);
        EXPECT_EQ(log, std::vector<std::string>{"kill"});
        break;
      // With completion the remaining items are applied first, so y is 1 and "after" comes before
      // the completion and the kill.
      case InCallback::KillAndComplete:
        EXPECT_EQ(Y(node), 1.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"after", "complete", "kill"}));
        break;
      // Losing the owner ends the sequence without any callback, not even OnKill.
      case InCallback::DestroyOwner:
        EXPECT_EQ(Y(node), 0.0f);
        EXPECT_TRUE(log.empty());
        break;
    }
    engine.RunFor(1, 0.25f);
    if (action != InCallback::DestroyOwner) engine.DestroyImmediate(owner);
  }
}

// Freeing a killed tween destroys its callbacks' captures; their destructors may use the manager.
TEST_F(Tweens, CapturedStateMayUseTheManagerWhileTheTweenIsFreed) {
  struct KillsOnDestruction {
    KillsOnDestruction(TweenRef v, std::vector<std::string>* l) : victim(v), log(l) {}
    // Copying is ruled out so that the destructor, which kills and creates tweens, runs exactly
    // once for the object.
    KillsOnDestruction(const KillsOnDestruction&) = delete;
    TweenRef victim;
    std::vector<std::string>* log;
    ~KillsOnDestruction() {
      victim.Kill();
      engine::DOLocalMoveY(Engine::Current()->CreateNode("Late"), 1, 1);
      log->push_back("freed");
    }
  };
  TweenRef victim = engine::DOLocalMoveX(other, 1, 1).OnKill(Note("victim-kill"));
  auto guard = std::make_shared<KillsOnDestruction>(victim, &log);
  TweenRef t = engine::DOLocalMoveX(node, 1, 0.25f).OnUpdate([guard] {});
  // Leaves the update callback as the only holder of the object, so it is destroyed when the tween
  // frees its callbacks.
  guard.reset();
  engine.RunFor(0.5, 0.125f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(victim.IsActive());
  // The victim's kill callback runs inside the destructor, before "freed" is written. The tween
  // made there lasts one second and is still active after this run.
  EXPECT_EQ(log, (std::vector<std::string>{"victim-kill", "freed"}));
  EXPECT_EQ(engine.tweens().ActiveCount(), 1u) << "the tween made while freeing";
}

// ---- owner death ----

enum class Death { DestroyThenFrame, DestroyImmediate, DestroyImmediateFromOwnUpdate };

// Covers three kinds of tween that depend on the target: one on the node itself, one on its child,
// which goes with it, and a sequence owned by it. None of them may report an end.
TEST_F(Tweens, TweensDieSilentlyWithTheirTarget) {
  for (Death death :
       {Death::DestroyThenFrame, Death::DestroyImmediate, Death::DestroyImmediateFromOwnUpdate}) {
    SCOPED_TRACE(static_cast<int>(death));
    log.clear();
    Node* target = engine.CreateNode("Target");
    Node* child = target->AddChild("Child");
    int updates = 0;
    bool dead = false;
    engine::DOLocalMoveX(target, 1, 1)
        .OnUpdate([&] {
          log.push_back("update");
          // The counter moves only in the case that destroys the node from inside its own update,
          // which happens at the third one, at 0.375 s.
          if (death == Death::DestroyImmediateFromOwnUpdate && ++updates == 3) {
            engine.DestroyImmediate(target);
            dead = true;
          }
        })
        .OnStepComplete(Note("loop"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"))
        .SetLoops(2);
    engine::DOScale(child, 2.0f, 1).OnComplete(Note("child-complete")).OnKill(Note("child-kill"));
    Sequence s = DOSequence(target);
    s.Append(engine::DOLocalMoveY(child, 1, 1))
        .AppendCallback(Note("seq-callback"))
        .OnComplete(Note("seq-complete"))
        .OnKill(Note("seq-kill"));
    engine.RunFor(0.5, 0.125f);
    if (death == Death::DestroyThenFrame) {
      engine.Destroy(target);
      engine.Tick(0.125f);  // the frame that frees it
    } else if (death == Death::DestroyImmediate) {
      engine.DestroyImmediate(target);
    }
    EXPECT_EQ(dead, death == Death::DestroyImmediateFromOwnUpdate);
    // Taken after the death because updates are expected before it. The three seconds that follow
    // would be long enough for each of these tweens to finish if it were still alive.
    const size_t before = log.size();
    engine.RunFor(3, 0.125f);
    EXPECT_EQ(log.size(), before) << "no callback after the target died";
    for (const char* never : {"complete", "kill", "loop", "child-complete", "child-kill", "seq-callback",
                              "seq-complete", "seq-kill"}) {
      EXPECT_EQ(Count(never), 0) << never;
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
  }
}

TEST_F(Tweens, ASequenceSkipsANestedTweenWhoseTargetDied) {
  Node* doomed = engine.CreateNode("Doomed");
  Sequence s = DOSequence();
  // The sequence has no owner, so losing the first item's node does not end it. The item keeps its
  // second in the timeline, the callback comes at 1 s and the next move ends at 2 s.
  s.Append(engine::DOLocalMoveX(doomed, 1, 1).OnComplete(Note("doomed-complete")))
      .AppendCallback(Note("callback"))
      .Append(engine::DOLocalMoveX(node, 1, 1))
      .OnComplete(Note("complete"));
  engine.RunFor(0.5, 0.125f);
  engine.DestroyImmediate(doomed);
  engine.RunFor(2, 0.125f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(Tweens, ClosingADialogPlaysItsOpeningBackwardsAndDestroysIt) {
  Node* dialog = engine.CreateNode("Dialog");
  engine::Handle<Node> handle(dialog);
  dialog->SetLocalScale({0, 0, 0});
  // Kept alive at its end. Otherwise it would be gone by the time the dialog closes, and the later
  // PlayBackwards would reach nothing and never rewind.
  TweenRef open = engine::DOScale(dialog, 1.0f, 0.5f).SetAutoKill(false).SetEase(Ease::OutBack);
  open.OnRewind([&] {
    log.push_back("rewind");
    // Destroys the tween's own target from inside its callback. The node is freed at the end of
    // the frame, and the tween has to go with it.
    engine.Destroy(dialog);
  });
  engine.RunFor(0.75, 0.125f);
  EXPECT_EQ(dialog->localScale(), Vec3::One());
  open.PlayBackwards();
  engine.RunFor(0.5, 0.125f);
  EXPECT_EQ(log, std::vector<std::string>{"rewind"});
  EXPECT_FALSE(handle.IsValid());
  engine.Tick(0.125f);
  EXPECT_FALSE(open.IsActive());
}

// ---- backwards ----

TEST_F(Tweens, PlayBackwardsReturnsToTheStartAndFiresOnRewind) {
  node->SetLocalScale({0, 0, 0});
  TweenRef t = engine::DOScale(node, 1.0f, 1)
                   .SetEase(Ease::Linear)
                   .SetAutoKill(false)
                   .OnComplete(Note("complete"))
                   .OnRewind(Note("rewind"));
  engine.RunFor(1.5, 0.25f);
  EXPECT_EQ(node->localScale(), Vec3::One());
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.PlayBackwards();
  EXPECT_TRUE(t.IsBackwards());
  // Played back from the end at 1, a quarter of a second leads to 0.75.
  engine.RunFor(0.25, 0.25f);
  EXPECT_TRUE(Near(node->localScale(), {0.75f, 0.75f, 0.75f}));
  engine.RunFor(0.25, 0.25f);
  EXPECT_TRUE(Near(node->localScale(), {0.5f, 0.5f, 0.5f}));
  // Twice the time that is left. The tween stops at the start, fires OnRewind once and stays there
  // paused.
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(node->localScale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "rewind"}));
  EXPECT_FALSE(t.IsPlaying());
  t.PlayForward();
  engine.RunFor(0.5, 0.25f);
  EXPECT_TRUE(Near(node->localScale(), {0.5f, 0.5f, 0.5f}));
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(node->localScale(), Vec3::One());
  // Each pass that arrives at the end reports a completion again; it is not limited to the first.
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "rewind", "complete"}));
}

TEST_F(Tweens, PlayBackwardsBeforeTheFirstStepRewindsAtOnce) {
  TweenRef t = engine::DOScale(node, 2.0f, 1).SetAutoKill(false).OnRewind(Note("rewind"));
  t.PlayBackwards();
  // The tween stands at its start already, so the first frame reports the rewind and leaves the
  // scale at 1.
  engine.Tick(0.1f);
  EXPECT_EQ(node->localScale(), Vec3::One());
  EXPECT_EQ(log, std::vector<std::string>{"rewind"});
}

// ---- sequences ----

struct Layout {
  Node* a;
  Node* b;
};

// Builds a timeline of 2.5 s: x moves from 0 to 1 s with the scale joined from 0 to 0.5, a pause
// lasts until 1.5, where the callback sits, and y moves from 1.5 to 2.5. The rotation is inserted
// from 0.25 to 0.75 and does not move the end. The log is held by reference and must outlive the
// sequence.
Sequence BuildTimeline(Layout l, std::vector<std::string>& log) {
  auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
  Sequence s = DOSequence();
  s.Append(engine::DOLocalMoveX(l.a, 1, 1)
               .SetEase(Ease::Linear)
               .OnStart(note("x-start"))
               .OnComplete(note("x-end")))
      .Join(engine::DOScale(l.a, 2.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&log, l] {
        // Writes both positions into the log to show the state at this point: the x move is
        // finished and the y move has not begun. The layout is captured by value since the
        // parameter is gone when the callback runs.
        log.push_back("callback x=" + std::to_string(l.a->localPosition().x) +
                      " y=" + std::to_string(l.b->localPosition().y));
      })
      .Append(engine::DOLocalMoveY(l.b, 1, 1).SetEase(Ease::Linear))
      .Insert(0.25f, engine::DOLocalRotate(l.b, {0, 0, 90}, 0.5f).SetEase(Ease::Linear))
      .OnComplete(note("done"));
  return s;
}

TEST_F(Tweens, SequenceLaysOutAppendJoinInsertIntervalAndCallbacks) {
  Sequence s = BuildTimeline({node, other}, log);
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(engine.tweens().ActiveCount(), 1u) << "nested tweens belong to the sequence";
  engine.RunFor(0.5, 0.25f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  EXPECT_EQ(node->localScale(), (Vec3{2, 2, 2}));
  // At 0.5 s the rotation is 0.25 into its 0.5 seconds, so it stands at 45 of 90 degrees.
  EXPECT_NEAR(other->localEulerAngles().z, 45.0f, 1e-4f);
  EXPECT_EQ(Y(other), 0.0f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(other->localEulerAngles().z, 90.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"x-start", "x-end"}));
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(log.back(), "callback x=1.000000 y=0.000000");
  EXPECT_EQ(Y(other), 0.0f);
  engine.RunFor(0.5, 0.25f);
  // The clock is at 2.0, half a second into the y move that began at 1.5.
  EXPECT_NEAR(Y(other), 0.5f, 1e-5f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(Y(other), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"x-start", "x-end", "callback x=1.000000 y=0.000000", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweens, OneBigStepThroughASequenceAppliesEveryItemInOrder) {
  Sequence s = BuildTimeline({node, other}, log);
  engine.Tick(10.0f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_EQ(node->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(other->localEulerAngles().z, 90.0f);
  EXPECT_EQ(Y(other), 1.0f);
  // The same log as with small steps. The callback still reads y as 0, so items are applied in
  // timeline order and not all moved to their ends first.
  EXPECT_EQ(log, (std::vector<std::string>{"x-start", "x-end", "callback x=1.000000 y=0.000000", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweens, CallbackOnAnExactStepBoundaryFiresOnce) {
  int fired = 0;
  Sequence s = DOSequence();
  s.AppendInterval(0.5f).AppendCallback([&] { ++fired; }).AppendInterval(0.5f);
  // The second step ends exactly on the callback's time and fires it. The step after that begins
  // on the same time and must not fire it again.
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(fired, 1);
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(fired, 1);

  int atZero = 0;
  // A sequence with only a callback has no length. A frame of zero is enough to run the callback
  // and complete it, and the later frame adds nothing.
  DOSequence().AppendCallback([&] { ++atZero; }).OnComplete(Note("empty-complete"));
  engine.Tick(0.0f);
  engine.Tick(0.1f);
  EXPECT_EQ(atZero, 1);
  EXPECT_EQ(log, std::vector<std::string>{"empty-complete"});
}

TEST_F(Tweens, SequenceCapturesNestedStartValuesWhenItReachesThem) {
  Sequence s = DOSequence();
  s.Append(engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear))
      .Append(engine::DOLocalMoveX(node, 3, 1).SetEase(Ease::Linear))
      .Insert(1.0f, engine::DOLocalMoveY(other, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f) << "a nested tween's delay shifts it";
  engine.RunFor(1.25, 0.25f);
  EXPECT_EQ(Y(other), 0.0f) << "a nested tween does not play by itself";
  engine.RunFor(0.25, 0.25f);
  // The second move took its start of 1 when the sequence reached it, so halfway to 3 it is at 2.
  // A start of 0 from creation would give 1.5.
  EXPECT_NEAR(X(node), 2.0f, 1e-5f);
  EXPECT_EQ(Y(other), 0.0f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(X(node), 3.0f);
  EXPECT_NEAR(Y(other), 0.5f, 1e-5f);
}

struct SequenceLoopCase {
  LoopType type;
  float at1_25;
  float end;
};

// The callback sits at 0.5, the middle of the pass, so it is met at 0.5 and 1.5 s whether the
// second pass runs forwards or backwards.
TEST_F(Tweens, SequenceLoopsRestartOrYoyoAndCallbacksFireOncePerPass) {
  for (const SequenceLoopCase& c :
       {SequenceLoopCase{LoopType::Restart, 0.25f, 1}, {LoopType::Yoyo, 0.75f, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    int fired = 0;
    node->SetLocalPosition({0, 0, 0});
    Sequence s = DOSequence();
    s.Append(engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { ++fired; });
    s.SetLoops(2, c.type);
    engine.RunFor(1.0, 0.25f);
    EXPECT_EQ(fired, 1);
    engine.RunFor(0.25, 0.25f);
    EXPECT_NEAR(X(node), c.at1_25, 1e-5f);
    engine.RunFor(0.25, 0.25f);
    EXPECT_EQ(fired, 2);
    engine.RunFor(1, 0.25f);
    EXPECT_EQ(X(node), c.end);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(Tweens, SequencePlaysBackwardsThroughItsItemsAndCallbacks) {
  Sequence s = DOSequence();
  s.Append(engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear))
      .AppendCallback(Note("callback"))
      .Append(engine::DOLocalMoveY(node, 1, 1).SetEase(Ease::Linear))
      .SetAutoKill(false)
      .OnComplete(Note("complete"))
      .OnRewind(Note("rewind"));
  engine.RunFor(2, 0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
  s.PlayBackwards();
  engine.RunFor(0.5, 0.25f);
  EXPECT_NEAR(Y(node), 0.5f, 1e-5f);
  // Going back from 2.0 to 1.5 stays inside the y move, so x must keep its end value.
  EXPECT_EQ(X(node), 1.0f);
  // Leads from 1.5 back to 0.75, over the callback at 1.0 and into the first move, whose x is then
  // 0.75.
  engine.RunFor(0.75, 0.25f);
  EXPECT_EQ(Y(node), 0.0f);
  EXPECT_NEAR(X(node), 0.75f, 1e-5f);
  EXPECT_EQ(Count("callback"), 2) << "crossed backwards";
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(X(node), 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "callback", "rewind"}));
  s.PlayForward();
  engine.RunFor(2, 0.25f);
  EXPECT_EQ(Y(node), 1.0f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"callback", "complete", "callback", "rewind", "callback", "complete"}));
}

TEST_F(Tweens, AStartedSequenceGrowsAtItsEndAndPlaysOnIntoTheNewItems) {
  Sequence s = DOSequence();
  s.Append(engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear)).OnComplete(Note("first-complete"));
  engine.RunFor(0.5, 0.25f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  s.Append(engine::DOLocalMoveX(node, 3, 1).SetEase(Ease::Linear).OnStart(Note("second-start")))
      .AppendCallback(Note("callback"))
      .OnComplete(Note("complete"));  // replaces the first completion
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  // The clock goes from 0.5 to 1.25. The first move ends at x 1 and the new one has had 0.25 s of
  // its way to 3, so x is 1 + 0.25 * 2 = 1.5. The old end at 1.0 is not reported as a completion.
  engine.Tick(0.75f);  // one step across the old end
  EXPECT_NEAR(X(node), 1.5f, 1e-5f) << "the new item starts where the old end left the node";
  EXPECT_EQ(log, std::vector<std::string>{"second-start"});
  engine.RunFor(0.75, 0.25f);
  EXPECT_EQ(X(node), 3.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"second-start", "callback", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

// One refused change: setUp prepares a sequence one second long, played says how far it runs, and
// change must then log message and leave the duration as it was.
struct GrowthRefusal {
  const char* name;
  std::function<void(Sequence&, Node*)> setUp;  // before the first step
  float played;                                 // seconds played before the change
  std::function<void(Sequence&, Node*)> change;
  const char* message;
};

// The first three rows append, which a plain running sequence allows. They are refused for being
// finished, for looping and for an ease over the whole length, since a new length would change the
// time already mapped. The last three place items before the end, which is refused once the
// sequence has started.
const GrowthRefusal kGrowthRefusals[] = {
    {"at its end, kept alive", [](Sequence& s, Node*) { s.SetAutoKill(false); }, 2,
     [](Sequence& s, Node* n) { s.Append(engine::DOLocalMoveY(n, 1, 1)); }, "can no longer grow"},
    {"looping", [](Sequence& s, Node*) { s.SetLoops(2); }, 0.5f,
     [](Sequence& s, Node*) { s.AppendInterval(1); }, "can no longer grow"},
    {"eased", [](Sequence& s, Node*) { s.SetEase(Ease::InQuad); }, 0.5f,
     [](Sequence& s, Node*) { s.AppendCallback([] {}); }, "can no longer grow"},
    {"join", nullptr, 0.5f, [](Sequence& s, Node* n) { s.Join(engine::DOLocalMoveY(n, 1, 1)); },
     "the sequence has already started"},
    {"insert", nullptr, 0.5f, [](Sequence& s, Node* n) { s.Insert(1.5f, engine::DOLocalMoveY(n, 1, 1)); },
     "the sequence has already started"},
    {"prepend", nullptr, 0.5f, [](Sequence& s, Node*) { s.PrependInterval(1); },
     "the sequence has already started"},
};

TEST_F(Tweens, AStartedSequenceRefusesChangesThatWouldAlterWhatHasPlayed) {
  for (const GrowthRefusal& c : kGrowthRefusals) {
    SCOPED_TRACE(c.name);
    testsupport::LogCapture logs;
    Sequence s = DOSequence();
    s.Append(engine::DOLocalMoveX(node, 1, 1));
    // The last three rows have no preparation, and calling an empty std::function would throw.
    if (c.setUp) c.setUp(s, node);
    engine.RunFor(c.played, 0.25f);
    const float before = s.Duration();
    c.change(s, other);
    EXPECT_TRUE(logs.Contains(c.message));
    EXPECT_EQ(s.Duration(), before);
    // Ends the sequence so that none is left moving the node during the next row.
    s.Kill();
  }

  testsupport::LogCapture logs;
  Sequence inner = DOSequence();
  inner.Append(engine::DOLocalMoveX(node, 1, 1));
  // The outer sequence is kept by the engine's tween manager and not by this temporary handle, so
  // it plays although nothing here holds it.
  DOSequence().Append(inner);
  engine.Tick(0.25f);
  inner.AppendInterval(1);
  EXPECT_TRUE(logs.Contains("can no longer grow")) << "a nested sequence keeps its place in its parent";
  EXPECT_FLOAT_EQ(inner.Duration(), 1.0f);
}

TEST_F(Tweens, ASequenceCallbackMayGrowItsOwnSequence) {
  int grown = 0, later = 0;
  Sequence s = DOSequence();
  s.SetAutoKill(false);
  s.AppendCallback([&] {
     ++grown;
     // The backwards pass runs this callback a second time, and without the check it would grow
     // the sequence again.
     if (grown > 1) return;
     // Enough items to move the timeline's storage while this callback runs.
     for (int i = 0; i < 64; ++i) s.AppendCallback([&later] { ++later; });
     // The pause was appended before the first frame, so the 64 callbacks land at 0.5 and this
     // move runs from 0.5 to 1.0.
     s.Append(engine::DOLocalMoveX(node, 1, 0.5f).SetEase(Ease::Linear));
   }).AppendInterval(0.5f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(grown, 1);
  EXPECT_EQ(later, 64);
  EXPECT_EQ(X(node), 0.0f);
  engine.RunFor(0.5, 0.25f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_TRUE(s.IsComplete());
  s.PlayBackwards();
  engine.RunFor(1, 0.25f);
  EXPECT_EQ(X(node), 0.0f);
  // The backwards pass meets the 64 added callbacks again, which doubles the count.
  EXPECT_EQ(later, 128);
  EXPECT_EQ(grown, 2) << "the growing callback is still in place for the backwards pass";
}

TEST_F(Tweens, SequencesNestAndKillWithCompleteFinishesEverything) {
  Sequence inner = DOSequence();
  inner.Append(engine::DOLocalMoveX(node, 1, 1).SetEase(Ease::Linear))
      .Append(engine::DOLocalMoveY(node, 1, 1).SetEase(Ease::Linear))
      .OnKill(Note("inner-kill"));
  Sequence outer = DOSequence();
  // The inner sequence takes up 0.5 to 2.5 of the outer one. After 1 s it is therefore 0.5 into
  // its x move, and after 2 s halfway through its y move.
  outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("callback")).OnKill(Note("outer-kill"));
  engine.RunFor(1.0, 0.25f);
  EXPECT_NEAR(X(node), 0.5f, 1e-5f);
  engine.RunFor(1.0, 0.25f);
  EXPECT_EQ(X(node), 1.0f);
  EXPECT_NEAR(Y(node), 0.5f, 1e-5f);
  outer.Kill(true);
  EXPECT_EQ(Y(node), 1.0f);
  // Completing plays out what was left, the y move and the callback. The nested sequence is then
  // ended before the one that holds it.
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "inner-kill", "outer-kill"}));
  EXPECT_FALSE(inner.IsActive());
}

}  // namespace

namespace {

// A tween's memory is reused once the tween is gone: a new tween of the same kind made after another
// ended (however it ended) moves only its own target, and the old handle stays stale.
struct TweenReuseCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and get what they need as
  // arguments.
  void (*end)(Engine& engine, engine::TweenRef& old, Node* target);
  bool destroysTarget = false;
};

class TweenReuse : public testing::TestWithParam<TweenReuseCase> {};

TEST_P(TweenReuse, NewTweenMovesOnlyItsTargetAndTheOldHandleIsStale) {
  Engine engine;
  Node* first = engine.CreateNode("First");
  Node* second = engine.CreateNode("Second");
  engine::TweenRef old = engine::DOMove(first, {5, 0, 0}, 1.0f);
  engine.Tick(0.1f);
  GetParam().end(engine, old, first);
  // Gives the manager a frame to release the ended tween before the next one of the same kind is
  // made.
  engine.Tick(0.1f);
  const bool firstAlive = !GetParam().destroysTarget;
  // A destroyed node must not be read, so its position is neither taken here nor compared at the
  // end.
  const float firstX = firstAlive ? first->localPosition().x : 0;
  // Moves along another axis than the old tween. If anything of the old target or end value were
  // left in the reused memory, second would get an x or first would move again.
  engine::TweenRef fresh = engine::DOMove(second, {0, 3, 0}, 0.5f);
  EXPECT_FALSE(old.IsActive());
  old.Kill();  // stale: must not reach the new tween
  EXPECT_TRUE(fresh.IsActive());
  engine.RunFor(1.0, 0.1f);
  EXPECT_EQ(second->localPosition().y, 3.0f);
  EXPECT_EQ(second->localPosition().x, 0.0f);
  if (firstAlive) {
    EXPECT_EQ(first->localPosition().x, firstX);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TweenReuse,
    testing::Values(TweenReuseCase{"Killed", [](Engine&, engine::TweenRef& t, Node*) { t.Kill(); }},
                    TweenReuseCase{"Completed", [](Engine&, engine::TweenRef& t, Node*) { t.Complete(); }},
                    TweenReuseCase{"RanToItsEnd",
                                   [](Engine& e, engine::TweenRef&, Node*) { e.RunFor(1.5, 0.1f); }},
                    TweenReuseCase{"TargetDestroyed",
                                   [](Engine& e, engine::TweenRef&, Node* n) {
                                     e.Destroy(n);  // gone at the frame's end
                                     e.Tick(0.1f);
                                   },
                                   true}),
    [](const testing::TestParamInfo<TweenReuseCase>& info) { return std::string(info.param.name); });

}  // namespace
