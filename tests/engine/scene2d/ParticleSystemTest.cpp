/*
 * Checks when particle emitters play and stop, what they do on stopping, and where their dots
 * show. The timing tests set up an emitter before the first frame and let the engine step it, so
 * delays, time scale and destruction go through real frames. Some of the dot tests advance the
 * emitter by hand and sample the dots at exact ages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/scene2d/ParticleSystem.h"
#include "support/LogCapture.h"

namespace {

using engine::Engine;
using engine::ParticleStopAction;
using engine::ParticleSystem;

constexpr float kStep = 0.05f;

// A parse failure fails the test but does not end it, and the value is returned all the same.
engine::JsonValue Json(const char* text) {
  engine::JsonValue v;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, v, error)) << error;
  return v;
}

// Counts the stops it hears, as an effect's controller does.
class StopCounter : public engine::Component, public engine::ParticleStopListener {
  ENGINE_COMPONENT(StopCounter)
 public:
  int stops = 0;
  // Runs inside the notification, after the count, so that a test can change the node while its
  // listeners are being told.
  std::function<void()> onStop;
  void OnParticleSystemStopped() override {
    ++stops;
    // Calling an empty std::function throws, and most counters here have none set.
    if (onStop) onStop();
  }
};

// Emitter puts its component on whatever node points to, so a test that wants a fresh node assigns
// it first.
class Particles : public testing::Test {
 protected:
  Engine engine;
  testsupport::LogCapture logs;
  engine::Node* node = engine.CreateNode("Effect");

  // The settings are written after the component is attached but before a frame runs. That is
  // early enough, because play on awake is acted on later, when the emitter starts.
  ParticleSystem* Emitter(float delay, float duration, bool loop, bool playOnAwake = true,
                          ParticleStopAction action = ParticleStopAction::None) {
    auto* p = node->AddComponent<ParticleSystem>();
    p->startDelay = delay;
    p->duration = duration;
    p->loop = loop;
    p->playOnAwake = playOnAwake;
    p->stopAction = action;
    return p;
  }
  // Stopped is asked first. An emitter in its start delay already counts as playing, so "waiting"
  // means one that was neither played nor stopped.
  static std::string State(const ParticleSystem& p) {
    return p.isStopped() ? "stopped" : p.isPlaying() ? "playing" : "waiting";
  }
};

// One emitter's settings and three moments to look at it. The moments must rise, because the test
// runs just the time between them.
struct Timeline {
  const char* name;
  float delay, duration;
  bool loop;
  struct Check {
    double at;  // seconds since the first frame
    const char* state;
    float time;  // the emitter's own time()
  };
  Check checks[3];
};

// With a delay of 0.5 and a duration of 1 the emitter's own time is 0 until 0.5 s, reads 0.5 at
// 1.0 s and stays at 1 from 1.5 s on. A looping one keeps counting past its duration: at 10.2 s it
// reads 10, not 0. A duration of zero is over in the first step.
const Timeline kTimelines[] = {
    {"DelayThenDuration", 0.5f, 1, false, {{0.3, "playing", 0}, {1.0, "playing", 0.5f}, {1.6, "stopped", 1}}},
    {"NoDelay", 0, 1, false, {{0.5, "playing", 0.5f}, {0.95, "playing", 0.95f}, {1.05, "stopped", 1}}},
    {"Looping", 0.2f, 1, true, {{0.1, "playing", 0}, {2.2, "playing", 2}, {10.2, "playing", 10}}},
    {"ZeroDuration", 0, 0, false, {{0.05, "stopped", 0}, {0.5, "stopped", 0}, {1, "stopped", 0}}},
};

class ParticleTimeline : public Particles, public testing::WithParamInterface<Timeline> {};

TEST_P(ParticleTimeline, WaitsItsDelayThenEmitsForItsDurationUnlessItLoops) {
  const Timeline& t = GetParam();
  ParticleSystem* p = Emitter(t.delay, t.duration, t.loop);
  double now = 0;
  for (const Timeline::Check& check : t.checks) {
    // The moments count from the start while RunFor takes a length, hence the difference.
    engine.RunFor(check.at - now, kStep);
    now = check.at;
    EXPECT_EQ(State(*p), check.state) << "at " << check.at;
    EXPECT_NEAR(p->time(), check.time, 1e-3f) << "at " << check.at;
  }
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleTimeline, testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, AnEmitterThatNeverPlayedIsWaitingNotStopped) {
  ParticleSystem* p = Emitter(0, 1, false, /*playOnAwake=*/false);
  engine.RunFor(3, kStep);
  // Three seconds is well past the duration, so the emitter cannot have played unseen; had it done
  // so, it would be stopped.
  EXPECT_FALSE(p->isStopped());
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  engine.RunFor(1.1, kStep);
  EXPECT_TRUE(p->isStopped());
}

