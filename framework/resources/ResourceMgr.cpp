/*
 * Creates the manager on demand for the current engine and turns loaded prefabs into scene copies
 * with plain names.
 */
#include "framework/resources/ResourceMgr.h"

#include "framework/singletons/ComponentSingleton.h"
#include "framework/util/DebugUtils.h"

namespace candrel {
namespace {

engine::Handle<ResourceMgr> gInstance;

}  // namespace

ResourceMgr* ResourceMgr::GetInstance() {
  // A handle left from another engine reads as absent, so a new manager with an empty cache
  // replaces it.
  if (ResourceMgr* r = detail::LiveInCurrentEngine(gInstance)) return r;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  engine::Node* node = e->CreateNode("_ResourceMgr");
  e->DontDestroyOnLoad(node);
  ResourceMgr* r = node->AddComponent<ResourceMgr>();
  gInstance = r;
  return r;
}

void ResourceMgr::WarnMissing(std::string_view path) {
  DebugUtils::Log("Resources中找不到资源：" + std::string(path), LogType::Warning);
}

engine::Node* ResourceMgr::CreateGameObject(std::string_view path, bool cache) {
  std::shared_ptr<engine::PrefabAsset> prefab = Load<engine::PrefabAsset>(path, cache);
  engine::Node* copy = prefab && prefab->root ? engine().Instantiate(*prefab->root) : nullptr;
  if (copy == nullptr) {
    // Reached for a missing prefab, one without a root, or a failed copy. A missing path kept in
    // the cache still logs this on every call, while WarnMissing speaks only on the first.
    DebugUtils::Log("从Resource创建对象失败：" + std::string(path), LogType::Warning);
    return nullptr;
  }
  std::string name = copy->name();
  constexpr std::string_view kClone = "(Clone)";
  // The search resumes at the erased position, so repeated suffixes go too: "Rock(Clone)(Clone)"
  // is cut at 4 twice and ends as "Rock".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
    name.erase(at, kClone.size());
  copy->SetName(std::move(name));
  return copy;
}

}  // namespace candrel
