#pragma once
// The scene graph. A Node has a name, a tag, active flags, a transform, a sorting layer and order,
// components and children. Parents own their children and nodes own their components; everyone else
// holds a Handle. Nodes are made by Engine::CreateNode or Node::AddChild and freed by Destroy, which
// takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;

namespace detail {
template <class T>
concept DeclaresComponentClass = requires {
  typename T::ComponentSelf;
}
&&std::is_same_v<typename T::ComponentSelf, T>;

/// Per queried type T: for each component class (by index), 0 not asked yet, 1 not a T, 2 a T.
template <class T>
inline std::vector<uint8_t> componentAnswers;

/// Grows `answers` to hold `index` and works out the answer once with `isT`.
uint8_t AnswerComponentClass(std::vector<uint8_t>& answers, uint32_t index, bool (*isT)(Component*),
                             Component* c);
}  // namespace detail

/// `c` as a T, or null when it is none. The exact class is a compare; a base class or interface of
/// it is worked out once per class with dynamic_cast and remembered; a class without its own
/// ENGINE_COMPONENT always asks dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    ComponentClass* cls = c->class_;
    if constexpr (detail::DeclaresComponentClass<T>) {
      if (cls == &T::kComponentClass) return static_cast<T*>(c);
      // Nothing derives from a final class, so only its own record matches it.
      if constexpr (std::is_final_v<T>)
        if (cls != nullptr) return nullptr;
    }
    if (cls == nullptr) return dynamic_cast<T*>(c);
    std::vector<uint8_t>& answers = detail::componentAnswers<T>;
    uint8_t answer = cls->index < answers.size() ? answers[cls->index] : 0;
    if (answer == 0)
      answer = detail::AnswerComponentClass(
          answers, cls->index, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, c);
    if (answer != 2) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
  }
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

class Node final : public Object {
 public:
  Node(Engine& engine, std::string name);
  ~Node() override;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the node on or off; components below it get OnEnable/OnDisable as their state changes.
  void SetActive(bool active);
  /// True once Destroy has been asked for (the node is freed at the end of the frame).
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy.
  Node* parent() const { return parent_; }
  /// Moves the node under `parent` (null: a root of the scene). With `worldPositionStays` the world
  /// position, rotation and scale are kept; otherwise the local ones are.
  void SetParent(Node* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
  /// A new child at the end of the children.
  Node* AddChild(std::string name);
  /// The descendant at a relative path of child names separated by "/"; null when absent.
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node* ancestor) const;

  // Transform. Rotations are Euler angles in degrees; the board and UI turn about z. World values are
  // cached: a change to a node's local transform or place in the tree marks it and everything below
  // it stale, and the next read recomputes from the first fresh parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TransformChanged();
  }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    TransformChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    TransformChanged();
  }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation as the sum of the chain's Euler angles (exact for turns about one axis).
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  /// World scale as the product of the chain's scales (exact without skew).
  Vec3 lossyScale() const;
  Affine LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return World().matrix.Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldInverse().Apply(world); }

  // The layout cached by the UI (rect transforms) from this node and its parents. It is marked stale
  // with the transform, and by InvalidateLayout when something else it derives from changes (a rect
  // transform's settings, the node's components). A stale node's descendants are all stale.
  /// Marks the layout of this node and its descendants stale.
  void InvalidateLayout() {
    if ((stale_ & kLayoutStale) == 0) MarkStale(kLayoutStale);
  }
  bool layoutStale() const { return (stale_ & kLayoutStale) != 0; }
  /// Records that this node's layout was recomputed; only valid once its parent's layout is fresh.
  void MarkLayoutFresh() const { stale_ &= static_cast<uint8_t>(~kLayoutStale); }

  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  /// The first live component that is a T. The last answer is remembered (boards and canvases ask
  /// the same node for the same type over and over) until the component list changes.
  template <class T>
  T* GetComponent() const {
    const void* type = &detail::componentAnswers<T>;
    if (lookupType_ == type) return static_cast<T*>(lookupHit_);
    T* found = nullptr;
    for (const auto& c : components_)
      if (!c->destroying_)
        if ((found = ComponentAs<T>(c.get())) != nullptr) break;
    lookupType_ = type;
    lookupHit_ = found;
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  /// This node's and its descendants' components of type T, in depth-first order. Inactive
  /// descendants are skipped unless `includeInactive`.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t componentCount() const { return components_.size(); }
  Component* GetComponentAt(size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }

  /// A deep copy of this node, its components and its descendants, not yet attached anywhere. The
  /// copy keeps the original's active flags; its hooks run once it is placed by Engine::Instantiate.
  std::unique_ptr<Node> CloneTree() const;

 private:
  friend class Engine;
  friend class Component;
  friend class Resources;

  static constexpr uint8_t kWorldStale = 1;
  static constexpr uint8_t kLayoutStale = 2;
  static constexpr uint8_t kAllStale = kWorldStale | kLayoutStale;
  struct WorldPose {
    Affine matrix;
    Vec3 euler;  // the sum of the chain's Euler angles
    Vec3 scale;  // the product of the chain's scales
  };
  void TransformChanged() {
    if (stale_ != kAllStale) MarkStale(kAllStale);
  }
  void MarkStale(uint8_t bits);
  const WorldPose& World() const {
    if ((stale_ & kWorldStale) != 0) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  /// The inverse of the world matrix, worked out once per world pose: placing a child in world
  /// space (pooled tiles and effects, every move) asks for it again and again.
  const Affine& WorldInverse() const {
    const WorldPose& w = World();
    if (!inverseFresh_) {
      inverse_ = w.matrix.Inverse();
      inverseFresh_ = true;
    }
    return inverse_;
  }

  size_t SiblingCount() const;
  std::vector<std::unique_ptr<Node>>& SiblingList();
  void RefreshActivity();
  void RemoveComponent(Component* component);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's last question (the address of the asked type's answer table) and its answer, a
  // T* stored as void*; cleared whenever a component joins, leaves or starts being destroyed.
  mutable const void* lookupType_ = nullptr;
  mutable void* lookupHit_ = nullptr;
  void ForgetLookup() { lookupType_ = nullptr; }
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_ = Vec3::One();
  mutable WorldPose world_;
  mutable Affine inverse_;  // of world_.matrix while inverseFresh_
  mutable uint8_t stale_ = kAllStale;
  mutable bool inverseFresh_ = false;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the node is placed in the scene
  bool placed_ = false;             // part of the scene (hooks may run)
  bool destroyPending_ = false;
  bool destroying_ = false;
  bool persistent_ = false;  // a root that survives UnloadScene
};

template <class T>
T* Component::GetComponent() const {
  return node_ != nullptr ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
