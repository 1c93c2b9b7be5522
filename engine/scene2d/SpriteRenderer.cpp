/*
 * Gives a sprite its world bounds and settings, and keeps an Animator's named state, its recent
 * triggers and the time since either last changed. SetTrigger and Play both restart that time, and
 * Update adds the scaled frame time to it.
 */
#include "engine/scene2d/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Animator.h"

namespace engine {

// Mirroring by a negative scale still gives positive bounds: size 2 by 1 under scale (-3, 2) is 6
// by 2.
Vec2 SpriteRenderer::boundsSize() const {
  const Vec3 s = node()->lossyScale();
  return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

bool SpriteRenderer::Configure(const JsonValue& s, std::string& error) {
  return settings::String(s, "sprite", sprite, error) && settings::Vector2(s, "size", size, error) &&
         settings::Colour(s, "color", color, error) && settings::Boolean(s, "flipX", flipX, error) &&
         settings::Boolean(s, "flipY", flipY, error);
}

void Animator::SetTrigger(std::string_view trigger) {
  // Both written over the strings already there, so that their buffers are reused.
  lastTrigger_.assign(trigger);
  if (triggers_.size() == 32) {
    std::rotate(triggers_.begin(), triggers_.begin() + 1, triggers_.end());  // the oldest goes last
    triggers_.back().assign(trigger);
  } else {
    if (triggers_.capacity() < 32) triggers_.reserve(32);  // one allocation, not one per doubling
    triggers_.emplace_back(trigger);
  }
  stateTime_ = 0;
  // Called last, so a listener that reads the animator finds the trigger recorded and the time
  // reset.
  if (listener_) listener_(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  // Only the latest trigger can be cleared; the list of recent ones keeps its entry.
  if (lastTrigger_ == trigger) lastTrigger_.clear();
}

void Animator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0;
}

void Animator::Update() {
  stateTime_ += engine().time().deltaTime;
}

}  // namespace engine
