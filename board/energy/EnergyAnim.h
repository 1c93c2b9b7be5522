#pragma once
// The meter's fill picture: ten frames per colour, stepped one every 0.03 s up to the frame the value
// reaches; the water inside follows each frame.

#include <array>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
}

namespace candrel {

class WaterAnim;

class EnergyAnim : public engine::Component {
  ENGINE_COMPONENT(EnergyAnim)
 public:
  static constexpr int m_MaxFrames = 10;
  static constexpr double kFrameSeconds = 0.03;

  /// Frame pictures per colour, index = colour value, loaded when the meter wakes.
  std::array<std::vector<std::string>, kColorCount> frames;
  int m_MaxValue = 30;
  int m_Value = 0;
  /// Units per frame: m_MaxValue / m_MaxFrames in whole numbers, at least 1.
  int m_Factor = 3;
  int m_LastFrames = 0;
  BlockType m_BlockType = BlockType::Block1;
  engine::Image* image = nullptr;
  WaterAnim* water = nullptr;

  /// The colour shown (and the water's colour); a non-colour kind is refused (logged).
  void SetBlockType(BlockType blockType);
  /// The threshold; values above 0 only.
  void SetMaxValue(int maxValue);
  /// The units shown, at most m_MaxValue; plays the fill up to the value's frame.
  void SetValue(int value);

  /// Setting "water": path of the water picture below this node.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  engine::Routine PlayFill(int start, int limit);
  void ShowFrame(int frame);

  std::string waterPath_ = "Water";
  engine::RoutineId fill_;
};

}  // namespace candrel
