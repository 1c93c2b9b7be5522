#pragma once
// A singleton component that lives with its scene: on first access the first active one in the
// scene, else a new node named after the type carrying a new one.

#include <string>

#include "engine/core/Engine.h"
#include "framework/singletons/ComponentSingleton.h"

namespace candrel {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  /// Null only when there is no engine.
  static T* Instance() {
    if (T* t = detail::LiveInCurrentEngine(instance_)) return t;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    T* t = e->FindObjectOfType<T>();
    if (t == nullptr) t = e->CreateNode(std::string(T::kTypeName))->template AddComponent<T>();
    instance_ = t;
    return t;
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace candrel
