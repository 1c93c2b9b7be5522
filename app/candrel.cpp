// Candrel. `candrel --headless --bot --seconds 120 --seed N` plays the board with the bot for that
// much game time at a fixed step and prints a summary; the same seed gives the same summary.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessBot.h"
#include "board/BoardRegistry.h"
#include "board/GameMgr.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "economy/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"

namespace {

struct Options {
  bool headless = false;
  bool bot = false;
  double seconds = 120;
  uint64_t seed = 1;
  std::filesystem::path data = "data";
};

bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--seconds" || a == "--seed" || a == "--data" || a == "--speed") {
      const char* v = value(a.c_str());
      if (v == nullptr) return false;
      char* end = nullptr;
      if (a == "--seconds") {
        o.seconds = std::strtod(v, &end);
        if (*end != '\0' || !(o.seconds > 0) || o.seconds > 86400) error = "--seconds expects 0 < seconds <= 86400";
      } else if (a == "--seed") {
        o.seed = std::strtoull(v, &end, 10);
        if (*end != '\0' || *v == '\0' || *v == '-') error = "--seed expects a whole number";
      } else if (a == "--speed") {
        std::strtod(v, &end);  // headless runs as fast as it can; the flag is accepted for the window
        if (*end != '\0') error = "--speed expects a number";
      } else {
        o.data = v;
      }
      if (!error.empty()) return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

int RunHeadless(const Options& o) {
  candrel::RegisterBoardRecords();
  engine::EngineSettings settings;
  settings.dataRoot = o.data;
  settings.seed = o.seed;
  engine::Engine engine(std::move(settings));
  candrel::RegisterBoardComponents(engine.components());

  // Until start-up talks to the game server, the local server's configuration is read directly.
  std::string text, error;
  if (!ReadFile(o.data / "server" / "commonconfig.json", text) ||
      !candrel::DataManager::Instance().LoadCommConfig(text, error)) {
    std::fprintf(stderr, "candrel: cannot read the configuration in %s: %s\n", o.data.string().c_str(),
                 error.c_str());
    return 1;
  }
  // Until the tutorial and saved progress exist, a run starts past the tutorial.
  candrel::GameMgr::Instance().SetGuideStep(9);
  candrel::GameMgr::Instance().InitGuide();

  auto prefab = engine.resources().LoadPrefab("Scenes/Game");
  if (!prefab) {
    std::fprintf(stderr, "candrel: cannot load the game scene from %s\n", o.data.string().c_str());
    return 1;
  }
  engine::Node* root = engine.Instantiate(*prefab->root);
  engine::Node* board = root->Find("Board");
  auto* scene = board != nullptr ? board->GetComponent<candrel::GameScene>() : nullptr;
  if (scene == nullptr) {
    std::fprintf(stderr, "candrel: the game scene has no board\n");
    return 1;
  }
  constexpr float kStep = 1.0f / 60.0f;
  engine.Tick(0);
  candrel::MsgDispatcher::SendMsg("candrel", candrel::MsgNameDefine::MSG_GAME_INIT);
  if (!scene->gameStarted) {
    std::fprintf(stderr, "candrel: the board could not be set up\n");
    return 1;
  }
  std::unique_ptr<candrel::HeadlessBot> bot;
  if (o.bot) bot = std::make_unique<candrel::HeadlessBot>(engine, *scene, o.seed);
  const auto frames = static_cast<int64_t>(o.seconds / kStep + 0.5);
  auto& device = static_cast<engine::FakeDevice&>(engine.device());
  for (int64_t f = 0; f < frames; ++f) {
    if (bot) bot->BeforeFrame();
    device.nowUnixMillis += 17;  // the tap guard reads device time; it moves with the game
    engine.Tick(kStep);
    if (bot) bot->AfterFrame();
  }
  std::printf("%s", bot ? bot->Summary().c_str() : "headless run finished\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseArgs(argc, argv, o, error)) {
    std::fprintf(stderr, "candrel: %s\nusage: candrel [--headless] [--bot] [--seconds S] [--seed N] [--data DIR]\n",
                 error.c_str());
    return 2;
  }
  if (!o.headless) {
    std::printf("candrel: the window front-end is not built yet; running headless\n");
    o.headless = true;
  }
  return RunHeadless(o);
}
