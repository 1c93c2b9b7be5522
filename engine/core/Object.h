#pragma once
// Objects that can die hand out weak handles. Each Object owns a small reference-counted token;
// handles share the token, and the Object's destructor clears it, so a handle kept past the
// object's death reads empty instead of dangling. Single-threaded by design: the counts are plain.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/time/BlockPool.h"

namespace engine {

class Object;

/// Shared between an Object and every handle to it; `target` is cleared when the object dies.
/// Every object makes one, so they come from the block lists rather than the heap.
struct LifeToken {
  Object* target = nullptr;
  uint32_t refs = 0;
  /// Which scheduler may hold timers owned by this object, and which tween world may hold tweens
  /// of it, so that cancelling all of an owner's timers or killing a target's tweens skips objects
  /// that have none: 0 none, the scheduler's or world's id, or UINT32_MAX for several.
  mutable uint32_t scheduler = 0;
  mutable uint32_t tweenWorld = 0;

  static void* operator new(std::size_t size) { return blockpool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { blockpool::Free(block, size); }
};

/// A counted reference to a LifeToken: the building block of every weak handle.
class LifeRef {
 public:
  LifeRef() = default;
  explicit LifeRef(LifeToken* token) : token_(token) { Retain(); }
  LifeRef(const LifeRef& other) : token_(other.token_) { Retain(); }
  LifeRef(LifeRef&& other) noexcept : token_(std::exchange(other.token_, nullptr)) {}
  LifeRef& operator=(LifeRef other) noexcept {
    std::swap(token_, other.token_);
    return *this;
  }
  ~LifeRef() { Release(); }

  /// True while the referenced object is alive. An empty ref is never alive.
  bool Alive() const { return token_ != nullptr && token_->target != nullptr; }
  Object* Get() const { return token_ != nullptr ? token_->target : nullptr; }
  bool Empty() const { return token_ == nullptr; }
  bool SameAs(const LifeRef& other) const { return token_ == other.token_; }
  const LifeToken* token() const { return token_; }

 private:
  void Retain() {
    if (token_ != nullptr) ++token_->refs;
  }
  void Release() {
    if (token_ != nullptr && --token_->refs == 0) delete token_;
    token_ = nullptr;
  }

  LifeToken* token_ = nullptr;
};

/// Base of everything that owns timers, routines, tweens or bus registrations, or that others
/// point at weakly: nodes, components, dialogs, managers.
class Object {
 public:
  Object() : token_(new LifeToken{this, 1}) {}
  /// A copy is a new object with its own identity: handles to the original never resolve to it.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    token_->target = nullptr;
    if (--token_->refs == 0) delete token_;
  }

  LifeRef Life() const { return LifeRef(token_); }
  const LifeToken* Token() const { return token_; }
  /// A process-unique id, never reused.
  uint64_t InstanceId() const { return id_; }

 private:
  friend class Engine;

  /// Gives the object a new identity, as a new object would have: every handle made before reads
  /// empty from now on (and with them the timers, routines and tweens it owned), and it gets a new id.
  void Renew() {
    token_->target = nullptr;
    if (--token_->refs == 0) delete token_;
    token_ = new LifeToken{this, 1};
    id_ = NextId();
  }

  static uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
  }

  LifeToken* token_;
  uint64_t id_ = NextId();
};

/// A weak handle to an Object of type T: resolves to the object while it lives, to null after.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object)  // NOLINT(google-explicit-constructor): handles are made from raw pointers freely
      : life_(object != nullptr ? object->Life() : LifeRef()), ptr_(object) {}

  T* Get() const { return life_.Alive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.life_.SameAs(b.life_); }

 private:
  LifeRef life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
