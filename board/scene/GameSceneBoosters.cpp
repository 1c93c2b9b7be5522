// Boosters: which one a group earns, placing them, and setting them off. A blast runs in two
// steps: the chain is collected at once (the tapped booster's area, with its combination, plus the
// plain area of every booster reached through it), then the tapped booster's effect runs and, when
// it calls back, everything collected that is still on the board is removed. Red packets are
// reached but never removed.

#include <algorithm>
#include <climits>
#include <memory>

#include "board/boosters/Booster.h"
#include "board/boosters/ColorBomb.h"
#include "board/scene/GameScene.h"
#include "board/tiles/AutoKillPooled.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/GameMgr.h"

namespace candrel {
namespace {

Booster* BoosterOf(const engine::Node* n) {
  return n != nullptr ? n->GetComponent<Booster>() : nullptr;
}

bool Contains(const std::vector<engine::Node*>& list, const engine::Node* n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

int GameScene::CheckBooster(int numMatchedBlocks) {
  // Only the four kinds a group can earn; red packets and boxes are never made from a group.
  constexpr int kFirst = static_cast<int>(BoosterType::HorizontalBomb);
  constexpr int kLast = static_cast<int>(BoosterType::ColorBomb);
  int best = INT_MIN;
  int kinds[kLast - kFirst + 1];  // the settings map each kind once
  int count = 0;
  for (const auto& [kind, needed] : gameConfig.boosterNeededMatches) {
    if (kind < kFirst || kind > kLast || needed > numMatchedBlocks) continue;
    if (needed > best) {
      best = needed;
      count = 0;
    }
    if (needed == best) kinds[count++] = kind;
  }
  if (count == 0) return -1;
  if (count == 1) return kinds[0];
  return kinds[engine().random().Range(0, count)];
}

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

void GameScene::CreateBooster(engine::Node* booster, int blockIdx) {
  if (booster == nullptr) return;
  if (blockIdx < 0 || blockIdx >= static_cast<int>(tileEntities.size())) {
    engine::LogError("GameScene: no cell " + std::to_string(blockIdx) + " for a booster");
    return;
  }
  if (auto* disco = booster->GetComponent<ColorBomb>()) disco->RandomColorBomb(level);
  booster->SetPosition({tilePositions[blockIdx].x, tilePositions[blockIdx].y, 0});
  tileEntities[blockIdx] = booster;
  SetOrder(booster, blockIdx / level.width);
  if (gamePools != nullptr) PlayPooledEffect(gamePools->boosterSpawnParticlesPool, booster->position());
}

void GameScene::DestroyBooster(engine::Node* blockToDestroy, bool click) {
  Booster* booster = BoosterOf(blockToDestroy);
  const int idx = IndexOf(blockToDestroy);
  if (booster == nullptr || idx < 0 || gamePools == nullptr) return;
  GameMgr::Instance().IsBombAnim = true;

  auto blocksToDestroy = std::make_shared<std::vector<engine::Node*>>();
  std::vector<engine::Node*> usedBoosters;
  DestroyBoosterRecursive(blockToDestroy, *blocksToDestroy, usedBoosters, click);

  booster->ShowFx(*gamePools, *this, idx, click, [this, booster, blocksToDestroy, click] {
    // Boosters caught in the blast show their own effect through the tapped booster's.
    std::vector<engine::Node*> shown;
    int score = 0;
    for (engine::Node* n : *blocksToDestroy) {
      const int cell = IndexOf(n);
      if (cell >= 0 && IsBoosterBlock(n) && !Contains(shown, n)) {
        shown.push_back(n);
        booster->ShowFx(*gamePools, *this, cell, false, [] {});
      }
      score += DestroyTileEntity(n, cell, false, true);
    }
    UpdateScore(score);
    PerformMove(true);
    // A booster made by a disco ball's conversion leaves gravity to the tapped one.
    if (click) engine().routines().Start(this, ApplyGravityAsync(0.4f));
  });
}

void GameScene::DestroyBoosterRecursive(engine::Node* blockToDestroy,
                                        std::vector<engine::Node*>& blocksToDestroy,
                                        std::vector<engine::Node*>& usedBoosters, bool click) {
  Booster* booster = BoosterOf(blockToDestroy);
  const int cell = IndexOf(blockToDestroy);
  if (booster == nullptr || cell < 0) return;
  const std::vector<engine::Node*> area = booster->Resolve(*this, cell, click);
  if (!Contains(usedBoosters, blockToDestroy)) usedBoosters.push_back(blockToDestroy);
  // A booster reached by the blast goes off with its plain area, whatever touches it.
  for (engine::Node* n : area) {
    if (IsBoosterBlock(n) && !Contains(usedBoosters, n) && IndexOf(n) >= 0) {
      usedBoosters.push_back(n);
      DestroyBoosterRecursive(n, blocksToDestroy, usedBoosters, false);
    }
  }
  for (engine::Node* n : area)
    if (!Contains(blocksToDestroy, n) && IndexOf(n) >= 0 && !IsRedBag(n)) blocksToDestroy.push_back(n);
}

void GameScene::Booster2Block(BoosterType type, engine::Node* block, int blockIdx) {
  if (blockIdx < 0 || blockIdx >= static_cast<int>(tileEntities.size())) return;
  DestroyTileEntity(block, blockIdx, false, false);  // the converted tile scores nothing
  ObjectPool* pool = GetBoosterPool(static_cast<int>(type));
  CreateBooster(pool != nullptr ? pool->GetObject() : nullptr, blockIdx);
  engine().scheduler().After(this, 0.8, [this, blockIdx] {
    if (blockIdx >= static_cast<int>(tileEntities.size())) return;
    engine::Node* there = tileEntities[blockIdx];
    if (IsBoosterBlock(there)) DestroyBooster(there, false);
  });
}

}  // namespace candrel
