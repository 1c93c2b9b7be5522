#pragma once
// A red packet on the board. Tapping it may offer the packet's dialog (a roll against the remote
// change_redpack_ratio) and always completes the move with nothing cleared; the tile stays until
// the player takes its packet ("MSG_MATCH_RED_BAG", GameScene::DestroyRedBag). A blast that reaches
// it only records its cell (GameMgr.RedBagIdx) and leaves it standing.

#include <string_view>

#include "board/boosters/Booster.h"

namespace candrel {

class RedBagBooster : public Booster {
  ENGINE_COMPONENT(RedBagBooster)
 public:
  /// Played when a dropped packet lands in its cell.
  static constexpr std::string_view kLandSound = "Sound/Match/cube2redpack";

  RedBagBooster() { type = BoosterType::RedBagBooster; }

  /// Records `idx` as GameMgr.RedBagIdx; the area is empty.
  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  /// Tapped (`click`): for a player who may receive cash rewards, opens DialogRed (棋子奖励) when a
  /// draw of 0–99 is at most change_redpack_ratio. Caught in a blast: shows nothing. The callback
  /// always runs at once, so the move completes and gravity clears IsBombAnim.
  void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
              std::function<void()> callback) override;

  bool Configure(const engine::JsonValue& settings, std::string& error) override {
    return ConfigureType(settings, {BoosterType::RedBagBooster}, error);
  }
};

}  // namespace candrel
