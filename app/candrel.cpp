// Candrel. By default it opens the window; with no display it says so and plays headless.
// `candrel --headless --bot --seconds 120 --seed N` plays the board with the bot for that much game
// time at a fixed step and prints a summary; the same seed gives the same summary.
// `--stats` adds, when the run ends, the main thread's CPU time per frame and the memory used.
// `--report` adds, after a headless summary, the game seconds played per CPU second.
// `candrel --help` lists every option (app/CommandLine.cpp).
// `--window WxH` opens the window at that size (540x960 by default); the design area is letterboxed
// into it.

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/FrameStats.h"
#include "app/Gallery.h"
#include "app/HeadlessBot.h"
#include "app/HeapCounter.h"
#include "app/LocalServer.h"
#include "app/RegisterGame.h"
#include "app/SettingsFiles.h"
#include "battle/CombatControl.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/display/FullScreenAnim.h"
#include "battle/skills/SkillEffect.h"
#include "board/boosters/Booster.h"
#include "board/dressing/BgManager.h"
#include "board/dressing/BlockBoardLock.h"
#include "board/guide/Guide.h"
#include "board/model/Level.h"
#include "board/scene/GameScene.h"
#include "board/tiles/TileEntity.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/DotBindings.h"
#include "economy/LoginManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/standins/FakeDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/tables/LanguageUtil.h"
#include "framework/tables/TemplateMgr.h"
#include "framework/util/ApplicationQuit.h"
#include "framework/util/ThreadManager.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/PanelMgr.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogGM.h"
#include "game/startup/Main.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopDevice.h"
#include "platform/desktop/DesktopBridge.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/FileAttribution.h"
#include "platform/desktop/SimulatedAdSdk.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "server/transport/CommHttpClient.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace {

using candrel::Options;

constexpr float kStep = 1.0f / 60.0f;
/// When the program started: the window's --stats report the main screen's arrival from here.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();
/// A headless run with --server-faults plays its last this many game seconds without faults.
constexpr double kSettleSeconds = 60;
/// A release build (the CANDREL_RELEASE option) never opens the developer panel.
constexpr bool kReleaseBuild = CANDREL_RELEASE_BUILD != 0;

/// A scripted window run: timed taps on cells, screenshots and the end, at fixed steps of game time
/// so that a seed gives the same frames every time. One command per line (the syntax as --help
/// shows it is in app/CommandLine.cpp):
///   0.5 tap 24          press and release on cell 24
///   0.5 click 480 40    press and release at a point of the window, in window pixels
///   1.0 screenshot a.png  save the frame (and a.png.json: each cell's centre in pixels, colour and
///                         booster; the board frame's and the hint hand's rects in pixels, the
///                         lock, the hinted cell; and the battle's facts)
///   0.5 bot             from now on the headless bot plays (taps a group every half second)
///   2.0 quit
struct ScriptLine {
  double at = 0;
  std::string command;
  std::string argument;
};

/// A cell of the 7 × 7 board, written as a whole number from 0 to 48.
bool CellNumber(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  return std::stoi(text) <= 48;
}

/// `first` and the next word as a point "x y" of whole window pixels, written to `out`.
bool ReadPoint(const std::string& first, std::istringstream& words, std::string& out) {
  std::string second;
  const auto whole = [](const std::string& t) {
    return !t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!(words >> second) || !whole(first) || !whole(second)) return false;
  out = first + " " + second;
  return true;
}

bool LoadScript(const std::filesystem::path& file, std::vector<ScriptLine>& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the script " + file.string();
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ScriptLine l;
    std::string extra;
    if (!(words >> l.at >> l.command) || l.at < 0 ||
        (l.command != "tap" && l.command != "click" && l.command != "screenshot" && l.command != "quit" &&
         l.command != "bot") ||
        (l.command != "quit" && l.command != "bot" && !(words >> l.argument)) ||
        (l.command == "click" && !ReadPoint(l.argument, words, l.argument)) || (words >> extra) ||
        (l.command == "tap" && !CellNumber(l.argument))) {
      error = file.string() + ":" + std::to_string(number) +
              ": expected \"<seconds> tap <cell>\" (a cell from 0 to 48), \"<seconds> click <x> <y>\" "
              "(window pixels), \"<seconds> screenshot <file>\", \"<seconds> bot\" or \"<seconds> quit\"";
      return false;
    }
    out.push_back(l);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
  return true;
}

/// The process's peak resident memory so far (Linux), or 0 when it cannot be read.
double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

