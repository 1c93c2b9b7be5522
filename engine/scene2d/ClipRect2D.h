#pragma once
// A clip rectangle for the world's sprites: every sprite on this node and below it is drawn only
// inside the rectangle (nested clips intersect). The rectangle is `center` ± `size` / 2 in the node's
// local units, so it moves and scales with the node (rotation is ignored: it stays axis-aligned).
// A clip with no area hides everything below it; a disabled one clips nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned world rectangle: its lower-left and upper-right corners.
struct WorldRect {
  Vec2 min, max;
};

class ClipRect2D : public Component {
  ENGINE_COMPONENT(ClipRect2D)
 public:
  Vec2 center;
  Vec2 size;

  /// The rectangle in world units, from the node's position and world scale.
  WorldRect worldRect() const;
  /// Sets `center` and `size` so that the rectangle is `rect` in world units where the node is now.
  void SetWorldRect(WorldRect rect);

  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
