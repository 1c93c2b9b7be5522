// A launch's server round trip against the local server in the same process, on the path the game
// takes (app/ServerLaunch): the local server on 127.0.0.1 with an in-memory database, the shipped
// settings and keys, the game's CommHttpClient over the libcurl adapter; one iteration is the login,
// then the start-up reads together (both configuration documents, the three saved records, the
// server's time), each awaited on curl's sockets without game frames. The user exists after the
// first iteration, as on every launch but a player's first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ServerLaunch.h"
#include "economy/Config.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "framework/singletons/ProcessState.h"
#include "platform/CurlHttpClient.h"
#include "server/transport/CommHttpClient.h"
#include "support/SourceFile.h"

namespace {

void BM_LoginAndReadsRoundTrip(benchmark::State& state) {
  candrel::ProcessState::ResetAll();
  std::string error;
  candrel::GameSettings settings;
  if (!candrel::LayGameSettings(testsupport::ReadSourceFile("data/settings.json"), "data/settings.json",
                                settings, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  candrel::ServerLaunch launch;
  candrel::LocalServerSettings local;
  local.dataFolder = std::string(CANDREL_SOURCE_DIR) + "/data";
  if (!launch.StartLocalServer(local, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineSettings engineSettings;
  auto curl = std::make_unique<platform::CurlHttpClient>();
  platform::CurlHttpClient* http = curl.get();
  engineSettings.http = std::move(curl);
  {
    engine::Engine engine(std::move(engineSettings));
    auto* client = engine.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();
    settings.server_url = launch.LocalServerUrl();
    candrel::Config& config = candrel::Config::Instance();
    if (std::string problem = config.SetSettings(settings);
        !problem.empty() || !(problem = config.ApplyServer(*client)).empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    for (auto _ : state) {
      if (!launch.Connect(*http, settings.server_url, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
    }
  }
  candrel::ProcessState::ResetAll();
}
BENCHMARK(BM_LoginAndReadsRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