/// The --stats lines: frame costs, then the C++ heap beside all of malloc and the resident peak.
void PrintStats(const candrel::FrameStats& frames) {
  if (!frames.enabled()) return;
  const candrel::HeapFigures heap = candrel::CountedHeap();
  const struct mallinfo2 all = mallinfo2();  // every caller's blocks: SDL, the GL stack, fonts
  constexpr double kMiB = 1024.0 * 1024.0;
  std::printf("%s", frames.Report().c_str());
  std::printf(
      "stats: C++ heap (operator new) peak %.1f MiB, live %.1f MiB, %llu allocations; malloc in use "
      "%.1f MiB; resident peak %.1f MiB (VmHWM: the heap, SDL, the graphics driver, fonts and code)\n",
      static_cast<double>(heap.peakBytes) / kMiB, static_cast<double>(heap.liveBytes) / kMiB,
      static_cast<unsigned long long>(heap.allocations),
      static_cast<double>(all.uordblks + all.hblkhd) / kMiB, PeakMemoryMiB());
  std::fflush(stdout);
}

/// The game server a run talks to: the settings read, the local server started unless another is
/// named, and the engine's HTTP client.
struct ServerLink {
  candrel::LocalServer launch;  // outlives the engine, so its requests end before the server stops
  platform::CurlHttpClient* http = nullptr;
  std::string url;
  bool localServer = false;  // the server in use runs on this machine
};

/// Whether `url` names a server on this machine.
bool IsLoopbackUrl(const std::string& url) {
  for (const char* prefix : {"http://127.", "https://127.", "http://localhost", "https://localhost",
                             "http://[::1]", "https://[::1]"})
    if (url.rfind(prefix, 0) == 0) return true;
  return false;
}

/// Reads the deployment settings and starts the local server unless they name another; gives the
/// engine its HTTP client and user data folder. False (reported) when the settings or the server are
/// unusable. `fixedServerTime`: the local server's clock is held there (runs on a fake device clock).
bool PrepareServer(const Options& o, const std::filesystem::path& profile,
                   std::optional<int64_t> fixedServerTime, engine::EngineSettings& settings,
                   ServerLink& link) {
  candrel::GameSettings game;
  std::vector<std::string> warnings;
  std::string error;
  if (!candrel::LoadGameSettings(o.data, profile, o, game, warnings, error)) {
    std::fprintf(stderr, "candrel: %s\n", error.c_str());
    return false;
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "candrel: %s\n", w.c_str());
  if (game.server_url.empty()) {
    candrel::LocalServerSettings local;
    local.dataFolder = o.data;
    if (!profile.empty()) local.database = profile / "server.sqlite3";
    local.fixedTime = fixedServerTime;
    local.faultRate = o.serverFaults;
    local.faultSeed = o.seed;
    if (!link.launch.StartLocalServer(local, error)) {
      std::fprintf(stderr, "candrel: %s\n", error.c_str());
      return false;
    }
    game.server_url = link.launch.LocalServerUrl();
  }
  link.url = game.server_url;
  link.localServer = IsLoopbackUrl(link.url);
  if (error = candrel::Config::Instance().SetSettings(std::move(game)); !error.empty()) {
    std::fprintf(stderr, "candrel: %s\n", error.c_str());
    return false;
  }
  auto http = std::make_unique<platform::CurlHttpClient>();
  link.http = http.get();
  settings.http = std::move(http);
  settings.userDataDir = profile;
  // Runs that keep a user data folder keep their analytics events there, one JSON line each; the
  // others report to the engine's recording stand-ins.
  if (!profile.empty()) {
    settings.analytics =
        std::make_unique<platform::FileAnalytics>(profile, platform::DesktopDevice().DeviceId());
    settings.attribution = std::make_unique<platform::FileAttribution>(profile);
  }
  return true;
}

/// The desktop's native side: the settings' resources, the device's ids, the WeChat login stand-in
/// of the server in use (or of the OAuth address the settings name).
std::unique_ptr<platform::DesktopBridge> MakeDesktopBridge(const std::string& deviceId) {
  const candrel::GameSettings& game = candrel::Config::Instance().Settings();
  return std::make_unique<platform::DesktopBridge>(
      platform::DesktopBridgeSettings{game.native.channel,
                                      game.native.wx_id,
                                      game.native.wx_secret,
                                      deviceId,
                                      candrel::Config::Instance().WeChatApiUrl(),
                                      {game.user_agreement, game.privacy_policy},
                                      {}});
}

/// The server's client in `engine`, pointed at the server in use, and the advert manager (started by
/// the loading chain once the saved records are in). False (reported) when the server's settings are
/// unusable.
bool ConnectServer(engine::Engine& engine) {
  engine::Node* net = engine.CreateNode("Server");
  engine.DontDestroyOnLoad(net);
  auto* client = net->AddComponent<candrel::CommHttpClient>();
  if (std::string error = candrel::Config::Instance().ApplyServer(*client); !error.empty()) {
    std::fprintf(stderr, "candrel: %s\n", error.c_str());
    return false;
  }
  // The SDK's callbacks reach the game through the main thread's queue.
  engine::Node* ads = engine.CreateNode("AdManager");
  engine.DontDestroyOnLoad(ads);
  ads->AddComponent<candrel::ThreadManager>();
  ads->AddComponent<candrel::AdManager>();
  return true;
}

