/*
 * Each leg is its own tween, so the caller must request the return after the outward leg.
 */
#include "battle/actors/HitShake.h"

namespace candrel {

engine::TweenRef HitShakeOut(engine::Node* node) {
  return engine::DOLocalMove(node, kHitShakeOffset, kHitShakeTime);
}

engine::TweenRef HitShakeBack(engine::Node* node) {
  return engine::DOLocalMove(node, {0, 0, 0}, kHitShakeTime);
}

}  // namespace candrel
