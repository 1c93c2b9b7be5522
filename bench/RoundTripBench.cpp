// A start-up's server round trip against the local server in the same process: a GameServer on
// 127.0.0.1 with an in-memory database and the shipped keys, reached by the game's own
// CommHttpClient over the libcurl adapter, set up by Config from data/settings.json. One iteration
// sends every call of kCalls and runs frames (waiting on curl's sockets between them) until all have
// answered. Each further read is one more entry in Calls().
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"
#include "economy/Config.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "framework/singletons/ProcessState.h"
#include "platform/CurlHttpClient.h"
#include "server/records/CommLoginRequest.h"
#include "server/records/CommLoginResponse.h"
#include "server/records/ServerTimeResponse.h"
#include "server/transport/CommHttpClient.h"
#include "server/transport/CommPaths.h"
#include "support/SourceFile.h"

namespace {

using candrel::CommHttpClient;
namespace CommPaths = candrel::CommPaths;

// Counts the answers still awaited; a failed call stops the benchmark with its message.
struct Pending {
  int open = 0;
  std::string failure;

  template <class T>
  candrel::CommCallback<T> Done() {
    ++open;
    return [this](bool ok, const std::string& message, std::optional<T>) {
      --open;
      if (!ok && failure.empty()) failure = message;
    };
  }
};

std::string LoginJson() {
  candrel::CommLoginRequest request;
  request.app_id = candrel::Config::Instance().appId();
  request.device_id = "bench-device";
  request.country = "cn";
  request.app_version = "100";
  return engine::ToJsonText(request);
}

using Call = std::function<void(CommHttpClient&, Pending&)>;

// The calls of one round trip, sent together as the loading panel sends them.
const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      [](CommHttpClient& c, Pending& p) {
        c.POST<candrel::CommLoginResponse>(CommPaths::URL_LOGIN, LoginJson(),
                                           p.Done<candrel::CommLoginResponse>());
      },
      [](CommHttpClient& c, Pending& p) {
        c.GET<candrel::ServerTimeResponse>(CommPaths::URL_SERVER, p.Done<candrel::ServerTimeResponse>());
      },
  };
  return calls;
}

void BM_LoginAndReadsRoundTrip(benchmark::State& state) {
  candrel::ProcessState::ResetAll();
  std::string error;
  candrel::GameSettings settings;
  if (!candrel::LayGameSettings(testsupport::ReadSourceFile("data/settings.json"), "data/settings.json",
                                settings, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  candrel::devserver::GameServerSettings serverSettings;
  serverSettings.log = [](engine::LogLevel, std::string_view) {};
  if (!candrel::devserver::LoadServerKeys(std::string(CANDREL_SOURCE_DIR) + "/data/server/keys.json",
                                          serverSettings.keys, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  candrel::devserver::GameServer server(serverSettings);
  if (!server.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineSettings engineSettings;
  auto curl = std::make_unique<platform::CurlHttpClient>();
  platform::CurlHttpClient* http = curl.get();
  engineSettings.http = std::move(curl);
  engine::Engine engine(std::move(engineSettings));
  auto* client = engine.CreateNode("CommHttpClient")->AddComponent<CommHttpClient>();
  settings.server_url = server.BaseUrl();
  candrel::Config& config = candrel::Config::Instance();
  if (std::string problem = config.SetSettings(settings);
      !problem.empty() || !(problem = config.ApplyServer(*client)).empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }

  for (auto _ : state) {
    Pending pending;
    for (const Call& call : Calls()) call(*client, pending);
    for (int frame = 0; pending.open > 0 && frame < 100000; ++frame) {
      http->Wait(5);
      engine.Tick(1.0f / 60.0f);
    }
    if (pending.open > 0 || !pending.failure.empty()) {
      state.SkipWithError(pending.open > 0 ? "no answer" : pending.failure.c_str());
      break;
    }
  }
  state.counters["calls"] = static_cast<double>(Calls().size());
  candrel::ProcessState::ResetAll();
}
BENCHMARK(BM_LoginAndReadsRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
