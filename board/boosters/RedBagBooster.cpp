#include "board/boosters/RedBagBooster.h"

#include "game/GameMgr.h"

namespace candrel {

std::vector<engine::Node*> RedBagBooster::Resolve(GameScene&, int idx, bool) {
  GameMgr::Instance().RedBagIdx = idx;
  return {};
}

void RedBagBooster::ShowFx(GamePools&, GameScene&, int, bool, std::function<void()> callback) {
  // The packet's dialog is offered by the red packet flow; the move itself always completes.
  if (callback) callback();
}

}  // namespace candrel
