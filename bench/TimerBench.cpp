// Timers: the cost of a frame with many pending timers that are not yet due.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

static void BM_TickWith10000PendingTimers(benchmark::State& state) {
  engine::Engine engine;
  engine::Node* owner = engine.CreateNode("Owner");
  for (int i = 0; i < 10000; ++i) engine.scheduler().After(owner, 1e9, [] {});
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TickWith10000PendingTimers);
