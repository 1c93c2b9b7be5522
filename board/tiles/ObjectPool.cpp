/*
 * Makes instances of one template and lends them out again and again. Awake loads the template and
 * fills the idle stack, GetObject pops from it or falls back on Make, and ReturnObject switches an
 * instance off and pushes it back. The PooledObject on each instance links it to its pool and
 * carries the timer for a delayed return.
 */
#include "board/tiles/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/time/Tween.h"
#include "framework/resources/ResourceMgr.h"

namespace candrel {

void PooledObject::Return() {
  if (ObjectPool* p = pool.Get()) p->ReturnObject(node());
}

void PooledObject::ReturnAfter(float seconds) {
  engine::Scheduler& timers = engine().scheduler();
  // Leaves at most one return pending. The timer is keyed to this component, which is how
  // ReturnObject can cancel it.
  timers.CancelAll(this);
  timers.After(this, seconds, [this] { Return(); });
}

bool ObjectPool::Configure(const engine::JsonValue& s, std::string& error) {
  return engine::settings::String(s, "prefab", prefab, error) &&
         engine::settings::Integer(s, "initialSize", initialSize, error, 0, 10000);
}

void ObjectPool::Awake() {
  template_ = ResourceMgr::GetInstance()->Load<engine::PrefabAsset>(prefab, true);
  // Without a template the idle stack stays empty and Make gives null, so GetObject returns null
  // too.
  if (!template_) {
    engine::LogError("ObjectPool '" + node()->name() + "': no template at '" + prefab + "'");
    return;
  }
  for (int i = 0; i < initialSize; ++i)
    if (engine::Node* n = Make()) {
      n->SetActive(false);
      idle_.emplace_back(n);
    }
}

engine::Node* ObjectPool::Make() {
  if (!template_) return nullptr;
  engine::Node* n = engine().Instantiate(*template_->root, node());
  auto* pooled = n->GetComponent<PooledObject>();
  if (pooled == nullptr) pooled = n->AddComponent<PooledObject>();
  pooled->pool = this;
  return n;
}

engine::Node* ObjectPool::GetObject() {
  engine::Node* n = nullptr;
  // Takes the most recently returned instance first and discards unusable entries for good: with
  // A, B and C stacked and C already active, C is dropped and B is handed out.
  while (n == nullptr && !idle_.empty()) {
    n = idle_.back().Get();
    idle_.pop_back();
    if (n != nullptr && (n->destroyPending() || n->activeSelf())) n = nullptr;  // taken by other code
  }
  if (n == nullptr) n = Make();
  if (n != nullptr) n->SetActive(true);
  return n;
}

void ObjectPool::ReturnObject(engine::Node* object) {
  if (object == nullptr) return;
  auto* pooled = object->GetComponent<PooledObject>();
  if (pooled == nullptr || pooled->pool.Get() != this) {
    engine::LogError("ObjectPool '" + node()->name() + "': '" + object->name() + "' is not one of mine");
    return;
  }
  engine().scheduler().CancelAll(pooled);
  // Tweens run on inactive nodes too: a fall or a flight left running would move the object again
  // once the pool hands it out for another cell.
  StopTweens(object);
  // Stops a second return from stacking the same node twice, which could lend it to two users.
  if (!object->activeSelf()) return;  // already idle
  object->SetActive(false);
  // Reset and instanceCount look only at direct children, so an instance moved elsewhere has to
  // come home.
  if (object->parent() != node()) object->SetParent(node(), false);
  idle_.emplace_back(object);
}

void ObjectPool::StopTweens(engine::Node* object) {
  engine().tweens().Kill(object);
  for (size_t i = 0; i < object->childCount(); ++i) StopTweens(object->GetChild(i));
}

void ObjectPool::Reset() {
  // Walking by index works because these children already sit under the pool's node, so returning
  // them does not reparent them.
  for (size_t i = 0; i < node()->childCount(); ++i) {
    engine::Node* child = node()->GetChild(i);
    if (child->activeSelf() && child->GetComponent<PooledObject>() != nullptr) ReturnObject(child);
  }
}

size_t ObjectPool::instanceCount() const {
  size_t n = 0;
  for (size_t i = 0; i < node()->childCount(); ++i)
    n += node()->GetChild(i)->GetComponent<PooledObject>() ? 1 : 0;
  return n;
}

}  // namespace candrel
