/*
 * Reads a sprite renderer's settings and gives its scaled size, and keeps the animator's record of
 * triggers, state and state time. A trigger does not change the state by itself: it is recorded,
 * restarts the state clock and is handed to the listener.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace engine {

Vec2 SpriteRenderer::boundsSize() const {
  // Mirrored nodes have a negative scale, but a size must not: width 3 at scale -2 gives 6.
  const Vec3 s = node()->lossyScale();
  return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

bool SpriteRenderer::Configure(const JsonValue& settings, std::string& error) {
  if (const JsonValue* v = settings.Find("sprite")) {
    if (!v->IsString()) {
      error = "sprite: expected a string";
      return false;
    }
    sprite = v->Text();
  }
  if (const JsonValue* v = settings.Find("size")) {
    if (!v->IsArray() || v->Size() != 2 || !v->Items()[0].AsDouble() || !v->Items()[1].AsDouble()) {
      error = "size: expected [width, height]";
      return false;
    }
    size = {static_cast<float>(*v->Items()[0].AsDouble()), static_cast<float>(*v->Items()[1].AsDouble())};
  }
  if (const JsonValue* v = settings.Find("color")) {
    float c[4] = {1, 1, 1, 1};
    // The length is checked first, since c has room for four numbers; a missing alpha stays 1.
    if (!v->IsArray() || v->Size() < 3 || v->Size() > 4) {
      error = "color: expected [r, g, b] or [r, g, b, a]";
      return false;
    }
    for (size_t i = 0; i < v->Size(); ++i) {
      const auto d = v->Items()[i].AsDouble();
      if (!d) {
        error = "color: expected numbers";
        return false;
      }
      c[i] = static_cast<float>(*d);
    }
    color = {c[0], c[1], c[2], c[3]};
  }
  return true;
}

void Animator::SetTrigger(std::string_view trigger) {
  lastTrigger_ = std::string(trigger);
  // Drops the oldest entry so that the history stays at 32.
  if (triggers_.size() == 32) triggers_.erase(triggers_.begin());
  triggers_.emplace_back(trigger);
  stateTime_ = 0;
  // Called last, so a listener that looks at the animator finds the new trigger and a zeroed
  // clock.
  if (listener_) listener_(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  // Only the latest trigger is forgotten; the history keeps its entry.
  if (lastTrigger_ == trigger) lastTrigger_.clear();
}

void Animator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0;
}

void Animator::Update() {
  // Uses scaled time, so a time scale of 0 freezes the state clock.
  stateTime_ += engine().time().deltaTime;
}

}  // namespace engine
