#pragma once
// A singleton component that comes from a prefab: on first access the first active one in the
// scene, else a copy of the resource "Prefabs/<Type>" (through ResourceMgr). Without that resource
// (or when its root lacks a T) the instance stays null. Lives with its scene.

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/singletons/ComponentSingleton.h"
#include "framework/util/DebugUtils.h"

namespace candrel {

template <class T>
class PrefabSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = detail::LiveInCurrentEngine(instance_)) return t;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    T* t = e->FindObjectOfType<T>();
    if (t == nullptr) t = FromPrefab(*e);
    instance_ = t;
    return t;
  }

  static std::string PrefabPath() { return "Prefabs/" + std::string(T::kTypeName); }

 private:
  static T* FromPrefab(engine::Engine& e) {
    ResourceMgr* resources = ResourceMgr::GetInstance();
    if (resources == nullptr) return nullptr;
    const std::string path = PrefabPath();
    std::shared_ptr<engine::PrefabAsset> prefab = resources->Load<engine::PrefabAsset>(path, true);
    if (!prefab || !prefab->root) return nullptr;
    if (prefab->root->GetComponent<T>() == nullptr) {
      DebugUtils::Log("PrefabSingleton: " + path + " has no " + std::string(T::kTypeName) + " on its root",
                      LogType::Error);
      return nullptr;
    }
    engine::Node* copy = e.Instantiate(*prefab->root);
    return copy != nullptr ? copy->GetComponent<T>() : nullptr;
  }

  static inline engine::Handle<T> instance_;
};

}  // namespace candrel
