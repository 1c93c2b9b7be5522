#pragma once
// A red packet on the board. A blast that reaches it only records its cell (GameMgr.RedBagIdx) and
// leaves it standing; the packet goes when the player takes it from the red packet dialog.

#include "board/boosters/Booster.h"

namespace candrel {

class RedBagBooster : public Booster {
  ENGINE_COMPONENT(RedBagBooster)
 public:
  RedBagBooster() { type = BoosterType::RedBagBooster; }

  /// Records `idx` as GameMgr.RedBagIdx; the area is empty.
  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  /// Shows nothing and completes the move at once.
  void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
              std::function<void()> callback) override;

  bool Configure(const engine::JsonValue& settings, std::string& error) override {
    return ConfigureType(settings, {BoosterType::RedBagBooster}, error);
  }
};

}  // namespace candrel
