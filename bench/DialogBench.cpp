// Dialogs: opening and closing one over the board (its skin read and instantiated, the mask made,
// the layer sorted, then destroyed), the same with the dialog cached (kept when closed, shown again),
// a frame of a dialog animating over the battle while exchanges run, and one over the whole game
// (board and battle as the app builds them), with the heap allocations of each.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/BattleExchanges.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "support/BoardWorld.h"
#include "support/GameWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

static void DialogOpenAndClose(benchmark::State& state) {
  testsupport::BoardWorld w;
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  for (int i = 0; i < 3; ++i) {  // warm-up: the resource caches fill
    mgr.ShowDialog(candrel::DialogName::DialogChallenge);
    mgr.HideDialog(candrel::DialogName::DialogChallenge);
    w.Step(kFrame);
  }
  uint64_t allocations = 0, rounds = 0;
  for (auto _ : state) {
    const uint64_t before = CountedAllocations();
    if (mgr.ShowDialog(candrel::DialogName::DialogChallenge) == nullptr) {
      state.SkipWithError("the dialog does not open");
      break;
    }
    mgr.HideDialog(candrel::DialogName::DialogChallenge);
    w.Step(kFrame);  // the node is freed at the end of the frame
    allocations += CountedAllocations() - before;
    ++rounds;
  }
  state.counters["allocs_per_open_close"] =
      rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0;
}
BENCHMARK(DialogOpenAndClose)->Unit(benchmark::kMicrosecond);

// The same with the dialog cached: closing keeps it, so opening it again instantiates nothing.
static void DialogOpenAndCloseCached(benchmark::State& state) {
  testsupport::BoardWorld w;
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  candrel::DialogBase* first = mgr.ShowDialog(candrel::DialogName::DialogChallenge);
  if (first == nullptr) {
    state.SkipWithError("the dialog does not open");
    return;
  }
  first->cache = true;
  for (int i = 0; i < 3; ++i) {  // warm-up
    mgr.HideDialog(candrel::DialogName::DialogChallenge);
    w.Step(kFrame);
    mgr.ShowDialog(candrel::DialogName::DialogChallenge);
  }
  mgr.HideDialog(candrel::DialogName::DialogChallenge);
  w.Step(kFrame);
  uint64_t allocations = 0, rounds = 0;
  for (auto _ : state) {
    const uint64_t before = CountedAllocations();
    if (mgr.ShowDialog(candrel::DialogName::DialogChallenge) == nullptr) {
      state.SkipWithError("the cached dialog does not open");
      break;
    }
    mgr.HideDialog(candrel::DialogName::DialogChallenge);
    w.Step(kFrame);
    allocations += CountedAllocations() - before;
    ++rounds;
  }
  state.counters["allocs_per_open_close"] =
      rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0;
}
BENCHMARK(DialogOpenAndCloseCached)->Unit(benchmark::kMicrosecond);

// A frame of the battle with exchanges running and a dialog sliding and fading in above
// them; the dialog is opened outside the measured frames and re-animated when it comes to rest.
static void DialogAnimatingFrameAllocations(benchmark::State& state) {
  benchsupport::BusyBattle battle;
  // The battle world has no board scene: give the dialog the root canvas the game scene has.
  engine::Node* canvas = battle.world().engine().CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  candrel::DialogBase* dialog = mgr.ShowDialog(candrel::DialogName::DialogChallenge);
  if (dialog == nullptr) {
    state.SkipWithError("the dialog does not open");
    return;
  }
  dialog->dialogShowStyle = candrel::DialogShowStyle::FromTopRotateAlpha;
  dialog->OpenDuration = 1.0f;
  uint64_t allocations = 0, frames = 0;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 50 == 0) {
      state.PauseTiming();
      mgr.ShowDialog(candrel::DialogName::DialogChallenge);  // re-animated in place
      state.ResumeTiming();
    }
    battle.KeepBusy();
    const uint64_t before = CountedAllocations();
    battle.Step();
    allocations += CountedAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(DialogAnimatingFrameAllocations)->Unit(benchmark::kMicrosecond);

// A frame of the whole game (the board idle under its hint, the battle idling) with a dialog
// sliding and fading in above both, re-animated when it comes to rest.
static void DialogOverTheGameFrameAllocations(benchmark::State& state) {
  testsupport::GameWorld game;
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  candrel::DialogBase* dialog = mgr.ShowDialog(candrel::DialogName::DialogChallenge);
  if (dialog == nullptr) {
    state.SkipWithError("the dialog does not open");
    return;
  }
  dialog->dialogShowStyle = candrel::DialogShowStyle::FromTopRotateAlpha;
  dialog->OpenDuration = 1.0f;
  for (int i = 0; i < 120; ++i) {  // warm-up: two re-animations
    if (i % 50 == 0) mgr.ShowDialog(candrel::DialogName::DialogChallenge);
    game.Step(kFrame);
  }
  uint64_t allocations = 0, frames = 0;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 50 == 0) {
      state.PauseTiming();
      mgr.ShowDialog(candrel::DialogName::DialogChallenge);  // re-animated in place
      state.ResumeTiming();
    }
    const uint64_t before = CountedAllocations();
    game.Step(kFrame);
    allocations += CountedAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(DialogOverTheGameFrameAllocations)->Unit(benchmark::kMicrosecond);
