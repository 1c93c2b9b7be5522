/*
 * Converts a clip rectangle between the node's local units and world units: the centre goes
 * through the node's transform, the size through its scale alone.
 */
#include "engine/scene2d/ClipRect2D.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace engine {

WorldRect ClipRect2D::worldRect() const {
  const Vec3 c = node()->TransformPoint({center.x, center.y, 0});
  const Vec3 s = node()->lossyScale();
  // abs keeps min below max on a mirrored node.
  const float halfW = size.x * std::abs(s.x) / 2, halfH = size.y * std::abs(s.y) / 2;
  return {{c.x - halfW, c.y - halfH}, {c.x + halfW, c.y + halfH}};
}

void ClipRect2D::SetWorldRect(WorldRect rect) {
  const Vec3 c =
      node()->InverseTransformPoint({(rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2, 0});
  const Vec3 s = node()->lossyScale();
  center = {c.x, c.y};
  // A world width of 4 at scale -2 gives size 2; a zero scale gives 0 instead of dividing.
  size = {s.x != 0 ? (rect.max.x - rect.min.x) / std::abs(s.x) : 0,
          s.y != 0 ? (rect.max.y - rect.min.y) / std::abs(s.y) : 0};
}

bool ClipRect2D::Configure(const JsonValue& s, std::string& error) {
  return settings::Vector2(s, "center", center, error) && settings::Vector2(s, "size", size, error);
}

}  // namespace engine
