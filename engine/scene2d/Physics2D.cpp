#include "engine/scene2d/Physics2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  const Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool BoxCollider2D::Configure(const JsonValue& s, std::string& error) {
  return settings::Vector2(s, "size", size, error) && settings::Vector2(s, "offset", offset, error);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 /*direction*/) {
  RaycastHit2D best;
  Engine* e = Engine::Current();
  if (e == nullptr) return best;
  for (size_t i = 0; i < e->rootCount(); ++i) {
    for (BoxCollider2D* c : e->GetRoot(i)->GetComponentsInChildren<BoxCollider2D>()) {
      if (!c->enabled() || !c->OverlapPoint(origin)) continue;
      const Node* n = c->node();
      const Node* b = best.node();
      if (b == nullptr || n->sortingLayer() > b->sortingLayer() ||
          (n->sortingLayer() == b->sortingLayer() && n->sortingOrder() > b->sortingOrder())) {
        best.collider = c;
        best.point = origin;
      }
    }
  }
  return best;
}

}  // namespace engine
