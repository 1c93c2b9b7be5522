#pragma once
// The bomb: clears the 3 × 3 square around it. Tapped next to another booster it merges with it:
// with a bomb into a 5 × 5 square, with a rocket into three full rows and columns, with a disco
// ball into the disco ball's colour turned into bombs.

#include "board/boosters/Booster.h"

namespace candrel {

class Dynamite : public Booster {
  ENGINE_COMPONENT(Dynamite)
 public:
  Dynamite() { type = BoosterType::Dynamite; }

  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
              std::function<void()> callback) override;

  bool Configure(const engine::JsonValue& settings, std::string& error) override {
    return ConfigureType(settings, {BoosterType::Dynamite}, error);
  }
};

}  // namespace candrel
