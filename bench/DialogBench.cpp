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
constexpr candrel::DialogName kDialog = candrel::DialogName::DialogChallenge;

// Opens and closes the dialog over `w` once per iteration (its node freed at the end of the frame,
// unless cached) and reports the allocations of each round.
void MeasureOpenAndClose(benchmark::State& state, testsupport::BoardWorld& w) {
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  uint64_t allocations = 0, rounds = 0;
  for (auto _ : state) {
    const uint64_t before = CountedAllocations();
    if (mgr.ShowDialog(kDialog) == nullptr) {
      state.SkipWithError("the dialog does not open");
      break;
    }
    mgr.HideDialog(kDialog);
    w.Step(kFrame);
    allocations += CountedAllocations() - before;
    ++rounds;
  }
  state.counters["allocs_per_open_close"] =
      rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0;
}

// Opens the dialog sliding and fading in for a second, then measures frames made by `step`, the
// dialog re-animated in place (outside the measured frames) before it comes to rest.
template <class Step>
void MeasureAnimatingFrames(benchmark::State& state, Step step) {
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  candrel::DialogBase* dialog = mgr.ShowDialog(kDialog);
  if (dialog == nullptr) {
    state.SkipWithError("the dialog does not open");
    return;
  }
  dialog->dialogShowStyle = candrel::DialogShowStyle::FromTopRotateAlpha;
  dialog->OpenDuration = 1.0f;
  for (int i = 0; i < 120; ++i) {  // warm-up: two re-animations
    if (i % 50 == 0) mgr.ShowDialog(kDialog);
    step(false);
  }
  uint64_t allocations = 0, frames = 0;
  int count = 0;
  for (auto _ : state) {
    if (count++ % 50 == 0) {
      state.PauseTiming();
      mgr.ShowDialog(kDialog);
      state.ResumeTiming();
    }
    allocations += step(true);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

}  // namespace

static void DialogOpenAndClose(benchmark::State& state) {
  testsupport::BoardWorld w;
  for (int i = 0; i < 3; ++i) {  // warm-up: the resource caches fill
    candrel::DialogMgr::Instance().ShowDialog(kDialog);
    candrel::DialogMgr::Instance().HideDialog(kDialog);
    w.Step(kFrame);
  }
  MeasureOpenAndClose(state, w);
}
BENCHMARK(DialogOpenAndClose)->Unit(benchmark::kMicrosecond);

// The same with the dialog cached: closing keeps it, so opening it again instantiates nothing.
static void DialogOpenAndCloseCached(benchmark::State& state) {
  testsupport::BoardWorld w;
  candrel::DialogMgr& mgr = candrel::DialogMgr::Instance();
  candrel::DialogBase* first = mgr.ShowDialog(kDialog);
  if (first == nullptr) {
    state.SkipWithError("the dialog does not open");
    return;
  }
  first->cache = true;
  for (int i = 0; i < 3; ++i) {  // warm-up
    mgr.HideDialog(kDialog);
    w.Step(kFrame);
    mgr.ShowDialog(kDialog);
  }
  mgr.HideDialog(kDialog);
  w.Step(kFrame);
  MeasureOpenAndClose(state, w);
}
BENCHMARK(DialogOpenAndCloseCached)->Unit(benchmark::kMicrosecond);

// A frame of the battle with exchanges running and a dialog animating above them.
static void DialogAnimatingFrameAllocations(benchmark::State& state) {
  benchsupport::BusyBattle battle;
  // The battle world has no board scene: give the dialog the root canvas the game scene has.
  engine::Node* canvas = battle.world().engine().CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  MeasureAnimatingFrames(state, [&](bool measured) -> uint64_t {
    battle.KeepBusy();
    const uint64_t before = measured ? CountedAllocations() : 0;
    battle.Step();
    return measured ? CountedAllocations() - before : 0;
  });
}
BENCHMARK(DialogAnimatingFrameAllocations)->Unit(benchmark::kMicrosecond);

// A frame of the whole game (the board idle under its hint, the battle idling) with a dialog
// animating above both.
static void DialogOverTheGameFrameAllocations(benchmark::State& state) {
  testsupport::GameWorld game;
  MeasureAnimatingFrames(state, [&](bool measured) -> uint64_t {
    const uint64_t before = measured ? CountedAllocations() : 0;
    game.Step(kFrame);
    return measured ? CountedAllocations() - before : 0;
  });
}
BENCHMARK(DialogOverTheGameFrameAllocations)->Unit(benchmark::kMicrosecond);