TEST_F(Particles, PlayOnAwakeGivesWayToAnEarlierPlayOrStop) {
  ParticleSystem* stoppedFirst = Emitter(0, 1, false);
  // Stop on an emitter that has not played yet still counts. The first frame finds it stopped and
  // leaves it so, with its time at zero.
  stoppedFirst->Stop();
  ParticleSystem* playedFirst = Emitter(0.5f, 1, false);
  playedFirst->Play();
  engine.RunFor(0.6, kStep);
  EXPECT_TRUE(stoppedFirst->isStopped());
  EXPECT_EQ(stoppedFirst->time(), 0);
  EXPECT_NEAR(playedFirst->time(), 0.1f, 1e-3f);  // its delay was not restarted when it started
}

TEST_F(Particles, StopEndsAPlayAtOnceAndItsStopActionRunsOncePerPlay) {
  auto* counter = node->AddComponent<StopCounter>();
  ParticleSystem* p = Emitter(0, 2, false, true, ParticleStopAction::Callback);
  engine.RunFor(0.5, kStep);
  p->Stop();
  EXPECT_TRUE(p->isStopped());
  EXPECT_EQ(counter->stops, 1);
  // Neither a second Stop nor the passing of the original two seconds may tell the end of the same
  // play again.
  p->Stop();
  engine.RunFor(3, kStep);
  EXPECT_EQ(counter->stops, 1);

  p->Play();  // a new play: its end is told again
  engine.RunFor(2.1, kStep);
  EXPECT_TRUE(p->isStopped());
  EXPECT_EQ(counter->stops, 2);
}

TEST_F(Particles, CallbackTellsEveryListenerOnTheEmittersNodeOnly) {
  auto* first = node->AddComponent<StopCounter>();
  ParticleSystem* p = Emitter(0.1f, 0.3f, false, true, ParticleStopAction::Callback);
  // Added after the emitter, so being told must not depend on the order of the components. The
  // counter on the child node shows that the call stays on the emitter's own node.
  auto* second = node->AddComponent<StopCounter>();
  auto* elsewhere = engine.CreateNode("Child", node)->AddComponent<StopCounter>();
  // A listener that adds another is fine; the new one is not told about this stop.
  first->onStop = [&] { node->AddComponent<StopCounter>(); };
  engine.RunFor(1, kStep);
  EXPECT_TRUE(p->isStopped());
  EXPECT_EQ(first->stops, 1);
  EXPECT_EQ(second->stops, 1);
  EXPECT_EQ(elsewhere->stops, 0);
  // The last counter is the one added during the notification. The listeners told are those
  // present when the stop happened, so the list must not be walked live while it grows.
  EXPECT_EQ(node->GetComponents<StopCounter>().back()->stops, 0);
}

TEST_F(Particles, DestroyRemovesTheEmittersNodeAtTheEndOfTheFrame) {
  // The handle can be asked whether the node still exists, which the raw pointer cannot once the
  // node is freed.
  const engine::Handle<engine::Node> alive(node);
  ParticleSystem* p = Emitter(0, 0.5f, false, true, ParticleStopAction::Destroy);
  engine.RunFor(0.4, kStep);
  EXPECT_TRUE(alive.IsValid());
  p->Stop();
  EXPECT_TRUE(alive.IsValid());  // marked, freed by the frame
  EXPECT_TRUE(node->destroyPending());
  engine.Tick(kStep);
  EXPECT_FALSE(alive.IsValid());
}

TEST_F(Particles, ADestroyingEmitterThatRunsOutIsGoneAfterThatFrame) {
  const engine::Handle<engine::Node> alive(node);
  Emitter(0.2f, 0.3f, false, true, ParticleStopAction::Destroy);
  // The delay and duration end at 0.5 s, so the node is alive at 0.45 s and gone at 0.55 s.
  engine.RunFor(0.45, kStep);
  EXPECT_TRUE(alive.IsValid());
  engine.RunFor(0.1, kStep);
  EXPECT_FALSE(alive.IsValid());
}

TEST_F(Particles, AnEmitterFollowsTheEnginesTimeScale) {
  ParticleSystem* p = Emitter(0, 1, false);
  engine.SetTimeScale(0.5f);
  // At half speed 1.5 s of real time give the emitter 0.75 s, and at a scale of zero five more
  // seconds add nothing.
  engine.RunFor(1.5, kStep);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.75f, 1e-3f);
  engine.SetTimeScale(0);
  engine.RunFor(5, kStep);
  EXPECT_NEAR(p->time(), 0.75f, 1e-3f);
}

