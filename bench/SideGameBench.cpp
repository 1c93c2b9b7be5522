// The side games' frames over the board: the lucky wheel turning at top speed, and the lottery's three
// reels running, each with the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "framework/views/DialogMgr.h"
#include "game/sidegames/lottery/DialogLottery.h"
#include "game/sidegames/lottery/LotteryMgr.h"
#include "game/sidegames/lottery/ScollToDraw.h"
#include "game/sidegames/turntable/DialogTurntable.h"
#include "game/sidegames/turntable/TurnTable.h"
#include "support/BoardWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class Step>
void MeasureFrames(benchmark::State& state, testsupport::BoardWorld& w, Step before) {
  for (int i = 0; i < 90; ++i) {  // the dialog's opening tween ends, the motion is under way
    before();
    w.Step(kFrame);
  }
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    before();
    const uint64_t start = CountedAllocations();
    w.Step(kFrame);
    allocations += CountedAllocations() - start;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

}  // namespace

static void WheelSpinningFrame(benchmark::State& state) {
  testsupport::BoardWorld w;
  auto* dialog = static_cast<candrel::DialogTurntable*>(
      candrel::DialogMgr::Instance().ShowDialog(candrel::DialogName::DialogTurntable));
  if (dialog == nullptr || dialog->turnable_bg == nullptr) {
    state.SkipWithError("the wheel does not open");
    return;
  }
  candrel::TurnTable* wheel = dialog->turnable_bg;
  wheel->RotateTime = 1e9f;  // keeps turning at top speed
  wheel->startMove();
  MeasureFrames(state, w, [] {});
}
BENCHMARK(WheelSpinningFrame)->Unit(benchmark::kMicrosecond);

static void LotteryReelsFrame(benchmark::State& state) {
  testsupport::BoardWorld w;
  auto* dialog = static_cast<candrel::DialogLottery*>(
      candrel::DialogMgr::Instance().ShowDialog(candrel::DialogName::DialogLottery));
  if (dialog == nullptr || dialog->LotteryUI == nullptr || dialog->LotteryUI->Scrolls.empty()) {
    state.SkipWithError("the lottery does not open");
    return;
  }
  for (candrel::ScollToDraw* reel : dialog->LotteryUI->Scrolls) reel->DrawFun(true, {});
  MeasureFrames(state, w, [dialog] {
    for (candrel::ScollToDraw* reel : dialog->LotteryUI->Scrolls) reel->isAutoStop = false;  // never stops
  });
}
BENCHMARK(LotteryReelsFrame)->Unit(benchmark::kMicrosecond);
