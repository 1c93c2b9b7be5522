#pragma once
// Everything that sits in a board cell: a node with a sprite renderer, an animator, a collider
// tagged "Block", a PooledObject naming its pool, and one TileEntity component of this tree.

#include <functional>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"

namespace candrel {

class TileEntity : public engine::Component {
 public:
  /// Raised by Spawn and Explode; the scene wires effects to them.
  std::function<void()> onSpawn;
  std::function<void()> onExplode;

  /// Called when the tile is put on the board.
  virtual void Spawn();
  /// Called when the tile is removed from the board.
  virtual void Explode();

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  /// Activation: fully opaque, scale 1, rotation reset.
  void OnEnable() override;
  void OnDisable() override {}
};

class Block : public TileEntity {
  ENGINE_COMPONENT(Block)
 public:
  BlockType type = BlockType::Block1;
  /// Interchangeable pictures; Init shows one drawn at random.
  std::vector<std::string> sprites;

  void Init();
  bool Configure(const engine::JsonValue& settings, std::string& error) override;
};

class Blocker : public TileEntity {
  ENGINE_COMPONENT(Blocker)
 public:
  BlockerType type = BlockerType::None;
};

}  // namespace candrel