TEST_F(Particles, PrefabSettingsConfigureTheEmitterAndBadOnesAreNamed) {
  std::string error;
  auto tree =
      engine.resources().BuildTree(Json(R"({"name": "Sparks", "components": [{"$type": "ParticleSystem",
      "duration": 0.4, "startDelay": 0.1, "loop": false, "playOnAwake": false, "stopAction": "Destroy",
      "count": 5, "speed": 90, "lifetime": 0.3, "dotSize": 8, "color": [1, 0.5, 0]}]})"),
                                   error);
  ASSERT_TRUE(tree) << error;
  engine::Node* sparks = engine.Adopt(std::move(tree), nullptr);
  auto* p = sparks->GetComponent<ParticleSystem>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->raycastTarget);
  EXPECT_EQ(p->stopAction, ParticleStopAction::Destroy);
  EXPECT_EQ(p->count, 5);
  EXPECT_FLOAT_EQ(p->dotSize, 8);
  EXPECT_FLOAT_EQ(p->color.g, 0.5f);
  const engine::Handle<engine::Node> alive(sparks);
  engine.RunFor(1, kStep);
  EXPECT_TRUE(alive.IsValid());  // playOnAwake off: never played
  p->Play();
  // Delay and duration make 0.5 s, after which the Destroy action takes the whole node away, and p
  // with it.
  engine.RunFor(0.6, kStep);
  EXPECT_FALSE(alive.IsValid());

  struct Bad {
    const char* settings;
    const char* key;
  };
  // Each message has to contain the key at fault. Refused are an unknown action, values of the
  // wrong type, a fractional count, a negative duration or drag, a lifetime of zero and a spread
  // above 1.
  for (const Bad& bad :
       {Bad{R"({"stopAction": "Explode"})", "stopAction: expected one of None, Destroy, Callback"},
        Bad{R"({"duration": -1})", "duration"}, Bad{R"({"count": 2.5})", "count"},
        Bad{R"({"loop": "yes"})", "loop"}, Bad{R"({"lifetime": 0})", "lifetime"},
        Bad{R"({"speedSpread": 1.5})", "speedSpread"}, Bad{R"({"burst": 1})", "burst"},
        Bad{R"({"drag": -1})", "drag"}, Bad{R"({"worldSpace": "on"})", "worldSpace"}}) {
    ParticleSystem fresh;
    // Cleared so that a message left by the case before cannot pass for this one.
    error.clear();
    EXPECT_FALSE(fresh.Configure(Json(bad.settings), error)) << bad.settings;
    EXPECT_NE(error.find(bad.key), std::string::npos) << error;
  }
}

// The dots' paths: where each shows at a time, from the emitter's settings alone.
class ParticleDots : public Particles {
 protected:
  // Ten dots at a speed of 4, each living half a second, from an emitter that plays for a whole
  // second. It does not play on awake, so a test decides when its time starts.
  ParticleSystem* Burst() {
    ParticleSystem* p = Emitter(0, 1, false, false);
    p->burst = true;
    p->count = 10;
    p->speed = 4;
    p->lifetime = 0.5f;
    p->dotSize = 0.2f;
    return p;
  }
  // Sample tells through its result whether a dot shows at the emitter's present time, so asking
  // for each index counts the visible ones.
  static int Showing(const ParticleSystem& p) {
    int n = 0;
    engine::ParticleSample dot;
    for (int i = 0; i < p.count; ++i) n += p.Sample(i, dot) ? 1 : 0;
    return n;
  }
};

TEST_F(ParticleDots, ABurstLeavesAtOnceFadesOverItsLifetimeAndNeverFliesAgain) {
  ParticleSystem* p = Burst();
  EXPECT_EQ(Showing(*p), 0) << "not played";
  p->Play();
  p->Advance(0.01f);
  EXPECT_EQ(Showing(*p), 10) << "every dot leaves at once";
  engine::ParticleSample early, late;
  ASSERT_TRUE(p->Sample(3, early));
  // Brings the age to 0.25, half the lifetime, so the dot is 4 × 0.25 = 1 away from the centre and
  // its alpha is 0.5.
  p->Advance(0.24f);
  ASSERT_TRUE(p->Sample(3, late));
  EXPECT_NEAR(std::hypot(late.offset.x, late.offset.y), 4 * 0.25f, 1e-4f) << "speed × age without drag";
  EXPECT_NEAR(late.alpha, 0.5f, 1e-4f);
  EXPECT_LT(late.radius, early.radius);
  p->Advance(0.25f);
  EXPECT_EQ(Showing(*p), 0) << "faded out at its lifetime";
  // At 0.9 s the emitter still plays, and a dot that started over after its 0.5 s lifetime would
  // be showing again.
  p->Advance(0.4f);
  EXPECT_TRUE(p->isEmitting());
  EXPECT_EQ(Showing(*p), 0) << "a burst flies once while the emitter still plays";
}

