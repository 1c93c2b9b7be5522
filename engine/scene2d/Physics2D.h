#pragma once
// 2D hit tests for taps: box colliders and a point query through them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D : public Component {
  ENGINE_COMPONENT(BoxCollider2D)
 public:
  BoxCollider2D() = default;
  /// A copy is listed for queries once it is enabled in a scene of its own.
  BoxCollider2D(const BoxCollider2D& other) : Component(other), size(other.size), offset(other.offset) {}
  ~BoxCollider2D() override;

  Vec2 size{1, 1};  // in the node's local units
  Vec2 offset;

  /// True when the world point lies inside the box (turned and scaled with its node).
  bool OverlapPoint(Vec2 world) const;
  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2D;
  void Unlist();

  Engine* listedIn_ = nullptr;  // the engine whose collider list holds this one, while enabled
  int slot_ = -1;
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vec2 point;
  explicit operator bool() const { return collider != nullptr; }
  Node* node() const { return collider != nullptr ? collider->node() : nullptr; }
};

struct Physics2D {
  /// The collider under a world point: among enabled colliders on active nodes, the one drawn on
  /// top (highest sorting layer, then order), the earliest in the scene on a tie. A ray with no
  /// direction is the same query.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction = {});
  /// The same answer as Raycast, found faster when `likely` (a collider the caller expects under the
  /// point) is right: colliders drawn below it are then not tested. Any `likely`, null included, is safe.
  static RaycastHit2D RaycastNear(Vec2 origin, const BoxCollider2D* likely);
  static BoxCollider2D* OverlapPoint(Vec2 point) { return Raycast(point).collider; }
};

}  // namespace engine
