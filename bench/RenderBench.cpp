// The full render path: the board scene (49 tiles, effects from a playing bot) drawn by the SDL
// window with the software renderer under SDL's dummy video driver. Reports the frame CPU time
// of tick + draw at the 50th and 99th percentiles over 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/HeadlessBot.h"
#include "platform/sdl/SdlWindow.h"
#include "support/BoardWorld.h"

namespace {

void BM_RenderFrameBoardWithEffects(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = platform::SdlWindow::Open("Candrel bench", error, true);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  testsupport::BoardWorld w;
  candrel::HeadlessBot bot(w.engine(), w.scene(), 7);
  std::vector<double> micros;
  micros.reserve(600);
  for (auto _ : state) {
    micros.clear();
    for (int frame = 0; frame < 600; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      bot.BeforeFrame();
      w.Step(1.0f / 60.0f);
      bot.AfterFrame();
      window->Render(w.engine());
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_RenderFrameBoardWithEffects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
