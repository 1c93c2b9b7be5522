/*
 * Counts down on a pooled effect and then hands it back to its pool. OnEnable and PlayPooledEffect
 * both lead to Play, which drops the old countdown and starts another; OnDisable drops whatever is
 * still pending.
 */
#include "board/tiles/AutoKillPooled.h"

#include <cmath>

#include "board/tiles/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"

namespace candrel {

void AutoKillPooled::Play() {
  engine::Scheduler& timers = engine().scheduler();
  timers.CancelAll(this);
  if (auto* pooled = GetComponent<PooledObject>()) {
    pooled->ReturnAfter(time);
    return;
  }
  // Not made by a pool: switching it off is all a return would do.
  engine::Node* self = node();
  timers.After(this, time, [self] { self->SetActive(false); });
}

void AutoKillPooled::OnDisable() {
  engine().scheduler().CancelAll(this);
  // A pooled object's countdown is registered under its PooledObject, so cancelling this
  // component's own timers would leave it running.
  if (auto* pooled = GetComponent<PooledObject>()) engine().scheduler().CancelAll(pooled);
}

bool AutoKillPooled::Configure(const engine::JsonValue& settings, std::string& error) {
  const engine::JsonValue* v = settings.Find("time");
  if (v == nullptr) return true;
  const auto seconds = v->AsDouble();
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 3600) {
    error = "time: expected seconds from 0 to 3600";
    return false;
  }
  time = static_cast<float>(*seconds);
  return true;
}

engine::Node* PlayPooledEffect(ObjectPool* pool, engine::Vec3 at, float seconds) {
  if (pool == nullptr) return nullptr;
  engine::Node* effect = pool->GetObject();
  if (effect == nullptr) return nullptr;
  effect->SetPosition(at);
  auto* kill = effect->GetComponent<AutoKillPooled>();
  if (kill == nullptr) kill = effect->AddComponent<AutoKillPooled>();
  if (seconds > 0) kill->time = seconds;
  // Activation inside GetObject may already have started a count with the earlier `time`; playing
  // again makes the new value take effect.
  kill->Play();
  return effect;
}

}  // namespace candrel
