#pragma once
// Deferred actions for code that has no node of its own. The helper comes from "Prefabs/MonoHelper"
// when that prefab exists; otherwise it is made on a new node, so deferred actions always work. The
// actions are owned by the helper and die with it (it lives with its scene).

#include <functional>

#include "engine/time/Scheduler.h"
#include "framework/singletons/PrefabSingleton.h"

namespace candrel {

class MonoHelper : public PrefabSingleton<MonoHelper> {
  ENGINE_COMPONENT(MonoHelper)
 public:
  /// The helper of the current engine (found, loaded or made); null only when there is no engine.
  static MonoHelper* Instance();

  /// Runs `action` once, in the next frame.
  engine::TimerId RunNextFrame(std::function<void()> action);
  /// Runs `action` once, `seconds` of game time from now.
  engine::TimerId RunWait4Seconds(double seconds, std::function<void()> action);
};

}  // namespace candrel
