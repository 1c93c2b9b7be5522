#pragma once
// Pools of board objects (tiles and effects). A pool node holds its instances as children; idle
// ones wait inactive on a stack. Nothing on the board is created or destroyed per move.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
struct PrefabAsset;
}  // namespace engine

namespace candrel {

class ObjectPool;

/// On every pooled object: the pool it came from, and an optional return after some seconds.
class PooledObject : public engine::Component {
  ENGINE_COMPONENT(PooledObject)
 public:
  engine::Handle<ObjectPool> pool;

  /// Returns the object to its pool now.
  void Return();
  /// Returns it after `seconds` of game time (a later call replaces the pending one).
  void ReturnAfter(float seconds);
};

class ObjectPool : public engine::Component {
  ENGINE_COMPONENT(ObjectPool)
 public:
  /// The template's resource path, and how many instances are made up front.
  std::string prefab;
  int initialSize = 0;

  /// Pops an idle instance (making a new one when none is idle), activates it and returns it.
  engine::Node* GetObject();
  /// Deactivates `object`, cancels its pending return, kills the tweens of it and its children, and
  /// keeps it for reuse; a foreign object is left alone (and logged).
  void ReturnObject(engine::Node* object);
  /// Returns every active instance under the pool's node.
  void Reset();

  size_t idleCount() const { return idle_.size(); }
  size_t instanceCount() const;
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  engine::Node* Make();
  /// Kills the tweens of `object` and of everything under it.
  void StopTweens(engine::Node* object);

  std::shared_ptr<engine::PrefabAsset> template_;
  std::vector<engine::Handle<engine::Node>> idle_;
};

}  // namespace candrel
