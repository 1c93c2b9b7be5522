#pragma once
// Effects taken from a pool carry this component: it sends them back to their pool `time` seconds
// after they were switched on (or after the last Play), so no caller has to remember to.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace candrel {

class ObjectPool;

class AutoKillPooled : public engine::Component {
  ENGINE_COMPONENT(AutoKillPooled)
 public:
  /// Seconds of game time between Play and the return to the pool.
  float time = 1;

  /// Starts the count again from now. Activation does this by itself.
  void Play();

  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void OnEnable() override { Play(); }
  void OnDisable() override;
};

/// Takes an effect from `pool`, places it at `at` and plays it; it goes back after `seconds`, or
/// after its own AutoKillPooled time when `seconds` is not positive. Null when there is no pool.
engine::Node* PlayPooledEffect(ObjectPool* pool, engine::Vec3 at, float seconds = 0);

}  // namespace candrel
