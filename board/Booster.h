#pragma once
// Boosters are tiles that blast an area when set off. Each class gives its area (Resolve), plays
// its blast (ShowFx) and shares the rule of which cells an area may take (AddTile).

#include <functional>
#include <vector>

#include "board/BoardTypes.h"
#include "board/TileEntity.h"

namespace engine {
class Node;
}

namespace candrel {

class GamePools;
class GameScene;

class Booster : public TileEntity {
 public:
  BoosterType type = BoosterType::HorizontalBomb;

  /// The area of the booster standing in cell `idx`; `click` only for the booster the player tapped.
  virtual std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) = 0;
  /// Plays the blast and calls `callback` when it is to take effect.
  virtual void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click, std::function<void()> callback) = 0;
  /// Appends the node in cell (x, y) when the cell is inside the grid, holds a tile that is not an
  /// Empty or Collectable block, and the node is not listed yet.
  virtual void AddTile(std::vector<engine::Node*>& tiles, GameScene& scene, int x, int y);

  bool Configure(const engine::JsonValue& settings, std::string& error) override;
};

/// A booster kind with no pool on the board: its area is its own cell and it shows nothing.
class BoxBooster : public Booster {
  ENGINE_COMPONENT(BoxBooster)
 public:
  BoxBooster() { type = BoosterType::BoxBooster; }
  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  void ShowFx(GamePools&, GameScene&, int, bool, std::function<void()>) override {}
};

}  // namespace candrel
