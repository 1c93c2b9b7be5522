#include "framework/util/MonoHelper.h"

namespace candrel {

MonoHelper* MonoHelper::Instance() {
  if (MonoHelper* helper = PrefabSingleton<MonoHelper>::Instance()) return helper;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  // No prefab shipped: a bare helper does the same job. The base finds it from now on.
  e->CreateNode(std::string(kTypeName))->AddComponent<MonoHelper>();
  return PrefabSingleton<MonoHelper>::Instance();
}

engine::TimerId MonoHelper::RunNextFrame(std::function<void()> action) {
  return engine().scheduler().NextFrame(this, std::move(action));
}

engine::TimerId MonoHelper::RunWait4Seconds(double seconds, std::function<void()> action) {
  return engine().scheduler().After(this, seconds, std::move(action));
}

}  // namespace candrel
