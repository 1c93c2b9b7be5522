// Level flow: the move counter and its penalty, hints after a pause, and the reshuffle of a board
// the hint found stuck. The board has no win or loss of its own: the battle decides levels.

#include <string>

#include "board/scene/GameScene.h"
#include "board/tiles/GamePools.h"
#include "board/tiles/ObjectPool.h"
#include "board/tiles/TileEntity.h"
#include "engine/core/Engine.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"

namespace candrel {

void GameScene::ApplyPenalty() {
  if (applyingPenalty || level.penalty <= 0) return;
  applyingPenalty = true;
  engine().routines().Start(this, AnimateLimitDown(level.penalty));
}

engine::Routine GameScene::AnimateLimitDown(int penalty) {
  const int target = currentLimit - penalty + (level.limitType == LimitType::Time ? 1 : 0);
  while (currentLimit > 0 && currentLimit != target) {
    --currentLimit;
    co_await engine::WaitForSeconds(0.1);
  }
  applyingPenalty = false;
}

void GameScene::HighlightRandomMatch() {
  if (suggestedMatch) return;
  suggestedMatchBlocks.clear();
  const int cells = static_cast<int>(tileEntities.size());
  bool anyTile = false;
  for (engine::Node* n : tileEntities) anyTile |= n != nullptr;
  // A random sample with repetition: the 100th occupied draw ends the search unexamined.
  for (int occupied = 0; anyTile;) {
    engine::Node* tile = tileEntities[engine().random().Range(0, cells)];
    if (tile == nullptr) continue;
    if (++occupied == 100) break;
    if (IsColorBlock(tile)) {
      GetMatches(tile, suggestedMatchBlocks);
      if (!suggestedMatchBlocks.empty()) break;
    }
  }
  if (suggestedMatchBlocks.empty()) {
    engine().routines().Start(this, RegenerateLevel());
    return;
  }
  for (engine::Node* tile : suggestedMatchBlocks)
    if (auto* animator = tile->GetComponent<engine::Animator>())
      animator->SetTrigger(engine::AnimatorTriggers::kSuggestedMatch);
  suggestedMatch = true;
  ShowSuggestedHand();
}

void GameScene::ShowSuggestedHand() {
  if (gamePools == nullptr || gamePools->energyDoneParticlesPool == nullptr || suggestedMatchBlocks.empty())
    return;
  engine::Node* hand = gamePools->energyDoneParticlesPool->GetObject();
  if (hand == nullptr) return;
  if (auto* pooled = hand->GetComponent<PooledObject>()) pooled->ReturnAfter(3600);
  if (engine::Node* child = hand->Find("Hand")) {
    child->SetActive(true);
    // Over the tile it points at, whatever the effect's own prefab sorts it as.
    child->SetSortingLayer(kGameSortingLayer);
    child->SetSortingOrder(kHintHandSortingOrder);
  }
  hand->SetPosition(suggestedMatchBlocks.front()->position());
  suggestedHand = hand;
}

void GameScene::HideSuggestedHand() {
  if (!suggestedMatch || suggestedHand == nullptr) return;
  if (engine::Node* child = suggestedHand->Find("Hand")) child->SetActive(false);
  if (auto* pooled = suggestedHand->GetComponent<PooledObject>()) pooled->Return();
  suggestedHand = nullptr;
}

engine::Routine GameScene::RegenerateLevel() {
  LogicTips::AddTips("当前不可继续消除，棋盘重置。");
  co_await engine::WaitForSeconds(2);
  // A tap during the wait may have started a blast or a group flying into a new booster: their tiles
  // are still in the grid and the booster's cell is spoken for until gravity ends the move. Reshuffle
  // the board as that move leaves it.
  co_await engine::WaitUntil([] { return !GameMgr::Instance().IsBombAnim; });
  for (int x = 0; x < level.width; ++x) {
    for (int y = 0; y < level.height; ++y) {
      const int idx = x + y * level.width;
      engine::Node* old = tileEntities[idx];
      if (!IsColorBlock(old)) continue;  // boosters and red packets stay
      if (auto* pooled = old->GetComponent<PooledObject>()) pooled->Return();
      engine::Node* tile = CreateNewBlock();
      tileEntities[idx] = tile;
      if (tile == nullptr) continue;
      tile->SetPosition({tilePositions[idx].x, tilePositions[idx].y, 0});
      SetOrder(tile, y);
    }
  }
}

}  // namespace candrel