TEST_F(ParticleDots, SettingsShapeThePathsAsTheySay) {
  struct Case {
    const char* name;
    float spread, drag, gravity;
    float minDistance, maxDistance;  // from the centre at age 0.4 (no gravity)
    float drop;                      // how far below its straight path dot 0 is
  };
  // At age 0.4 a dot at speed 4 is 1.6 away. A spread of 0.5 lets the speed run from 2 to 6, so
  // 0.8 to 2.4. A drag of 2 gives 4 × (1 - e^-0.8) / 2, about 1.10. Gravity 10 drops a dot by 0.5
  // × 10 × 0.16 = 0.8.
  const Case cases[] = {
      {"Straight", 0, 0, 0, 1.6f, 1.6f, 0},
      {"Spread", 0.5f, 0, 0, 0.8f, 2.4f, 0},
      {"Drag", 0, 2, 0, 4 * (1 - std::exp(-0.8f)) / 2, 4 * (1 - std::exp(-0.8f)) / 2, 0},
      {"Gravity", 0, 0, 10, 0, 1e9f, 0.5f * 10 * 0.4f * 0.4f},
  };
  for (const Case& c : cases) {
    // A node for each case, since Burst adds its emitter to the fixture's current node.
    node = engine.CreateNode(c.name);
    ParticleSystem* p = Burst();
    p->lifetime = 1;
    p->speedSpread = c.spread;
    p->drag = c.drag;
    p->gravity = c.gravity;
    p->Play();
    p->Advance(0.4f);
    std::set<int> speeds;
    for (int i = 0; i < p->count; ++i) {
      engine::ParticleSample dot;
      ASSERT_TRUE(p->Sample(i, dot)) << c.name;
      // Gravity bends the paths, so the distance from the centre says nothing about the speed; dot
      // 0 is checked on its own below.
      if (c.gravity > 0) continue;
      const float d = std::hypot(dot.offset.x, dot.offset.y);
      EXPECT_GE(d, c.minDistance - 1e-4f) << c.name << " dot " << i;
      EXPECT_LE(d, c.maxDistance + 1e-4f) << c.name << " dot " << i;
      // Kept in thousandths, so that rounding noise between equal speeds does not count as a
      // difference.
      speeds.insert(static_cast<int>(d * 1000));
    }
    if (c.spread > 0) {
      EXPECT_GT(speeds.size(), 5u) << c.name << ": the dots differ in speed";
    }
    if (c.gravity > 0) {
      engine::ParticleSample dot;
      // Dot 0 has no upward speed of its own, so its height comes from gravity alone.
      ASSERT_TRUE(p->Sample(0, dot));
      EXPECT_NEAR(dot.offset.x, 1.6f, 1e-4f) << "dot 0 leaves along +x";
      EXPECT_NEAR(dot.offset.y, -c.drop, 1e-4f) << c.name;
    }
  }
}

TEST_F(ParticleDots, AnEmitterThatPlaysOnEnablePlaysAgainEachTimeItsNodeIsSwitchedOn) {
  ParticleSystem* p = Burst();
  // Set after the node became active, so it first matters at the next switch on.
  p->playOnEnable = true;
  engine.RunFor(0.5, kStep);
  EXPECT_FALSE(p->isPlaying()) << "neither played on awake nor switched on since";
  for (int round = 0; round < 2; ++round) {
    node->SetActive(false);
    node->SetActive(true);
    // The play begins within SetActive, before a frame runs, and its time starts again from zero
    // in both rounds.
    EXPECT_TRUE(p->isEmitting()) << round;
    EXPECT_FLOAT_EQ(p->time(), 0) << round;
    engine.RunFor(0.1, kStep);
    EXPECT_EQ(Showing(*p), 10) << round;
    // Brings the round to 1.6 s, past the duration of 1, so the next one starts from a stopped
    // emitter.
    engine.RunFor(1.5, kStep);
    EXPECT_TRUE(p->isStopped()) << round;
  }

  node = engine.CreateNode("Plain");
  ParticleSystem* plain = Emitter(0, 0.2f, false);
  // This one plays on awake once and ends; play on awake must not be repeated when the node is
  // switched on again.
  engine.RunFor(1, kStep);
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_TRUE(plain->isStopped()) << "without the setting, switching on leaves it alone";
}

}  // namespace
