// The launch as a returning player sees it: candrel opens its window (SDL's dummy video driver, the
// software renderer), starts the local server in-process, fills the loading bar while it logs in and
// reads, and hands over to the main screen. One iteration is one whole program run on a profile made
// beforehand by a first run (whose consent the bot gives); the program reports, with --stats, the
// wall time from its start to the first frame of the main screen. The bar alone takes 3.0 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

const std::string kEnv = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

/// Runs candrel with `options`; its output, or empty when it failed.
std::string Run(const std::string& options) {
  const std::string command =
      kEnv + "'" + CANDREL_BINARY + "' --data '" + CANDREL_SOURCE_DIR + "/data' " + options + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

void BM_LaunchToMainScreen(benchmark::State& state) {
  testsupport::TempDir profile;
  const std::string where = "--profile '" + profile.path().string() + "' --seed 1 --skip-tutorial ";
  if (Run(where + "--bot --seconds 6").empty()) {
    state.SkipWithError("the first run (the new player's, with the consent) failed");
    return;
  }
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const std::string out = Run(where + "--seconds 4 --stats");
    const size_t at = out.find("startup: the main screen showed ");
    if (at == std::string::npos) {
      state.SkipWithError("the run did not report the main screen");
      return;
    }
    total += std::atof(out.c_str() + at + 32);
    ++runs;
  }
  state.counters["main_screen_s"] = runs > 0 ? total / runs : 0;
  state.counters["bar_floor_s"] = 3.0;
}
BENCHMARK(BM_LaunchToMainScreen)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
