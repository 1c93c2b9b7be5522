/*
 * Finds the box collider under a world point. Raycast walks the trees of the current engine, tests
 * enabled colliders through OverlapPoint and keeps the one that sorts highest. The direction plays
 * no part, so this is a point query.
 */
#include "engine/Physics2D.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Json.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // The node's own z puts the point in its plane; testing in local space lets the box follow the
  // node's rotation and scale.
  const Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  // Edges count as inside: size.x 2 with offset.x 1 covers local x from 0 to 2.
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

namespace {

bool ReadVec2(const JsonValue* v, Vec2& out, std::string& error, const char* what) {
  if (v == nullptr) return true;
  if (!v->IsArray() || v->Size() != 2 || !v->Items()[0].AsDouble() || !v->Items()[1].AsDouble()) {
    error = std::string(what) + ": expected [x, y]";
    return false;
  }
  out = {static_cast<float>(*v->Items()[0].AsDouble()), static_cast<float>(*v->Items()[1].AsDouble())};
  return true;
}

}  // namespace

bool BoxCollider2D::Configure(const JsonValue& settings, std::string& error) {
  return ReadVec2(settings.Find("size"), size, error, "size") &&
         ReadVec2(settings.Find("offset"), offset, error, "offset");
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
      // The layer outranks the order, and on a full tie the collider found first stays.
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
