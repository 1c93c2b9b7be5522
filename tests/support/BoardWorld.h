#pragma once
// The real board scene built from data/, driven through the real input path: a tap is a pointer
// press at the cell's screen point, seen by the scene's per-frame routine. Time advances in fixed
// steps, and the device clock advances with it (the tap guard reads it).

#include <filesystem>
#include <memory>
#include <string>

#include "app/RegisterGame.h"
#include "board/energy/EnergyMgr.h"
#include "board/model/GameUtils.h"
#include "board/model/Level.h"
#include "board/scene/GameScene.h"
#include "board/tiles/TileEntity.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/time/Tween.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ResourceMgr.h"
#include "game/GameMgr.h"
#include "support/SourceFile.h"

namespace testsupport {

class BoardWorld {
 public:
  struct Options {
    uint64_t seed = 1;
    int guideStep = 9;  // 9 and above: the tutorial is over, level 2 is played
    bool init = true;   // send "MSG_GAME_INIT" once the scene has started
  };

  /// The tutorial board (Levels/1): guide step 8.
  static Options Tutorial() {
    Options o;
    o.guideStep = 8;
    return o;
  }

  BoardWorld() : BoardWorld(Options{}) {}
  explicit BoardWorld(Options options) : engine_(Settings(options)) {
    candrel::RegisterGame(engine_.components());
    std::string error;
    candrel::DataManager::Instance().LoadCommConfig(ReadSourceFile("data/server/commonconfig.json"), error);
    candrel::GameMgr::Instance().SetGuideStep(options.guideStep);
    auto prefab = engine_.resources().LoadPrefab("Scenes/Game");
    if (prefab) root_ = engine_.Instantiate(*prefab->root);
    Step(0);  // Start: the scene takes its camera and registers its messages
    if (root_ != nullptr) scene_ = root_->Find("Board")->GetComponent<candrel::GameScene>();
    if (options.init) candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_INIT);
  }
  ~BoardWorld() { Reset(); }

  engine::Engine& engine() { return engine_; }
  engine::FakeDevice& device() { return *device_; }
  candrel::GameScene& scene() { return *scene_; }
  bool ready() const { return scene_ != nullptr; }

  void Step(float dt) {
    device_->nowUnixMillis += static_cast<int64_t>(dt * 1000.0f + 0.5f);
    engine_.Tick(dt);
  }
  void RunFor(double seconds, float step = 1.0f / 60.0f) {
    for (double left = seconds; left > 1e-9; left -= step)
      Step(left < step ? static_cast<float>(left) : step);
  }
  /// Presses and releases the pointer on a cell; the press is seen in the next frame.
  void Tap(int idx) {
    const engine::Vec2 p = scene_->CellScreenPoint(idx);
    engine_.input().Push({engine::PointerPhase::Down, p, 0});
    engine_.input().Push({engine::PointerPhase::Up, p, 0});
    Step(1.0f / 60.0f);
  }
  /// The colour in a cell, or -1 for an empty cell or a tile that is not a plain block.
  int ColourAt(int idx) const {
    engine::Node* n = scene_->tileEntities[idx];
    const auto* block = n != nullptr ? n->GetComponent<candrel::Block>() : nullptr;
    return block != nullptr ? static_cast<int>(block->type) : -1;
  }

 private:
  engine::EngineSettings Settings(const Options& options) {
    Reset();
    candrel::RegisterBoardRecords();
    engine::EngineSettings s;
    s.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    s.seed = options.seed;
    auto device = std::make_unique<engine::FakeDevice>();
    device_ = device.get();
    s.device = std::move(device);
    return s;
  }
  static void Reset() {
    candrel::MsgDispatcher::ClearAll();
    candrel::GameMgr::DestroyInstance();
    candrel::DataManager::DestroyInstance();
    candrel::EnergyMgr::DestroyInstance();
    candrel::GameUtils::mLastClickTime = 0;
  }

  engine::FakeDevice* device_ = nullptr;
  engine::Engine engine_;
  engine::Node* root_ = nullptr;
  candrel::GameScene* scene_ = nullptr;
};

}  // namespace testsupport
