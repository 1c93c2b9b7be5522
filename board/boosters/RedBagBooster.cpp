#include "board/boosters/RedBagBooster.h"

#include <any>

#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/data/Decimal.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "game/ads/RewardLocation.h"

namespace candrel {

std::vector<engine::Node*> RedBagBooster::Resolve(GameScene&, int idx, bool) {
  GameMgr::Instance().RedBagIdx = idx;
  return {};
}

void RedBagBooster::ShowFx(GamePools&, GameScene&, int, bool click, std::function<void()> callback) {
  // A refused player reads the flag's own tip and gets no dialog; the move completes either way.
  if (click && Config::Instance().IsGiveRed()) {
    const CommBlast_Section* blast = GameMgr::Instance().BlastSection();
    const int draw = engine().random().Range(0, 100);
    if (blast != nullptr && engine::Decimal(draw) <= blast->change_redpack_ratio)
      DialogMgr::Instance().ShowDialog(DialogName::DialogRed, {std::any(RewardLocation::棋子奖励)});
  }
  if (callback) callback();
}

}  // namespace candrel