/// Builds the game in `engine`: the board scene (set up later, on "MSG_GAME_INIT"), then the start-up
/// behaviour, which shows the loading panel and runs the login chain. Null (reported) when it cannot.
candrel::GameScene* StartGame(engine::Engine& engine, const Options& o) {
  candrel::RegisterGame(engine.components());
  // A broken shipped table cannot be played around: say which cell and quit.
  candrel::TemplateMgr::SetFatalTableErrorHandler([](const candrel::TableLoadError& e) {
    std::fprintf(stderr, "candrel: %s\n", e.Message().c_str());
    std::exit(2);
  });
  // The native side's answers (the WeChat login's code), and the analytics services.
  candrel::LoginManager::Instance().Listen();
  candrel::InstallDotBindings();
  candrel::DotManager::Instance().SetChannel(candrel::SdkManager::Instance().getChannel());
  candrel::StartDotServices();
  if (!ConnectServer(engine)) return nullptr;
  // The texts of banners and labels, read from the user data folder's copy of the workbook (made from
  // the packaged one on the first run; the copy is a local file, so it is done before this returns);
  // without a workbook (logged) they stay blank.
  engine.routines().Start(nullptr, candrel::LanguageUtil::InitData());
  // A new player meets the tutorial at the hand-over to the main screen, unless the run skips it.
  candrel::GameMgr::Instance().skipTutorial = o.skipTutorial || o.gallery;
  // Dialogs that dim nothing during the tutorial ask the game's tutorial flag.
  candrel::DialogMgr::Instance().SetGuideCheck([] { return candrel::GameMgr::Instance().IsGuide; });

  auto prefab = engine.resources().LoadPrefab("Scenes/Game");
  if (!prefab) {
    std::fprintf(stderr, "candrel: cannot load the game scene from %s\n", o.data.string().c_str());
    return nullptr;
  }
  engine::Node* board = engine.Instantiate(*prefab->root)->Find("Board");
  // The developer panel (F12 in the window) exists in every build but a release one.
  candrel::DialogGM::SetAllowed(!kReleaseBuild);
  auto* scene = board != nullptr ? board->GetComponent<candrel::GameScene>() : nullptr;
  if (scene == nullptr) {
    std::fprintf(stderr, "candrel: the game scene has no board\n");
    return nullptr;
  }
  engine::Node* main = engine.CreateNode("Main");
  engine.DontDestroyOnLoad(main);
  main->AddComponent<candrel::Main>();
  engine.Tick(0);  // the scenes start: the board registers its messages, the loading panel shows
  return scene;
}

/// Runs frames until the board has started, giving the first run's consent on the way; false
/// (reported) when it has not after a minute of game time.
bool FinishLoading(engine::Engine& engine, platform::CurlHttpClient& http, const candrel::GameScene& scene);

/// One frame of a run that must repeat exactly: the tick, then every request in flight is awaited
/// (for at most a few seconds of wall time), so each answer lands in the next frame whatever the
/// machine's speed.
void SteadyTick(engine::Engine& engine, platform::CurlHttpClient& http) {
  engine.Tick(kStep);
  if (!http.FinishTransfers(5.0))
    engine::LogWarning("candrel: the game server left requests unanswered for 5 s");
}

bool FinishLoading(engine::Engine& engine, platform::CurlHttpClient& http, const candrel::GameScene& scene) {
  for (int frame = 0; !scene.gameStarted; ++frame) {
    if (frame >= 3600) {
      std::fprintf(stderr, "candrel: the game did not get through loading in a minute\n");
      return false;
    }
    if (frame % 60 == 0) candrel::BotDialogs::PressButton(engine, candrel::HeadlessBot::ConsentButton());
    SteadyTick(engine, http);
  }
  return true;
}

/// The player's balance as the game shows it beside the one the local server keeps and all it ever
/// credited (when the game runs one), exact, as a summary line.
std::string BalanceLine(const ServerLink& link) {
  candrel::DataManager& data = candrel::DataManager::Instance();
  std::string line = "balance: " + data.CurMoney().ToString() + " yuan shown";
  if (const auto money = link.launch.MoneyOf(candrel::Config::Instance().appId(), data.UserInfo().ID))
    line += ", " + engine::Decimal::FromScaled(money->balance, 4).ToString() + " yuan on the server (" +
            engine::Decimal::FromScaled(money->earned, 4).ToString() + " yuan credited in all)";
  return line + "\n";
}

int RunHeadless(const Options& o) {
  engine::EngineSettings settings;
  settings.dataRoot = o.data;
  settings.seed = o.seed;
  // The device clock is a fake one that moves with the game; the local server's stands at its start.
  ServerLink link;
  if (!PrepareServer(o, o.profile, engine::FakeDevice().nowUnixMillis / 1000, settings, link)) return 1;
  // The desktop's native side, so that a headless player can bind WeChat through the local server's
  // stand-in (its web pages open only when a player taps their links, which the bot never does).
  settings.nativeBridge = MakeDesktopBridge(engine::FakeDevice().deviceId);
  engine::Engine engine(std::move(settings));
  // The tap guard reads device time: it moves with the game.
  static_cast<engine::FakeDevice&>(engine.device()).FollowEngineTime(engine.time());
  candrel::GameScene* scene = StartGame(engine, o);
  if (scene == nullptr) return 1;
  std::unique_ptr<candrel::HeadlessBot> bot;
  if (o.bot) bot = std::make_unique<candrel::HeadlessBot>(engine, *scene, o.seed);
  candrel::FrameStats stats(o.stats);
  const auto frames = static_cast<int64_t>(o.seconds / kStep + 0.5);
  int startLevel = -1;  // the saved level, once the board has started on it
  const std::clock_t cpuStart = std::clock();
  // A soak's faults stop for its last minute, so that the next credited reward settles the balance.
  const int64_t faultsEnd = o.serverFaults > 0 ? frames - static_cast<int64_t>(kSettleSeconds / kStep) : -1;
  for (int64_t f = 0; f < frames; ++f) {
    if (f == faultsEnd) link.launch.StopRandomFaults();
    if (bot) bot->BeforeFrame();
    stats.Begin(candrel::FrameStats::kTick);
    SteadyTick(engine, *link.http);
    stats.End(candrel::FrameStats::kTick);
    stats.EndFrame();
    if (bot) bot->AfterFrame();
    if (startLevel < 0 && scene->gameStarted) startLevel = candrel::DataManager::Instance().CurrentLevel();
  }
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("%s", bot ? bot->Summary().c_str() : "headless run finished\n");
  std::printf("%s", BalanceLine(link).c_str());
  if (startLevel < 0)
    std::printf("level: the board did not start\n");
  else
    std::printf("level: started at %d, now %d\n", startLevel,
                candrel::DataManager::Instance().CurrentLevel());
  link.launch.Drain(engine, *link.http);
  PrintStats(stats);
  if (o.report)
    std::printf("game seconds per CPU second: %.0f (%.3f game s in %.3f CPU s)\n",
                cpuSeconds > 0 ? engine.time().time / cpuSeconds : 0.0, engine.time().time, cpuSeconds);
  return 0;
}

/// A canvas rect in window pixels as [left, top, right, bottom].
std::string CanvasRectInWindow(const platform::SdlWindow& window, const engine::UiRect& r) {
  const engine::Vec2 a = window.ToWindowPixels({r.x, r.yMax()}), b = window.ToWindowPixels({r.xMax(), r.y});
  std::ostringstream out;
  out << "[" << a.x << ", " << a.y << ", " << b.x << ", " << b.y << "]";
  return out.str();
}

/// `node`'s rect in window pixels as [left, top, right, bottom], or null.
std::string WindowRect(const platform::SdlWindow& window, const engine::Node* node) {
  if (node == nullptr || !node->activeInHierarchy()) return "null";
  const engine::UiFrame frame = engine::UiFrameOf(*node);
  return CanvasRectInWindow(window, engine::TransformRect(frame.toCanvas, frame.local));
}

/// The text of the label below `node` as a JSON string ("" without one).
std::string LabelText(const engine::Node* node) {
  const engine::Node* label = node != nullptr ? node->Find("Label") : nullptr;
  const auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
  return engine::WriteJson(engine::JsonValue::MakeString(text != nullptr ? text->text : std::string()));
}

/// The battle as a scripted frame's sidecar reports it: the enemy's health and its bar, the skill
/// card on show, the level banner on show and a skill's cloud.
std::string BattleFacts(const platform::SdlWindow& window) {
  std::ostringstream out;
  auto* combat = engine::Engine::Current()->FindObjectOfType<candrel::CombatControl>();
  const candrel::Player* enemy = combat != nullptr ? combat->Enemy() : nullptr;
  const candrel::BloodSlider* bar = enemy != nullptr ? enemy->Blood() : nullptr;
  out << "{\"level\": " << candrel::DataManager::Instance().CurrentLevel()
      << ", \"enemyHp\": " << (enemy != nullptr ? enemy->CurHp() : 0)
      << ", \"enemyMaxHp\": " << (enemy != nullptr ? enemy->MaxHp() : 0)
      << ", \"enemyFill\": " << (bar != nullptr ? bar->Percentage() : 0) << ", \"enemyBar\": "
      << WindowRect(window, bar != nullptr && bar->ImgBlood() != nullptr ? bar->ImgBlood()->node() : nullptr);
  const auto* overlay = engine::Engine::Current()->FindObjectOfType<candrel::FullScreenAnim>(true);
  const engine::Node* card = overlay != nullptr ? overlay->node()->Find("SkillCardAnim") : nullptr;
  const auto* cardAnim = card != nullptr ? card->GetComponent<engine::SkeletonAnimation>() : nullptr;
  const auto track = cardAnim != nullptr && card->activeInHierarchy() ? cardAnim->GetCurrent(0) : nullptr;
  out << ", \"card\": \"" << (track ? track->animationName() : "")
      << "\", \"cardTime\": " << (track ? track->trackTime() : 0)
      << ", \"cardRect\": " << WindowRect(window, track ? card : nullptr)
      << ", \"cardLabel\": " << LabelText(card);
  // The level banner (start or won) on show, how far into its play, and its label.
  const engine::Node* banner = overlay != nullptr ? overlay->node()->Find("MissionAnim") : nullptr;
  const auto* bannerAnim = banner != nullptr ? banner->GetComponent<engine::SkeletonAnimation>() : nullptr;
  const auto played =
      bannerAnim != nullptr && banner->activeInHierarchy() ? bannerAnim->GetCurrent(0) : nullptr;
  const engine::Node* label = banner != nullptr ? banner->Find("Label") : nullptr;
  out << ", \"banner\": \"" << (played ? played->animationName() : "") << "\", \"bannerProgress\": "
      << (played && played->animation() != nullptr && played->animation()->duration > 0
              ? played->trackTime() / played->animation()->duration
              : 0)
      << ", \"bannerLabel\": " << LabelText(banner)
      << ", \"bannerLabelRect\": " << WindowRect(window, played ? label : nullptr);
  // A skill's cloud over the enemy, when one is up.
  const engine::Node* cloud = nullptr;
  if (const auto* effect = engine::Engine::Current()->FindObjectOfType<candrel::SkillEffect>())
    cloud = effect->node()->Find("Cloud");
  out << ", \"cloudRect\": " << WindowRect(window, cloud) << "}";
  return out.str();
}

/// A world sprite's picture as [left, top, right, bottom] in window pixels, or null.
std::string SpriteRect(const platform::SdlWindow& window, const engine::Camera* camera,
                       const engine::SpriteRenderer* sprite) {
  if (sprite == nullptr || camera == nullptr || !sprite->node()->activeInHierarchy()) return "null";
  const engine::Vec3 c = sprite->node()->position();
  const engine::Vec2 half = sprite->boundsSize() * 0.5f;
  const engine::Vec2 a = window.ToWindowPixels(camera->WorldToScreenPoint({c.x - half.x, c.y + half.y, 0}));
  const engine::Vec2 b = window.ToWindowPixels(camera->WorldToScreenPoint({c.x + half.x, c.y - half.y, 0}));
  std::ostringstream out;
  out << "[" << a.x << ", " << a.y << ", " << b.x << ", " << b.y << "]";
  return out.str();
}

/// The board's dressing and state as a frame's sidecar reports them: the frame's picture, whether
/// the lock's mask is over the board, and the hint's first cell and its hand's picture.
std::string BoardFacts(const platform::SdlWindow& window, const candrel::GameScene& scene) {
  const auto* dressing = scene.bgMgr != nullptr ? scene.bgMgr->GetComponent<candrel::BgManager>() : nullptr;
  const engine::Node* hand = scene.suggestedHand != nullptr ? scene.suggestedHand->Find("Hand") : nullptr;
  const bool hinted = scene.suggestedMatch && !scene.suggestedMatchBlocks.empty();
  const auto* lock =
      scene.bgMgr != nullptr ? scene.bgMgr->GetComponentInChildren<candrel::BlockBoardLock>(true) : nullptr;
  const engine::Node* mask = lock != nullptr ? lock->Mask : nullptr;
  std::ostringstream out;
  out << "\"frame\": "
      << SpriteRect(window, scene.mainCamera, dressing != nullptr ? dressing->BlockBoard : nullptr)
      << ", \"locked\": " << (mask != nullptr && mask->activeInHierarchy() ? "true" : "false")
      << ", \"hintCell\": " << (hinted ? scene.IndexOf(scene.suggestedMatchBlocks.front()) : -1)
      << ", \"hand\": "
      << SpriteRect(window, scene.mainCamera,
                    hand != nullptr ? hand->GetComponent<engine::SpriteRenderer>() : nullptr);
  return out.str();
}

/// The open dialogs in the order they were opened, and every "Btn_" button on show with its rect.
std::string UiFacts(const platform::SdlWindow& window) {
  std::ostringstream out;
  out << "{\"dialogs\": [";
  const auto& open = candrel::DialogMgr::Instance().dialogsDethList();
  for (size_t i = 0; i < open.size(); ++i)
    out << (i > 0 ? ", " : "") << "\"" << candrel::NameOf(open[i]) << "\"";
  out << "], \"buttons\": {";
  engine::Engine& e = *engine::Engine::Current();
  bool first = true;
  for (size_t r = 0; r < e.rootCount(); ++r) {
    for (const engine::Button* button : e.GetRoot(r)->GetComponentsInChildren<engine::Button>()) {
      const std::string& name = button->node()->name();
      if (name.rfind("Btn_", 0) != 0) continue;
      out << (first ? "" : ", ") << "\"" << name << "\": " << WindowRect(window, button->node());
      first = false;
    }
  }
  out << "}}";
  return out.str();
}

