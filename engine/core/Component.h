#pragma once
// A Component is behaviour attached to a Node. Its hooks follow the usual order: Awake once when it
// first becomes part of an active hierarchy, OnEnable each time it becomes active and enabled,
// Start once before its first Update, Update and LateUpdate every frame while active and enabled,
// OnDisable when it stops being so, and OnDestroy just before it is freed.

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class JsonValue;
class Node;

/// One per class that declares ENGINE_COMPONENT, compared by address: lets a lookup tell a
/// component's exact class without RTTI. `index` numbers the classes densely once seen on a node.
struct ComponentClass {
  uint32_t index = 0;
};

class Component : public Object {
 public:
  Component() = default;
  /// Copies the component's settings for cloning; the copy belongs to no node yet.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  ~Component() override = default;

  /// The registered type name (the same name prefabs use).
  virtual std::string_view TypeName() const = 0;
  /// A copy of this component's settings, for cloning node trees.
  virtual std::unique_ptr<Component> Clone() const = 0;
  /// The class record of this object's exact type; null when that type inherits its
  /// ENGINE_COMPONENT from a base instead of declaring its own.
  virtual ComponentClass* ExactComponentClass() = 0;
  /// Which per-frame hooks the exact class has (its own or a base's Update, LateUpdate), so the
  /// engine calls only those; both for a class that inherits its ENGINE_COMPONENT.
  static constexpr uint8_t kUpdateHook = 1, kLateUpdateHook = 2;
  virtual uint8_t FrameHooks() const = 0;
  /// Makes this component, in place, a new copy of `original`, an object of the same exact class:
  /// what Clone would return. Only Engine::Reinstantiate calls it, on a component of a parked node,
  /// and only when ExactComponentClass is not null; false, nothing done, for a class without
  /// ENGINE_COMPONENT.
  virtual bool RebuildFrom(const Component& /*original*/) { return false; }
  /// Reads the component's settings from a prefab entry; false with `error` set on bad input.
  virtual bool Configure(const JsonValue& /*settings*/, std::string& /*error*/) { return true; }

  Node* node() const { return node_; }
  Node& gameObject() const { return *node_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Engine;
  friend class Resources;
  template <class T>
  friend T* ComponentAs(Component* c);

  /// Records the exact class once the component joins a node, for the lookups.
  void BindClass();

  Node* node_ = nullptr;
  ComponentClass* class_ = nullptr;  // null: lookups fall back to dynamic_cast
  uint8_t frameHooks_ = kUpdateHook | kLateUpdateHook;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not: registered for updates
  bool destroying_ = false;
  bool destroyed_ = false;  // OnDestroy has run: it never runs twice
  int updateSlot_ = -1;
};

}  // namespace engine

/// Declares the type name, clone, class record and frame hooks of a component class; put it first
/// in the class body.
#define ENGINE_COMPONENT(T)                                                         \
 public:                                                                            \
  using ComponentSelf = T;                                                          \
  static constexpr std::string_view kTypeName = #T;                                 \
  static constinit inline ::engine::ComponentClass kComponentClass{};               \
  std::string_view TypeName() const override {                                      \
    return kTypeName;                                                               \
  }                                                                                 \
  std::unique_ptr<::engine::Component> Clone() const override {                     \
    return std::make_unique<T>(*this);                                              \
  }                                                                                 \
  bool RebuildFrom(const ::engine::Component& original) override {                  \
    const T& source = static_cast<const T&>(original);                              \
    this->~T();                                                                     \
    ::new (static_cast<void*>(this)) T(source);                                     \
    return true;                                                                    \
  }                                                                                 \
  ::engine::ComponentClass* ExactComponentClass() override {                        \
    return typeid(*this) == typeid(T) ? &kComponentClass : nullptr;                 \
  }                                                                                 \
  uint8_t FrameHooks() const override {                                             \
    if (typeid(*this) != typeid(T)) return kUpdateHook | kLateUpdateHook;           \
    using Plain = void (::engine::Component::*)();                                  \
    return (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdateHook) |        \
           (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdateHook); \
  }                                                                                 \
                                                                                    \
 private:
