#pragma once
// A singleton component on the one persistent root "MonoSingletionRoot": made on first access, kept
// across scene changes.
//
//   class ProfileManager : public SingletonMono<ProfileManager> { ENGINE_COMPONENT(ProfileManager) ... };

#include <string_view>

#include "engine/core/Engine.h"
#include "framework/singletons/ComponentSingleton.h"

namespace candrel {

/// The name of the persistent root that carries every SingletonMono.
inline constexpr std::string_view kMonoSingletonRootName = "MonoSingletionRoot";

template <class T>
class SingletonMono : public engine::Component {
 public:
  /// The instance in the current engine, made on first access; null only when there is no engine.
  static T* Instance() {
    if (T* t = detail::LiveInCurrentEngine(instance_)) return t;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    engine::Node* root = e->Find(kMonoSingletonRootName);
    if (root == nullptr) {
      root = e->CreateNode(std::string(kMonoSingletonRootName));
      e->DontDestroyOnLoad(root);
    }
    T* t = root->GetComponent<T>();
    if (t == nullptr) t = root->AddComponent<T>();
    instance_ = t;
    return t;
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace candrel
