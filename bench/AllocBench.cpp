// Heap allocations in steady play, one benchmark per scenario, each measured after a warm-up so
// that pools and buffers have grown: an engine frame full of tweens and timers, an idle board frame,
// a board move (tap to settled), a battle frame while exchanges run. The bench binary counts its heap with
// the game's own counting operator new (app/HeapCounter.cpp); the count is read only around what is measured.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battle/CombatControl.h"
#include "bench/AllocCounter.h"
#include "bench/BattleExchanges.h"
#include "bench/BoardMoves.h"
#include "engine/core/Engine.h"
#include "engine/time/Tween.h"
#include "support/BattleWorld.h"
#include "support/BoardWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// ~500 running tweens of every kind, ~500 timers far from due, and a few timers due every frame.
void BuildBusyScene(engine::Engine& engine, int& fired) {
  engine::Node* timerOwner = engine.CreateNode("Timers");
  float value = 0;
  for (int i = 0; i < 500; ++i) {
    engine::Node* n = engine.CreateNode("Animated");
    const float d = 0.3f + 0.002f * static_cast<float>(i);
    switch (i % 10) {
      case 0:
        engine::DOLocalMove(n, {1, 2, 0}, d).SetLoops(-1, engine::LoopType::Yoyo);
        break;
      case 1:
        engine::DOScale(n, 2.0f, d).SetEase(engine::Ease::OutElastic).SetLoops(-1);
        break;
      case 2:
        engine::DOLocalRotate(n, {0, 0, 90}, d).SetLoops(-1, engine::LoopType::Incremental);
        break;
      case 3:
        engine::DOValue(n, 0, 1, d, [&value](float v) { value = v; }).SetLoops(-1).OnUpdate([&fired] {
          ++fired;
        });
        break;
      case 4:
        engine::DOPath(n, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, d).SetLoops(-1, engine::LoopType::Yoyo);
        break;
      case 5:
        engine::DOShakePosition(n, d, 0.5f).SetLoops(-1);
        break;
      case 6:
        engine::DOMoveY(n, 3, d).SetUpdate(true).SetLoops(-1, engine::LoopType::Yoyo);
        break;
      case 7: {
        engine::Sequence s = engine::DOSequence(n);
        s.Append(engine::DOLocalMoveX(n, 1, d * 0.5f))
            .Join(engine::DOScale(n, 1.5f, d * 0.25f))
            .AppendCallback([&fired] { ++fired; })
            .Append(engine::DOLocalMoveX(n, 0, d * 0.5f))
            .SetLoops(-1, engine::LoopType::Yoyo);
        break;
      }
      default:
        engine::DOMove(n, {3, 1, 0}, d)
            .SetEase(engine::Ease::InOutBack)
            .SetLoops(-1)
            .OnStepComplete([&fired] { ++fired; });
        break;
    }
  }
  for (int i = 0; i < 250; ++i) {
    engine.scheduler().After(timerOwner, 1e6 + i, [&fired] { ++fired; });
    engine.scheduler().Every(
        timerOwner, 1e6 + i, [&fired] { ++fired; }, engine::Clock::Realtime);
  }
  for (int i = 0; i < 4; ++i) engine.scheduler().Every(timerOwner, 0, [&fired] { ++fired; });
  engine.scheduler().Every(timerOwner, kFrame / 2, [&fired] { ++fired; });
}

}  // namespace

static void SteadyStateFrameAllocations(benchmark::State& state) {
  const uint64_t setupStart = CountedAllocations();
  engine::Engine engine;
  int fired = 0;
  BuildBusyScene(engine, fired);
  for (int i = 0; i < 240; ++i) engine.Tick(kFrame);  // warm up: every tween started, vectors grown
  const uint64_t setupAllocations = CountedAllocations() - setupStart;
  const int firedBefore = fired;
  uint64_t allocations = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = CountedAllocations();
    engine.Tick(kFrame);
    allocations += CountedAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  // Shows that the counting wrappers are live and that callbacks really ran in the measured frames.
  state.counters["setup_allocs"] = static_cast<double>(setupAllocations);
  state.counters["callbacks_per_frame"] =
      frames > 0 ? static_cast<double>(fired - firedBefore) / static_cast<double>(frames) : 0;
  state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
  state.counters["timers"] = static_cast<double>(engine.scheduler().PendingCount());
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(SteadyStateFrameAllocations);

namespace {

double PerItem(uint64_t allocations, uint64_t items) {
  return items > 0 ? static_cast<double>(allocations) / static_cast<double>(items) : 0;
}

}  // namespace

// The board with nothing happening: no tap, the hint held back.
static void IdleBoardFrameAllocations(benchmark::State& state) {
  testsupport::BoardWorld w;
  std::vector<engine::Node*> group;
  for (int i = 0; i < 3; ++i) {  // warm-up: a few moves, then the board settles
    const int idx = benchsupport::NextMove(w, group);
    if (idx >= 0) w.Tap(idx);
    w.RunFor(2.0);
  }
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    w.scene().accTime = 0;
    const uint64_t before = CountedAllocations();
    w.Step(kFrame);
    allocations += CountedAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = PerItem(allocations, frames);
}
BENCHMARK(IdleBoardFrameAllocations);

// One move: the tap and the second of frames in which the board clears, falls and refills.
static void BoardMoveAllocations(benchmark::State& state) {
  testsupport::BoardWorld w;
  benchsupport::NoOffersAfterMoves();
  std::vector<engine::Node*> group;
  w.RunFor(2.0);
  // Warm-up: pools and buffers grow over the first few hundred moves (boosters of every kind, the
  // animators' trigger lists, the sound log); after it only a pool reaching a new peak allocates.
  for (int i = 0; i < 300; ++i) {
    const int idx = benchsupport::NextMove(w, group);
    if (idx >= 0) w.Tap(idx);
    w.RunFor(1.0);
    w.scene().accTime = 0;
  }
  uint64_t allocations = 0, moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int idx = benchsupport::NextMove(w, group);  // boosters set off here are not measured
    state.ResumeTiming();
    if (idx < 0) {
      state.SkipWithError("no group on the board after a reshuffle");
      break;
    }
    allocations += benchsupport::TapAndSettle(w, idx);
    ++moves;
  }
  state.counters["allocs_per_move"] = PerItem(allocations, moves);
}
BENCHMARK(BoardMoveAllocations)->Unit(benchmark::kMicrosecond);

// A battle frame while exchanges run back to back; the skills are earned outside the measured frames.
static void BattleExchangeFrameAllocations(benchmark::State& state) {
  benchsupport::BusyBattle battle;
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    battle.KeepBusy();
    const uint64_t before = CountedAllocations();
    battle.Step();
    allocations += CountedAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = PerItem(allocations, frames);
}
BENCHMARK(BattleExchangeFrameAllocations)->Unit(benchmark::kMicrosecond);

// Dialog openings and a frame with a dialog animating over the board and battle: bench/DialogBench.cpp.
