#pragma once
// The one cached loader of shipped resources. It sits on its own persistent node "_ResourceMgr", made
// on the first GetInstance(). Loads go through the engine's Resources; with `cache` the result is
// kept under its path, a missing one (null) too, so a missing resource is looked up and reported
// once. The cache only grows.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"

namespace candrel {

/// How ResourceMgr loads an asset type from the engine; specialise it for new asset types.
template <class T>
struct ResourceLoader;

template <>
struct ResourceLoader<engine::TextAsset> {
  static std::shared_ptr<engine::TextAsset> Load(engine::Resources& r, std::string_view path) {
    return r.LoadText(path);
  }
};
template <>
struct ResourceLoader<engine::JsonAsset> {
  static std::shared_ptr<engine::JsonAsset> Load(engine::Resources& r, std::string_view path) {
    return r.LoadJson(path);
  }
};
template <>
struct ResourceLoader<engine::PrefabAsset> {
  static std::shared_ptr<engine::PrefabAsset> Load(engine::Resources& r, std::string_view path) {
    return r.LoadPrefab(path);
  }
};

class ResourceMgr : public engine::Component {
  ENGINE_COMPONENT(ResourceMgr)
 public:
  /// The manager of the current engine, made on first access; null only when there is no engine.
  static ResourceMgr* GetInstance();

  /// The asset at `path` as a T: from the cache when it holds the path (null when the cached asset is
  /// of another type), else loaded, and kept when `cache`. A missing asset is warned about.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path, bool cache) {
    if (auto it = cache_.find(path); it != cache_.end()) return std::dynamic_pointer_cast<T>(it->second);
    std::shared_ptr<T> asset = ResourceLoader<T>::Load(engine().resources(), path);
    if (!asset) WarnMissing(path);
    if (cache) cache_.emplace(std::string(path), asset);
    return asset;
  }

  /// A copy of the prefab at `path` placed as a scene root, "(Clone)" stripped from its name; null
  /// (and warned) when the prefab is missing.
  engine::Node* CreateGameObject(std::string_view path, bool cache);
  /// The same as CreateGameObject: nodes carry their transform in this engine.
  engine::Node* CreateTransform(std::string_view path, bool cache) { return CreateGameObject(path, cache); }

  /// Paths held in the cache.
  size_t CachedCount() const { return cache_.size(); }
  bool IsCached(std::string_view path) const { return cache_.find(path) != cache_.end(); }

 private:
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static void WarnMissing(std::string_view path);

  std::unordered_map<std::string, std::shared_ptr<engine::Asset>, PathHash, std::equal_to<>> cache_;
};

}  // namespace candrel
