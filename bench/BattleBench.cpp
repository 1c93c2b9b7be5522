// The battle: one frame while exchanges run back to back (actors and their states, skills, effects,
// particles, health bars, damage numbers, the overlay's cards, tweens), and loading the battle's
// tables from data/.
#include <benchmark/benchmark.h>

#include "battle/CombatControl.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "bench/AllocCounter.h"
#include "bench/BattleExchanges.h"
#include "framework/singletons/ProcessState.h"
#include "framework/tables/ErrorCodeTemplateMgr.h"
#include "support/BattleWorld.h"

namespace {

void BM_BattleExchangeFrame(benchmark::State& state) {
  benchsupport::BusyBattle battle;
  uint64_t frames = 0, busy = 0, allocations = 0;
  for (auto _ : state) {
    // Runs before the counter is read, so allocations made while earning a skill stay out of
    // allocs_per_frame; its time still counts, since the timer is not paused.
    battle.KeepBusy();
    const uint64_t before = CountedAllocations();
    battle.Step();
    allocations += CountedAllocations() - before;
    // Sampled after the step: 90 frames with Skilling() true out of 100 give an exchange_share of
    // 0.9. A low share means the timings mostly describe frames without an exchange.
    busy += battle.world().combat()->Skilling() ? 1 : 0;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
  state.counters["exchange_share"] = frames > 0 ? static_cast<double>(busy) / frames : 0;
}
BENCHMARK(BM_BattleExchangeFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadBattleTables(benchmark::State& state) {
  candrel::ProcessState::ResetAll();
  engine::EngineSettings settings;
  // The data root is set before the settings are moved into the engine, so the table loads below
  // read from the source tree whatever the working directory.
  settings.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
  engine::Engine engine(std::move(settings));
  size_t rows = 0;
  for (auto _ : state) {
    // Drops what the previous iteration loaded; without it, later iterations would measure only
    // lookups of tables already in memory. The reset itself is part of the measured time.
    candrel::ProcessState::ResetAll();
    rows = candrel::SkillTemplateMgr::Instance().AllItems().size() +
           candrel::EnemyTemplateMgr::Instance().AllItems().size() +
           candrel::StateTemplateMgr::Instance().AllItems().size() +
           candrel::ParticleTemplateMgr::Instance().AllItems().size() +
           candrel::ErrorCodeTemplateMgr::Instance().AllItems().size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  // Leaves none of the tables loaded here to the benchmarks that run after this one in the same
  // process.
  candrel::ProcessState::ResetAll();
}
BENCHMARK(BM_LoadBattleTables)->Unit(benchmark::kMicrosecond);

}  // namespace
