#pragma once
// The jolt of a struck actor: its node moves out to kHitShakeOffset and back to its place, each leg
// a local move of kHitShakeTime seconds of game time. Every blow of the battle shakes its target so:
// a melee or remote strike, each tick of a lasting effect and each lick.

#include "engine/core/Math.h"
#include "engine/time/Tween.h"

namespace engine {
class Node;
}  // namespace engine

namespace candrel {

/// Seconds of game time for each leg of the shake.
inline constexpr float kHitShakeTime = 0.1f;
/// Where the outward leg takes the node, in its parent's space.
inline constexpr engine::Vec3 kHitShakeOffset{-10, 0, 0};

/// The outward leg: `node` moves to kHitShakeOffset. The tween is bound to the node.
engine::TweenRef HitShakeOut(engine::Node* node);
/// The return leg: `node` moves back to the local origin. The tween is bound to the node.
engine::TweenRef HitShakeBack(engine::Node* node);

}  // namespace candrel
