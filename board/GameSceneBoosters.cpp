// Boosters: which one a group earns, their areas, chains, combinations and effects.

#include "board/Booster.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "engine/Engine.h"

namespace candrel {

int GameScene::CheckBooster(int /*numMatchedBlocks*/) {
  return -1;  // boosters are earned once their blasts exist
}

void GameScene::DestroyBooster(engine::Node*, bool) {}
void GameScene::DestroyBoosterRecursive(engine::Node*, std::vector<engine::Node*>&, std::vector<engine::Node*>&, bool) {}
void GameScene::Booster2Block(BoosterType, engine::Node*, int) {}

// The result is null before the pools are set and for a type without a pool here, so callers have
// to check it.
ObjectPool* GameScene::GetBoosterPool(int type) const {
  if (gamePools == nullptr) return nullptr;
  switch (type) {
    case 0:
      return gamePools->horizontalBombPool;
    case 1:
      return gamePools->verticalBombPool;
    case 2:
      return gamePools->dynamitePool;
    case 3:
      return gamePools->colorBombPool;
    case 4:
      return gamePools->redBagBoosterPool;
    default:
      return nullptr;
  }
}

// Places an existing node in a cell and leaves the board unchanged when the node is null or the
// index is out of range. The cell's row becomes the draw order: on a board 9 wide, cell 20 gives
// row 20 / 9 = 2.
void GameScene::CreateBooster(engine::Node* booster, int blockIdx) {
  if (booster == nullptr || blockIdx < 0 || blockIdx >= static_cast<int>(tileEntities.size())) return;
  booster->SetPosition({tilePositions[blockIdx].x, tilePositions[blockIdx].y, 0});
  tileEntities[blockIdx] = booster;
  SetOrder(booster, blockIdx / level.width);
}

}  // namespace candrel
