/*
 * Schedules guarded callbacks on the engine's scheduler. Both Run methods pass their action
 * through Bind, which ties it to the owner's life, and register the result under this helper.
 * Instance must be asked for each time the engine may have changed, since it can return null.
 */
#include "framework/util/MonoHelper.h"

#include <string>

#include "engine/core/Log.h"

namespace candrel {

MonoHelper* MonoHelper::Instance() {
  if (MonoHelper* helper = PrefabSingleton<MonoHelper>::Instance()) return helper;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  // No prefab shipped: a bare helper does the same job. The base finds it from now on.
  e->CreateNode(std::string(kTypeName))->AddComponent<MonoHelper>();
  return PrefabSingleton<MonoHelper>::Instance();
}

std::function<void()> MonoHelper::Bind(const char* caller, const engine::Object* owner,
                                       std::function<void()> action) {
  if (owner == nullptr) {
    engine::LogError(std::string("MonoHelper.") + caller + " needs an owner; the action is dropped");
    return nullptr;
  }
  // An empty action is dropped without a log entry, and the callers then return an unset timer id.
  if (!action) return nullptr;
  // The life reference is captured instead of the owner pointer, so the check at run time never
  // touches a dead object.
  return [life = owner->Life(), action = std::move(action)] {
    if (life.Alive()) action();
  };
}

engine::TimerId MonoHelper::RunNextFrame(const engine::Object* owner, std::function<void()> action) {
  std::function<void()> bound = Bind("RunNextFrame", owner, std::move(action));
  if (!bound) return {};
  return engine().scheduler().NextFrame(this, std::move(bound));
}

engine::TimerId MonoHelper::RunWait4Seconds(const engine::Object* owner, double seconds,
                                            std::function<void()> action) {
  std::function<void()> bound = Bind("RunWait4Seconds", owner, std::move(action));
  if (!bound) return {};
  return engine().scheduler().After(this, seconds, std::move(bound));
}

}  // namespace candrel
