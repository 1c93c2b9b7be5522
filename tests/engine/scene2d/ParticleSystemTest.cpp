#include <gtest/gtest.h>

#include <functional>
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
  std::function<void()> onStop;
  void OnParticleSystemStopped() override {
    ++stops;
    if (onStop) onStop();
  }
};

class Particles : public testing::Test {
 protected:
  Engine engine;
  testsupport::LogCapture logs;
  engine::Node* node = engine.CreateNode("Effect");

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
  static std::string State(const ParticleSystem& p) {
    return p.isStopped() ? "stopped" : p.isPlaying() ? "playing" : "waiting";
  }
};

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
  EXPECT_FALSE(p->isStopped());
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  engine.RunFor(1.1, kStep);
  EXPECT_TRUE(p->isStopped());
}

TEST_F(Particles, PlayOnAwakeGivesWayToAnEarlierPlayOrStop) {
  ParticleSystem* stoppedFirst = Emitter(0, 1, false);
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
  auto* second = node->AddComponent<StopCounter>();
  auto* elsewhere = engine.CreateNode("Child", node)->AddComponent<StopCounter>();
  // A listener that adds another is fine; the new one is not told about this stop.
  first->onStop = [&] { node->AddComponent<StopCounter>(); };
  engine.RunFor(1, kStep);
  EXPECT_TRUE(p->isStopped());
  EXPECT_EQ(first->stops, 1);
  EXPECT_EQ(second->stops, 1);
  EXPECT_EQ(elsewhere->stops, 0);
  EXPECT_EQ(node->GetComponents<StopCounter>().back()->stops, 0);
}

TEST_F(Particles, DestroyRemovesTheEmittersNodeAtTheEndOfTheFrame) {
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
  engine.RunFor(0.45, kStep);
  EXPECT_TRUE(alive.IsValid());
  engine.RunFor(0.1, kStep);
  EXPECT_FALSE(alive.IsValid());
}

TEST_F(Particles, AnEmitterFollowsTheEnginesTimeScale) {
  ParticleSystem* p = Emitter(0, 1, false);
  engine.SetTimeScale(0.5f);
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
  engine.RunFor(0.6, kStep);
  EXPECT_FALSE(alive.IsValid());

  struct Bad {
    const char* settings;
    const char* key;
  };
  for (const Bad& bad :
       {Bad{R"({"stopAction": "Explode"})", "stopAction: expected one of None, Destroy, Callback"},
        Bad{R"({"duration": -1})", "duration"}, Bad{R"({"count": 2.5})", "count"},
        Bad{R"({"loop": "yes"})", "loop"}, Bad{R"({"lifetime": 0})", "lifetime"}}) {
    ParticleSystem fresh;
    error.clear();
    EXPECT_FALSE(fresh.Configure(Json(bad.settings), error)) << bad.settings;
    EXPECT_NE(error.find(bad.key), std::string::npos) << error;
  }
}

}  // namespace
