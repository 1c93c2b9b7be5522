/*
 * Builds one water picture path per colour on waking, then swaps the picture by colour and moves
 * the node by fill frame.
 */
#include "board/dressing/WaterAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"

namespace candrel {

void WaterAnim::Awake() {
  // Picture names count from 1 but the list from 0, so colour value 0 shows picture 1.
  waterSprites.clear();
  for (int c = 1; c <= kColorCount; ++c)
    waterSprites.push_back(engine::StringFormat("Sprites/Energy/Water/{0}", c));
}

void WaterAnim::SetBlockType(BlockType type) {
  if (!IsColor(type)) {
    engine::LogError("WaterAnim: kind " + std::to_string(static_cast<int>(type)) + " is not a colour");
    return;
  }
  blockType_ = type;
  auto* image = GetComponent<engine::Image>();
  if (image != nullptr && static_cast<int>(type) < static_cast<int>(waterSprites.size()))
    image->sprite = waterSprites[static_cast<int>(type)];
}

void WaterAnim::Move(int idx) {
  engine::KillTweensOf(node());
  // Frame 9 and above hide the water and park it at row 0; negative frames also use row 0 but stay
  // visible.
  const bool full = idx >= 9;
  const int row = full || idx < 0 ? 0 : idx;
  const engine::Vec3 p = node()->localPosition();
  node()->SetLocalPosition({p.x, LOCATION_Y[row], p.z});
  node()->SetActive(!full);
}

}  // namespace candrel
