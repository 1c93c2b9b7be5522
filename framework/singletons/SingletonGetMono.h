#pragma once
// A singleton component that a scene provides: the first one the engine wakes registers itself as
// the instance. Instance() is null until such an object exists. Subclasses use OnAwake and OnStart
// in place of Awake and Start.

#include "engine/core/Engine.h"
#include "framework/singletons/ComponentSingleton.h"

namespace candrel {

template <class T>
class SingletonGetMono : public engine::Component {
 public:
  static T* Instance() { return detail::LiveInCurrentEngine(instance_); }

 protected:
  void Awake() final {
    if (Instance() == nullptr) instance_ = static_cast<T*>(this);
    OnAwake();
  }
  void Start() final { OnStart(); }
  virtual void OnAwake() {}
  virtual void OnStart() {}

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace candrel
