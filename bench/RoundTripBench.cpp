// A launch's server round trip against the local server in the same process, on the path the game
// takes: the local server on 127.0.0.1 with an in-memory database (app/LocalServer), the shipped
// settings and keys, the game's CommHttpClient over the libcurl adapter, and the loading panel's
// login chain; one iteration is the login, then the six start-up reads together (the three saved
// records, both configuration documents, the payout list) and the battle view the configuration
// brings, with zero-length frames run while curl's sockets are awaited. The user exists after the
// first iteration, as on every launch but a player's first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/LocalServer.h"
#include "app/RegisterGame.h"
#include "economy/Config.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "framework/singletons/ProcessState.h"
#include "framework/views/PanelMgr.h"
#include "game/startup/PanelLoading.h"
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
  candrel::LocalServer launch;
  candrel::LocalServerSettings local;
  local.dataFolder = std::string(CANDREL_SOURCE_DIR) + "/data";
  if (!launch.StartLocalServer(local, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineSettings engineSettings;
  engineSettings.dataRoot = std::string(CANDREL_SOURCE_DIR) + "/data";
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
    candrel::RegisterGame(engine.components());
    engine::Node* canvas = engine.CreateNode("Canvas");
    candrel::PanelMgr::Instance().SwitchingPanel(candrel::PanelName::PanelLoading);
    auto* panel = dynamic_cast<candrel::PanelLoading*>(candrel::PanelMgr::Instance().current());
    if (panel == nullptr) {
      state.SkipWithError("the loading panel did not open");
      return;
    }
    engine.Tick(0);
    bool first = true;  // the panel's own chain started with it
    for (auto _ : state) {
      const int want = first ? 7 : panel->index + 7;
      if (!first) panel->StartLoad();
      first = false;
      for (int rounds = 0; panel->index < want && rounds < 2000; ++rounds) {
        http->Wait(10);
        engine.Tick(0);
      }
      if (panel->index < want) {
        state.SkipWithError("the start-up reads went unanswered");
        break;
      }
      state.PauseTiming();
      // The battle view the configuration brought (the canvas also holds the view layers).
      for (const char* made : {"CombatScene", "FullScreenAnim"})
        if (engine::Node* n = canvas->Find(made)) engine.DestroyImmediate(n);
      state.ResumeTiming();
    }
  }
  candrel::ProcessState::ResetAll();
}
BENCHMARK(BM_LoginAndReadsRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
