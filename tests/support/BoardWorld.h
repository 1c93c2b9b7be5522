#pragma once
// The real board scene built from data/ over the tests' own levels (tests/fixtures/Levels) and
// configuration, driven through the real input path: a tap is a pointer press at the cell's screen
// point, seen by the scene's per-frame routine.

#include <memory>
#include <string>

#include "board/energy/EnergyMgr.h"
#include "board/model/GameUtils.h"
#include "board/model/Level.h"
#include "board/scene/GameScene.h"
#include "board/tiles/TileEntity.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/time/Tween.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ResourceMgr.h"
#include "game/GameMgr.h"
#include "support/SourceFile.h"
#include "support/World.h"

namespace testsupport {

/// Presses and releases the pointer on a board cell; the press is seen in the next frame, which runs.
inline void TapCell(World& world, const candrel::GameScene& scene, int idx) {
  const engine::Vec2 p = scene.CellScreenPoint(idx);
  world.engine().input().Push({engine::PointerPhase::Down, p, 0});
  world.engine().input().Push({engine::PointerPhase::Up, p, 0});
  world.Step(1.0f / 60.0f);
}

/// Recolours the plain tiles so that no two neighbours match: (x + 2y) mod 5 differs along rows and
/// columns. Boosters keep their cells.
inline void MakeStuck(candrel::GameScene& scene) {
  for (int i = 0; i < static_cast<int>(scene.tileEntities.size()); ++i)
    if (auto* block = scene.tileEntities[i]->GetComponent<candrel::Block>())
      block->type = static_cast<candrel::BlockType>((i % 7 + 2 * (i / 7)) % 5);
}

/// The colour in a cell, or -1 for an empty cell or a tile that is not a plain block.
inline int ColourAt(const candrel::GameScene& scene, int idx) {
  engine::Node* n = scene.tileEntities[idx];
  const auto* block = n != nullptr ? n->GetComponent<candrel::Block>() : nullptr;
  return block != nullptr ? static_cast<int>(block->type) : -1;
}

class BoardWorld : public World {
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
  explicit BoardWorld(Options options) : World(Setup(options)) {
    auto prefab = engine().resources().LoadPrefab("Scenes/Game");
    if (prefab) root_ = engine().Instantiate(*prefab->root);
    Step(0);  // Start: the scene takes its camera and registers its messages
    if (root_ != nullptr) scene_ = root_->Find("Board")->GetComponent<candrel::GameScene>();
    if (options.init) candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_GAME_INIT);
  }

  candrel::GameScene& scene() { return *scene_; }
  bool ready() const { return scene_ != nullptr; }

  void Tap(int idx) { TapCell(*this, *scene_, idx); }
  int ColourAt(int idx) const { return testsupport::ColourAt(*scene_, idx); }

 private:
  static WorldSetup Setup(const Options& options) {
    WorldSetup s;
    s.seed = options.seed;
    s.guideStep = options.guideStep;
    s.fixtures = {"Levels/1.json", "Levels/2.json"};
    return s;
  }

  engine::Node* root_ = nullptr;
  candrel::GameScene* scene_ = nullptr;
};

}  // namespace testsupport
