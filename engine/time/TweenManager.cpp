// The tween manager (the engine's face of its tween world) and the free functions that reach the
// current engine's manager.

#include "engine/core/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenWorld.h"

namespace engine {

using detail::TweenWorld;

// Hands calls on to the TweenWorld that the manager owns. The three kill methods share
// KillMatching and differ only in the filter they pass: a target's token, an id, or neither. The
// free functions look up Engine::Current() on each call and give 0 or false when there is no
// engine.
TweenManager::TweenManager() : world_(std::make_unique<TweenWorld>(*this)) {}
TweenManager::~TweenManager() {
  // reset() empties world_ before it deletes the world, so a kill or query made during the
  // teardown finds null and gives 0 or false.
  world_.reset();
}

void TweenManager::Tick(float dt, float unscaledDt) {
  world_->Tick(dt, unscaledDt);
}

int TweenManager::Kill(const Object* target, bool complete) {
  // A null target must stop here: KillAll passes a null token to mean no filter.
  if (target == nullptr || !world_) return 0;
  return world_->KillMatching(target->Token(), nullptr, complete);
}
int TweenManager::KillById(int64_t id, bool complete) {
  return world_ ? world_->KillMatching(nullptr, &id, complete) : 0;
}
int TweenManager::KillAll(bool complete) {
  return world_ ? world_->KillMatching(nullptr, nullptr, complete) : 0;
}
bool TweenManager::IsTweening(const Object* target) const {
  return target != nullptr && world_ && world_->IsTweening(target->Token());
}
size_t TweenManager::ActiveCount() const {
  return world_ ? world_->ActiveCount() : 0;
}
void TweenManager::SetDefaultEase(Ease ease) {
  world_->defaultEase = ease;
}
Ease TweenManager::defaultEase() const {
  return world_->defaultEase;
}

int KillTweensOf(const Object* target, bool complete) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->tweens().Kill(target, complete) : 0;
}

int KillTweensById(int64_t id, bool complete) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->tweens().KillById(id, complete) : 0;
}

bool IsTweening(const Object* target) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->tweens().IsTweening(target);
}

}  // namespace engine
