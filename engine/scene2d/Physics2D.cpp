// Colliders list themselves with their engine while they are enabled on an active node (OnEnable to
// OnDisable, which also runs before destruction), so a query walks that flat list instead of the scene.
// The list is in no particular order (a removal moves the last entry into the gap); the scene order
// that breaks ties between overlapping colliders is worked out from the tree only for such a tie.
// The list is read, never changed, during a query: a query runs no hooks.

#include "engine/scene2d/Physics2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace engine {
namespace {

int Depth(const Node* n) {
  int depth = 0;
  for (; n->parent() != nullptr; n = n->parent()) ++depth;
  return depth;
}

int ComponentIndex(const Node* n, const Component* c) {
  for (size_t i = 0; i < n->componentCount(); ++i)
    if (n->GetComponentAt(i) == c) return static_cast<int>(i);
  return -1;
}

// True when `a` comes before `b` in the depth-first scene order: roots in order, a node's own
// components (in order) before those of its children.
bool ComesFirst(const BoxCollider2D* a, const BoxCollider2D* b) {
  const Node* na = a->node();
  const Node* nb = b->node();
  if (na == nb) return ComponentIndex(na, a) < ComponentIndex(nb, b);
  int da = Depth(na), db = Depth(nb);
  for (; da > db; --da) {
    if (na->parent() == nb) return false;  // b's node is an ancestor: its components come first
    na = na->parent();
  }
  for (; db > da; --db) {
    if (nb->parent() == na) return true;
    nb = nb->parent();
  }
  while (na->parent() != nb->parent()) {
    na = na->parent();
    nb = nb->parent();
  }
  return na->GetSiblingIndex() < nb->GetSiblingIndex();
}

// True when `c`, overlapping the point, wins over `best`.
bool Beats(const BoxCollider2D* c, const BoxCollider2D* best) {
  const Node* n = c->node();
  const Node* b = best->node();
  if (n->sortingLayer() != b->sortingLayer()) return n->sortingLayer() > b->sortingLayer();
  if (n->sortingOrder() != b->sortingOrder()) return n->sortingOrder() > b->sortingOrder();
  return ComesFirst(c, best);
}

// Drawn strictly below `best`: it cannot win, whatever it overlaps.
bool Below(const BoxCollider2D* c, const BoxCollider2D* best) {
  const Node* n = c->node();
  const Node* b = best->node();
  if (n->sortingLayer() != b->sortingLayer()) return n->sortingLayer() < b->sortingLayer();
  return n->sortingOrder() < b->sortingOrder();
}

}  // namespace

BoxCollider2D::~BoxCollider2D() {
  Unlist();
}

void BoxCollider2D::OnEnable() {
  if (listedIn_ != nullptr) return;
  listedIn_ = &engine();
  slot_ = static_cast<int>(listedIn_->colliders_.size());
  listedIn_->colliders_.push_back(this);
}

void BoxCollider2D::OnDisable() {
  Unlist();
}

void BoxCollider2D::Unlist() {
  if (listedIn_ == nullptr) return;
  auto& list = listedIn_->colliders_;
  list[slot_] = list.back();
  list[slot_]->slot_ = slot_;
  list.pop_back();
  listedIn_ = nullptr;
  slot_ = -1;
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  const Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool BoxCollider2D::Configure(const JsonValue& s, std::string& error) {
  return settings::Vector2(s, "size", size, error) && settings::Vector2(s, "offset", offset, error);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 /*direction*/) {
  return RaycastNear(origin, nullptr);
}

RaycastHit2D Physics2D::RaycastNear(Vec2 origin, const BoxCollider2D* likely) {
  RaycastHit2D hit;
  Engine* e = Engine::Current();
  if (e == nullptr) return hit;
  BoxCollider2D* best = nullptr;
  if (likely != nullptr && likely->listedIn_ == e && likely->OverlapPoint(origin))
    best = e->colliders_[likely->slot_];
  for (BoxCollider2D* c : e->colliders_) {
    if (c == best) continue;
    if (best != nullptr && Below(c, best)) continue;
    if (!c->OverlapPoint(origin)) continue;
    if (best == nullptr || Beats(c, best)) best = c;
  }
  hit.collider = best;
  if (best != nullptr) hit.point = origin;
  return hit;
}

}  // namespace engine