/// The tutorial as a frame's sidecar reports it: the step reached, the step on show (0 for none), the
/// hole its mask leaves, its hand's rect and its tip panel's, in window pixels (null when not shown).
std::string GuideFacts(const platform::SdlWindow& window) {
  const auto* guide = engine::Engine::Current()->FindObjectOfType<candrel::Guide>(true);
  std::string hole = "null";
  engine::UiRect r;
  if (guide != nullptr && guide->Mask != nullptr && guide->Mask->node()->activeInHierarchy() &&
      guide->Mask->Hole(r))
    hole = CanvasRectInWindow(window, r);
  std::ostringstream out;
  out << "{\"step\": " << candrel::GameMgr::Instance().GuideStep()
      << ", \"shown\": " << (guide != nullptr ? guide->shownStep() : 0) << ", \"hole\": " << hole
      << ", \"hand\": "
      << WindowRect(window, guide != nullptr && guide->Hand != nullptr ? guide->Hand->node() : nullptr);
  const engine::Node* tip = nullptr;
  if (guide != nullptr)
    for (const engine::Node* t :
         {guide->WithdrawTips, guide->RedpackTips, guide->ToolbarTips, guide->BlockTips, guide->EnergyTips})
      if (t != nullptr && t->activeInHierarchy()) tip = t;
  out << ", \"tip\": " << WindowRect(window, tip) << "}";
  return out.str();
}

bool SaveFrame(platform::SdlWindow& window, const candrel::GameScene& scene, const std::string& file) {
  if (!window.SaveScreenshot(file)) return false;
  std::ofstream out(file + ".json");
  out << "{\"cells\": [";
  for (size_t i = 0; i < scene.tileEntities.size(); ++i) {
    const engine::Vec2 p = window.ToWindowPixels(scene.CellScreenPoint(static_cast<int>(i)));
    const engine::Node* n = scene.tileEntities[i];
    const auto* block = n != nullptr ? n->GetComponent<candrel::Block>() : nullptr;
    const auto* booster = n != nullptr ? n->GetComponent<candrel::Booster>() : nullptr;
    out << (i > 0 ? ", " : "") << "{\"x\": " << p.x << ", \"y\": " << p.y
        << ", \"colour\": " << (block != nullptr ? static_cast<int>(block->type) : -1)
        << ", \"booster\": " << (booster != nullptr ? "true" : "false")
        << ", \"boosterType\": " << (booster != nullptr ? static_cast<int>(booster->type) : -1) << "}";
  }
  out << "], " << BoardFacts(window, scene) << ", \"battle\": " << BattleFacts(window)
      << ", \"ui\": " << UiFacts(window) << ", \"guide\": " << GuideFacts(window) << "}\n";
  return static_cast<bool>(out);
}

int RunScript(const Options& o, const std::vector<ScriptLine>& script,
              std::unique_ptr<platform::SdlWindow> window) {
  std::string error;
  engine::EngineSettings settings;
  settings.dataRoot = o.data;
  settings.seed = o.seed;
  settings.textMeasurer = window->MakeTextMeasurer();
  ServerLink link;
  if (!PrepareServer(o, o.profile, engine::FakeDevice().nowUnixMillis / 1000, settings, link)) return 1;
  engine::Engine engine(std::move(settings));  // a fake device: the clock moves with the game
  static_cast<engine::FakeDevice&>(engine.device()).FollowEngineTime(engine.time());
  candrel::GameScene* scene = StartGame(engine, o);
  if (scene == nullptr) return 1;
  std::unique_ptr<candrel::HeadlessBot> bot;
  candrel::FrameStats stats(o.stats);
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool shown = o.stats || driver == nullptr || std::string_view(driver) != "dummy";
  size_t next = 0;
  bool quit = false;
  while (!quit && window->PumpEvents(engine) && next < script.size()) {
    for (; next < script.size() && script[next].at <= engine.time().time + 1e-6; ++next) {
      const ScriptLine& line = script[next];
      if (line.command == "quit") {
        quit = true;
        break;
      }
      if (line.command == "bot") {
        if (!bot) bot = std::make_unique<candrel::HeadlessBot>(engine, *scene, o.seed);
      } else if (line.command == "click") {
        // Window pixels to design pixels, as the window maps a mouse click.
        int x = 0, y = 0;
        std::sscanf(line.argument.c_str(), "%d %d", &x, &y);
        const engine::Vec2 origin = window->ToWindowPixels({0, 0}), unit = window->ToWindowPixels({1, 1});
        const float scale = unit.x - origin.x;
        const engine::Vec2 p{(static_cast<float>(x) - origin.x) / scale,
                             (origin.y - static_cast<float>(y)) / scale};
        engine.input().Push({engine::PointerPhase::Down, p, 0});
        engine.input().Push({engine::PointerPhase::Up, p, 0});
      } else if (line.command == "tap") {
        const int cell = std::atoi(line.argument.c_str());
        const engine::Vec2 p = scene->CellScreenPoint(cell);
        engine.input().Push({engine::PointerPhase::Down, p, 0});
        engine.input().Push({engine::PointerPhase::Up, p, 0});
      } else {
        window->Render(engine);
        if (!SaveFrame(*window, *scene, line.argument)) return 1;
      }
    }
    if (quit) break;
    if (bot) bot->BeforeFrame();
    stats.Begin(candrel::FrameStats::kTick);
    SteadyTick(engine, *link.http);
    stats.End(candrel::FrameStats::kTick);
    if (bot) bot->AfterFrame();
    // Without a display (SDL's dummy video driver) no one sees the frames between screenshots: only
    // a screenshot draws then, unless the frame costs are being measured.
    if (shown) {
      stats.Begin(candrel::FrameStats::kDraw);
      window->Render(engine);
      stats.End(candrel::FrameStats::kDraw);
    }
    stats.EndFrame();
  }
  link.launch.Drain(engine, *link.http);
  PrintStats(stats);
  return 0;
}

