// Tweens: the cost of one frame's tween phase with many running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/time/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 1,000 transform tweens looping forever, so every frame steps and writes all of them.
void MakeLoopingTweens(engine::Engine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    engine::Node* n = engine.CreateNode("Tweened");
    // Durations run from 0.5 s to 1.499 s for 1,000 tweens, which spreads the loop ends over many
    // frames instead of having all of them wrap in the same one.
    const float d = 0.5f + 0.001f * static_cast<float>(i);
    switch (i % 4) {
      case 0:
        engine::DOLocalMove(n, {1, 2, 0}, d).SetLoops(-1, engine::LoopType::Yoyo);
        break;
      case 1:
        engine::DOScale(n, 2.0f, d).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Restart);
        break;
      case 2:
        engine::DOLocalRotate(n, {0, 0, 360}, d).SetEase(engine::Ease::Linear).SetLoops(-1);
        break;
      default:
        engine::DOMove(n, {3, 1, 0}, d).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        break;
    }
  }
}

}  // namespace

// Times the tween manager alone; the benchmark after it runs the same tweens through a whole
// engine tick, so the difference between the two is the rest of the frame.
static void BM_TweenPhase1000LoopingTweens(benchmark::State& state) {
  engine::Engine engine;
  MakeLoopingTweens(engine, 1000);
  engine.Tick(kFrame);  // every tween started
  for (auto _ : state) engine.tweens().Tick(kFrame, kFrame);
  // One item is one tween stepped for one frame, so the rate can be compared across the three
  // benchmarks here.
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_TweenPhase1000LoopingTweens);

static void BM_EngineFrame1000LoopingTweens(benchmark::State& state) {
  engine::Engine engine;
  MakeLoopingTweens(engine, 1000);
  engine.Tick(kFrame);
  for (auto _ : state) engine.Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineFrame1000LoopingTweens);

// 100 endless sequences of ten items each (moves, scales, a callback): 1,000 nested tweens.
static void BM_TweenPhase100LoopingSequences(benchmark::State& state) {
  engine::Engine engine;
  int callbacks = 0;
  for (int i = 0; i < 100; ++i) {
    engine::Node* n = engine.CreateNode("Sequenced");
    engine::Sequence s = engine::DOSequence(n);
    for (int k = 0; k < 5; ++k) {
      s.Append(engine::DOLocalMoveX(n, static_cast<float>(k), 0.1f));
      // Join starts the scale together with the move just appended, and it ends halfway through:
      // 0.05 s of 0.1 s. Five such pairs make one pass 0.5 s long, about 30 frames.
      s.Join(engine::DOScale(n, 1.0f + 0.1f * static_cast<float>(k), 0.05f));
    }
    // Appended after the last pair, so it sits at the 0.5 s end of the pass.
    s.AppendCallback([&callbacks] { ++callbacks; });
    s.SetLoops(-1, i % 2 == 0 ? engine::LoopType::Restart : engine::LoopType::Yoyo);
  }
  engine.Tick(kFrame);
  for (auto _ : state) engine.tweens().Tick(kFrame, kFrame);
  // 100 sequences times 5 moves and 5 scales give the 1,000; the callbacks are not counted.
  state.SetItemsProcessed(state.iterations() * 1000);
  benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_TweenPhase100LoopingSequences);
