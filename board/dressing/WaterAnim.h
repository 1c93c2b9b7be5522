#pragma once
// The coloured water inside the energy meter: it sits at the height of the fill picture's frame and
// hides once the meter is full.

#include <array>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace candrel {

class WaterAnim : public engine::Component {
  ENGINE_COMPONENT(WaterAnim)
 public:
  /// Local heights of the water for frames 0–9.
  static constexpr std::array<float, 10> LOCATION_Y = {-24.9f, -14.7f, -4.6f, 1.4f,  11.3f,
                                                       20.8f,  28.9f,  35.6f, 45.1f, 0.0f};

  /// One picture per colour, index = colour value, loaded when the water wakes.
  std::vector<std::string> waterSprites;

  BlockType blockType() const { return blockType_; }
  /// Shows the colour's water picture; a non-colour kind is refused (logged).
  void SetBlockType(BlockType type);
  /// Follows fill frame `idx`: frames below 9 place the water at their height and show it; the full
  /// frame hides it at the bottom height.
  void Move(int idx);

 protected:
  void Awake() override;

 private:
  BlockType blockType_ = BlockType::Block1;
};

}  // namespace candrel
