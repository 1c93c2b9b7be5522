#pragma once
// Deferred actions for code that has no node of its own. The helper comes from "Prefabs/MonoHelper"
// when that prefab exists; otherwise it is made on a new node, so deferred actions always work. Each
// action names the object it works for: it is dropped unrun once that owner is gone, and all of them
// die with the helper (it lives with its scene).

#include <functional>

#include "engine/time/Scheduler.h"
#include "framework/singletons/PrefabSingleton.h"

namespace candrel {

class MonoHelper : public PrefabSingleton<MonoHelper> {
  ENGINE_COMPONENT(MonoHelper)
 public:
  /// The helper of the current engine (found, loaded or made); null only when there is no engine.
  static MonoHelper* Instance();

  /// Runs `action` once, in the next frame, unless `owner` has died by then. A null owner is refused
  /// (logged; the id is unset).
  engine::TimerId RunNextFrame(const engine::Object* owner, std::function<void()> action);
  /// Runs `action` once, `seconds` of game time from now, unless `owner` has died by then.
  engine::TimerId RunWait4Seconds(const engine::Object* owner, double seconds, std::function<void()> action);

 private:
  /// The action guarded by its owner's life; empty (logged) without an owner.
  static std::function<void()> Bind(const char* caller, const engine::Object* owner,
                                    std::function<void()> action);
};

}  // namespace candrel
