#pragma once
// The board's pools, one node per pool named after its field: children of this node, or of a group
// node below it (the tile pools sit under one that clips them to the board).

#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace candrel {

class ObjectPool;
class TileEntity;
struct Level;
struct LevelTile;

class GamePools : public engine::Component {
  ENGINE_COMPONENT(GamePools)
 public:
  ObjectPool* block1Pool = nullptr;
  ObjectPool* block2Pool = nullptr;
  ObjectPool* block3Pool = nullptr;
  ObjectPool* block4Pool = nullptr;
  ObjectPool* block5Pool = nullptr;
  std::vector<ObjectPool*> blockPools;  // colour order
  ObjectPool* horizontalBombPool = nullptr;
  ObjectPool* verticalBombPool = nullptr;
  ObjectPool* dynamitePool = nullptr;
  ObjectPool* colorBombPool = nullptr;
  ObjectPool* redBagBoosterPool = nullptr;
  ObjectPool* block1ParticlesPool = nullptr;
  ObjectPool* block2ParticlesPool = nullptr;
  ObjectPool* block3ParticlesPool = nullptr;
  ObjectPool* block4ParticlesPool = nullptr;
  ObjectPool* block5ParticlesPool = nullptr;
  ObjectPool* boosterSpawnParticlesPool = nullptr;
  ObjectPool* horizontalBombParticlesPool = nullptr;
  ObjectPool* verticalBombParticlesPool = nullptr;
  ObjectPool* dynamiteParticlesPool = nullptr;
  ObjectPool* colorBombParticlesPool = nullptr;
  ObjectPool* redBagParticlesPool = nullptr;
  ObjectPool* blockEnergyParticlesPool = nullptr;
  ObjectPool* energyDoneParticlesPool = nullptr;

  /// The tile factory: an entity for a level entry, or null for kinds without a pool.
  TileEntity* GetTileEntity(const Level& level, const LevelTile& tile);
  /// The break-up effect pool of a colour, or null.
  ObjectPool* BlockParticlesPool(BlockType colour) const;
  /// Every pool, for resetting them all.
  std::vector<ObjectPool*> AllPools() const;

 protected:
  void Awake() override;

 private:
  /// Calls `visit` on each pool below `n`, not looking inside the pools themselves.
  template <class F>
  static void ForEachPool(const engine::Node& n, const F& visit);
};

}  // namespace candrel