int RunWindow(const Options& o, std::unique_ptr<platform::SdlWindow> window) {
  engine::EngineSettings settings;
  settings.dataRoot = o.data;
  settings.seed = o.seed;
  auto device = std::make_unique<platform::DesktopDevice>();
  platform::DesktopDevice* desktop = device.get();
  settings.device = std::move(device);
  settings.textMeasurer = window->MakeTextMeasurer();
  std::string audioError;
  if (auto audio = platform::SdlAudio::Open(o.data, audioError)) {
    settings.audio = std::move(audio);
  } else {
    engine::LogWarning("candrel: no sound (" + audioError + ")");
  }
  // Progress is kept in the player's user data folder, and the local server's database with it.
  ServerLink link;
  const std::filesystem::path profile = o.profile.empty() ? candrel::UserDataFolder() : o.profile;
  if (!PrepareServer(o, profile, std::nullopt, settings, link)) return 1;
  desktop->SetServerIsLocal(link.localServer);
  desktop->SetForceOffline(candrel::Config::Instance().Settings().network.force_offline);
  settings.nativeBridge = MakeDesktopBridge(settings.device->DeviceId());
  // Adverts come from a simulated mediation service: loads take time and may fail, and its videos
  // play as an overlay above the game.
  const candrel::AdSettings& adSettings = candrel::Config::Instance().Settings().ads;
  auto adSdk = std::make_unique<platform::SimulatedAdSdk>(
      platform::SimulatedAdSettings{adSettings.sim_fill_rate, adSettings.sim_load_seconds,
                                    adSettings.sim_video_seconds, adSettings.sim_interstitial_seconds});
  platform::SimulatedAdSdk* simulatedAds = adSdk.get();
  settings.adSdk = std::move(adSdk);
  engine::Engine engine(std::move(settings));
  platform::AdOverlay adOverlay(*simulatedAds, 540, 960);  // in the design's pixels
  window->SetOverlay(&adOverlay);
  struct OverlayScope {
    platform::SdlWindow& window;
    ~OverlayScope() { window.SetOverlay(nullptr); }
  } overlayScope{*window};
  candrel::GameScene* scene = StartGame(engine, o);
  if (scene == nullptr) return 1;
  std::unique_ptr<candrel::HeadlessBot> bot;
  if (o.bot) bot = std::make_unique<candrel::HeadlessBot>(engine, *scene, o.seed);

  // Fixed steps of game time, caught up to the real clock (at most a quarter second at once).
  candrel::FrameStats stats(o.stats);
  Uint64 last = SDL_GetTicks64();
  double owed = 0;
  // A confirmed account reset ends the game.
  bool quitRequested = false;
  candrel::ApplicationQuit::SetHandler([&quitRequested] { quitRequested = true; });
  struct QuitHandlerScope {
    ~QuitHandlerScope() { candrel::ApplicationQuit::SetHandler({}); }
  } quitHandlerScope;
  // F12: the developer panel; F9: the network on and off, to try the no-network blocker.
  window->SetKeyHandler([desktop](const std::string& key) {
    if (key == "F12") candrel::DialogGM::Toggle();
    if (key == "F9") desktop->SetForceOffline(!desktop->forceOffline());
  });
  double mainShownAfter = -1;  // wall seconds from the launch to the first frame of the main screen
  while (!quitRequested && window->PumpEvents(engine)) {
    const Uint64 now = SDL_GetTicks64();
    owed = std::min(owed + (now - last) / 1000.0 * o.speed, 0.25);
    last = now;
    while (owed >= kStep) {
      if (bot) bot->BeforeFrame();
      stats.Begin(candrel::FrameStats::kTick);
      engine.Tick(kStep);
      stats.End(candrel::FrameStats::kTick);
      if (bot) bot->AfterFrame();
      owed -= kStep;
    }
    stats.Begin(candrel::FrameStats::kDraw);
    window->Render(engine);
    stats.End(candrel::FrameStats::kDraw);
    stats.EndFrame();
    if (mainShownAfter < 0 && candrel::PanelMgr::Instance().current() != nullptr &&
        candrel::PanelMgr::Instance().current()->type == candrel::PanelName::PanelMain)
      mainShownAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - kLaunched).count();
    if (o.secondsGiven && engine.time().time >= o.seconds) {
      if (!o.screenshot.empty() && !SaveFrame(*window, *scene, o.screenshot)) return 1;
      break;
    }
    SDL_Delay(1);
  }
  link.launch.Drain(engine, *link.http);
  if (bot) std::printf("%s", bot->Summary().c_str());
  if (o.secondsGiven) std::printf("peak memory: %.1f MiB\n", PeakMemoryMiB());
  if (o.stats) {
    if (mainShownAfter < 0)
      std::printf("startup: the main screen did not show\n");
    else
      std::printf(
          "startup: the main screen showed %.2f s after launch (wall time; the loading bar takes 3.0 s "
          "at least)\n",
          mainShownAfter);
  }
  PrintStats(stats);
  return 0;
}

