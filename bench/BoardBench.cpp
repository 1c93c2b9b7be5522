// The board: one full move (tap on a group, clear, gravity, refill, energy check, 1 s of frames) and
// the group search over a full board.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/BoardMoves.h"
#include "support/BoardWorld.h"

namespace {

void BM_OneFullMove(benchmark::State& state) {
  testsupport::BoardWorld w;
  w.RunFor(2.0);
  std::vector<engine::Node*> group;
  uint64_t allocations = 0, moves = 0;
  for (auto _ : state) {
    int idx = benchsupport::FindGroup(w, group);
    if (idx < 0) {  // boosters fill the board over time: set them off outside the measured time
      state.PauseTiming();
      idx = benchsupport::NextMove(w, group);
      state.ResumeTiming();
      if (idx < 0) {
        state.SkipWithError("no group on the board after a reshuffle");
        break;
      }
    }
    allocations += benchsupport::TapAndSettle(w, idx);
    ++moves;
  }
  state.counters["allocs_per_move"] = moves > 0 ? static_cast<double>(allocations) / moves : 0;
  state.counters["frames_per_move"] = 61;
}
BENCHMARK(BM_OneFullMove)->Unit(benchmark::kMicrosecond);

void BM_GetMatchesOnFullBoard(benchmark::State& state) {
  testsupport::BoardWorld w;
  std::vector<engine::Node*> group;
  group.reserve(49);
  for (auto _ : state) {
    for (int idx = 0; idx < 49; ++idx) {
      group.clear();
      w.scene().GetMatches(w.scene().tileEntities[idx], group);
      benchmark::DoNotOptimize(group.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 49);
}
BENCHMARK(BM_GetMatchesOnFullBoard);

}  // namespace
