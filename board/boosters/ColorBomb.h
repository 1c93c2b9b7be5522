#pragma once
// The disco ball: clears every tile of the colour it shows. Tapped next to a rocket or a bomb it
// turns that colour into rockets or bombs first; next to another disco ball it clears the board.

#include <string>
#include <vector>

#include "board/boosters/Booster.h"

namespace candrel {

struct Level;

class ColorBomb : public Booster {
  ENGINE_COMPONENT(ColorBomb)
 public:
  ColorBomb() { type = BoosterType::ColorBomb; }

  /// One picture per colour, in the order of the level's available colours.
  std::vector<std::string> sprites;
  int randomIdx = 0;
  /// The colour it clears: the level's available colour at `randomIdx`.
  BlockType randomType = BlockType::Block1;

  /// Draws the picture, and with it the colour, when the ball is put on the board.
  void RandomColorBomb(const Level& level);

  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
              std::function<void()> callback) override;

  bool Configure(const engine::JsonValue& settings, std::string& error) override;
};

}  // namespace candrel
