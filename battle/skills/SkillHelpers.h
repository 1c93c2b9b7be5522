#pragma once
// Inside the skill classes (not for use outside battle/skills): what several of them share, the blow
// of the melee and remote attacks and the placing of an effect under the target.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/time/BlockPool.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"

namespace candrel {

class Player;
class SkillBase;

namespace detail {

/// Where a skill keeps the handle of the shake it started (each class has its own field).
using ShakeSlot = engine::TweenRef& (*)(SkillBase&);

/// Handles of the graphics a skill or an effect fades; every cast makes new ones, so they come from
/// the block lists.
using GraphicHandles = std::vector<engine::Handle<engine::Graphic>,
                                   engine::blockpool::Allocator<engine::Handle<engine::Graphic>>>;

/// Fills `out` with the active T components at and below `root`, in depth-first order. The search
/// list is kept from call to call, so that collecting allocates nothing once it has grown.
template <class T>
void CollectGraphics(const engine::Node& root, GraphicHandles& out) {
  static std::vector<T*> found;
  found.clear();
  root.GetComponentsInChildren(found);
  out.assign(found.begin(), found.end());
}

/// "skill <id>" for log lines, or "skill" without a row.
std::string SkillName(const SkillBase& skill);

/// One blow on the target: the row's damage, a shake kept in `slot`, the hit and shoot effects, a
/// vibration and sounds, and the row's hit state unless the target is already reeling from a hit. A
/// remote blow vibrates first and plays one effect sound drawn at random, and no hit sound.
void Strike(SkillBase& skill, ShakeSlot slot, bool remote);

/// The resource `path` placed under the target's parent at the local origin; null (logged) when
/// it does not load.
engine::Node* PlaceEffect(const SkillBase& skill, const std::string& path, Player& target);

}  // namespace detail
}  // namespace candrel
