#pragma once
// A mask over its rect (usually the whole screen) with one hole: taps outside the hole stop on the
// mask, taps inside it go on to whatever is below, UI or world. The hole follows a target
// RectTransform (its canvas rect grown by `padding` on each side), or is a fixed canvas rect when no
// target is set; with neither (or a target that is gone or inactive) the mask blocks everywhere.
// The node's Image, if any, is drawn around the hole only. Used by the tutorial to let exactly one
// tile be tapped.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class HollowOutMask : public Component {
  ENGINE_COMPONENT(HollowOutMask)
 public:
  HollowOutMask() = default;
  /// A copy keeps the target path and the fixed hole, not a target set at run time.
  HollowOutMask(const HollowOutMask& other);

  /// Path of the target node, relative to the mask's node first, then from the scene's roots
  /// (Engine::Find); read when no target was set at run time.
  std::string targetPath;
  Vec2 padding;

  void SetTarget(RectTransform* target);
  /// The target, resolving `targetPath` when needed; null when there is none.
  RectTransform* target() const;
  /// A fixed hole in canvas space, used while no target is set.
  void SetHole(UiRect canvasRect);
  void ClearHole();

  /// The hole in canvas space; false when there is none.
  bool Hole(UiRect& out) const;
  /// True when a tap at this canvas point goes through the mask.
  bool PassesThrough(Vec2 canvasPoint) const;

  bool Configure(const JsonValue& settings, std::string& error) override;

 private:
  mutable Handle<RectTransform> target_;
  bool hasHole_ = false;
  UiRect hole_;
};

}  // namespace engine
