#include "board/BoardRegistry.h"

#include "board/Booster.h"
#include "board/EnergyMgr.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "engine/Resources.h"
#include "framework/FrameworkRegistry.h"

namespace candrel {

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  RegisterFrameworkComponents(registry);
  registry.Register<GameScene>();
  registry.Register<GamePools>();
  registry.Register<ObjectPool>();
  registry.Register<PooledObject>();
  registry.Register<Block>();
  registry.Register<Blocker>();
  registry.Register<BoxBooster>();
  RegisterBoosterComponents(registry);
  RegisterEnergyComponents(registry);
}

}  // namespace candrel
