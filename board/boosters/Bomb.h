#pragma once
// The rocket: clears its row or its column. Tapped next to another booster it merges with it:
// with a rocket into a cross, with a bomb into a band three cells wide each way, with a disco ball
// into the disco ball's colour turned into rockets.

#include <cstdint>

#include "board/boosters/Booster.h"

namespace candrel {

class Bomb : public Booster {
  ENGINE_COMPONENT(Bomb)
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };
  Direction direction = Direction::Horizontal;

  std::vector<engine::Node*> Resolve(GameScene& scene, int idx, bool click) override;
  void ShowFx(GamePools& pools, GameScene& scene, int idx, bool click,
              std::function<void()> callback) override;

  /// After the merge with another rocket: both lines across the cell.
  virtual void ShowFxBomb(GamePools& pools, GameScene& scene, int idx, std::function<void()> callback);
  /// After the merge with a bomb: three lines each way.
  virtual void ShowFxDynamite(GamePools& pools, GameScene& scene, int idx, std::function<void()> callback);
  /// After the merge with a disco ball of `colour`: that colour turns into rockets.
  virtual void ShowFxColorBomb(GamePools& pools, GameScene& scene, int idx, BlockType colour,
                               std::function<void()> callback);

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 private:
  bool horizontal() const { return direction == Direction::Horizontal; }
};

}  // namespace candrel