/// The developer gallery over the started game: headless without a window, else with a screenshot of
/// each step into the gallery folder. Exits 1 when a check failed.
int RunGalleryMode(const Options& o, std::unique_ptr<platform::SdlWindow> window) {
  engine::EngineSettings settings;
  settings.dataRoot = o.data;
  settings.seed = o.seed;
  if (window) settings.textMeasurer = window->MakeTextMeasurer();
  ServerLink link;
  if (!PrepareServer(o, o.profile, engine::FakeDevice().nowUnixMillis / 1000, settings, link)) return 1;
  engine::Engine engine(std::move(settings));
  static_cast<engine::FakeDevice&>(engine.device()).FollowEngineTime(engine.time());
  candrel::GameScene* scene = StartGame(engine, o);
  if (scene == nullptr || !FinishLoading(engine, *link.http, *scene)) return 1;
  candrel::GalleryHooks hooks;
  const std::filesystem::path folder = o.galleryDir.empty() ? std::filesystem::path("gallery") : o.galleryDir;
  if (window) {
    std::error_code ec;
    std::filesystem::create_directories(folder / "styles", ec);
    if (ec) {
      std::fprintf(stderr, "candrel: cannot make the gallery folder %s: %s\n", folder.string().c_str(),
                   ec.message().c_str());
      return 1;
    }
    hooks.afterFrame = [&] {
      window->PumpEvents(engine);
      window->Render(engine);
    };
    hooks.screenshot = [&](const std::string& name) {
      return window->SaveScreenshot((folder / name).string());
    };
  }
  std::string report;
  const int failures = candrel::RunGallery(engine, kStep, hooks, report);
  std::printf("%s", report.c_str());
  if (window) std::printf("gallery: screenshots in %s\n", folder.string().c_str());
  link.launch.Drain(engine, *link.http);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!candrel::ParseArgs(argc, argv, o, error)) {
    std::fprintf(stderr, "candrel: %s (candrel --help lists the options)\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(candrel::Usage().c_str(), stdout);
    return 0;
  }
  // The data folder is settled before any window opens, so that a wrong one names what is missing.
  if (o.data.empty()) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!candrel::FindDataFolder(
            candrel::DataFolderCandidates(ec ? std::filesystem::path() : program, CANDREL_SOURCE_DIR), o.data,
            error)) {
      std::fprintf(stderr, "candrel: %s\n", error.c_str());
      return 2;
    }
  } else if (error = candrel::CheckDataFolder(o.data); !error.empty()) {
    std::fprintf(stderr, "candrel: %s\n", error.c_str());
    return 2;
  }
  if (!o.seedGiven) {
    o.seed = static_cast<uint64_t>(std::time(nullptr));
    std::printf("seed %llu (repeat with --seed %llu)\n", static_cast<unsigned long long>(o.seed),
                static_cast<unsigned long long>(o.seed));
    std::fflush(stdout);
  }
  if (o.gallery && o.headless) return RunGalleryMode(o, nullptr);
  if (o.headless) return RunHeadless(o);
  // A script is read before any window opens, so that a bad line is named at once.
  std::vector<ScriptLine> script;
  if (!o.script.empty() && !LoadScript(o.script, script, error)) {
    std::fprintf(stderr, "candrel: %s\n", error.c_str());
    return 2;
  }
  // Scripted runs use the software renderer, so that the same seed gives the same pixels.
  platform::SdlTextSettings text;
  text.fontPath = o.font;
  std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Open(
      "Candrel", error, !o.script.empty() || o.gallery, text, o.windowWidth, o.windowHeight);
  if (!window && o.gallery) {
    std::printf("candrel: %s; running the gallery headless instead\n", error.c_str());
    return RunGalleryMode(o, nullptr);
  }
  if (o.gallery) return RunGalleryMode(o, std::move(window));
  if (!window) {
    std::printf("candrel: %s; playing headless with the bot instead\n", error.c_str());
    o.bot = true;
    return RunHeadless(o);
  }
  return o.script.empty() ? RunWindow(o, std::move(window)) : RunScript(o, script, std::move(window));
}
