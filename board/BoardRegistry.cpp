/*
 * Enters the board's component types in the registry the caller owns; nothing is kept here between
 * calls.
 */
#include "board/BoardRegistry.h"

#include "board/boosters/Booster.h"
#include "board/energy/EnergyMgr.h"
#include "board/guide/Guide.h"
#include "board/scene/GameScene.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/data/Resources.h"

namespace candrel {

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameScene>();
  registry.Register<Guide>();
  registry.Register<GamePools>();
  registry.Register<ObjectPool>();
  registry.Register<PooledObject>();
  registry.Register<Block>();
  registry.Register<Blocker>();
  registry.Register<BoxBooster>();
  // Booster and energy types are left to their own functions, which are handed the same registry
  // after the types named above.
  RegisterBoosterComponents(registry);
  RegisterEnergyComponents(registry);
}

}  // namespace candrel
