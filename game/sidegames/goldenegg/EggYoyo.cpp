/*
 * Swings a node with an endless yoyo tween; Play() ends any earlier one first, so two never turn
 * the node together.
 */
#include "game/sidegames/goldenegg/EggYoyo.h"

#include "engine/core/Node.h"

namespace candrel {

void EggYoyo::Play() {
  Stop();
  rocking_ = engine::DOLocalRotate(node(), {0, 0, kAngle}, kSeconds)
                 .SetEase(engine::Ease::Flash)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void EggYoyo::Stop() {
  if (rocking_.IsActive()) rocking_.Kill();
  rocking_ = {};
}

}  // namespace candrel
