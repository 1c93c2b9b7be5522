#pragma once
// A one-shot look for short effects: each time its node is switched on (or Play is called) it grows
// the SpriteRenderer on the same node from `fromScale` to `toScale` times the sprite's own size and
// fades it from `fromAlpha` to `toAlpha`, over `duration` seconds after `delay`, then holds the end.
// Before the delay has passed the sprite is not drawn (alpha 0). Only the renderer's size and alpha
// change, so the node's children and its lifetime are left to their owners. Time is the engine's
// scaled frame time.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/time/Ease.h"

namespace engine {

class SpriteRenderer;

class SpriteFade : public Component {
  ENGINE_COMPONENT(SpriteFade)
 public:
  float delay = 0;
  float duration = 0.4f;
  float fromScale = 1;
  float toScale = 1;
  float fromAlpha = 1;
  float toAlpha = 0;
  Ease scaleEase = Ease::OutCubic;
  Ease fadeEase = Ease::InQuad;

  /// Starts again from the beginning. Switching the node on does this by itself.
  void Play();
  /// Advances by `dt` seconds and writes the renderer's size and alpha; Update calls it.
  void Advance(float dt);
  /// Seconds since the last Play.
  float time() const { return time_; }
  /// The end has been written: nothing changes until the next Play.
  bool finished() const { return finished_; }

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void OnEnable() override { Play(); }
  void Update() override;

 private:
  void Apply();

  SpriteRenderer* sprite_ = nullptr;
  Vec2 baseSize_{1, 1};
  float time_ = 0;
  bool finished_ = false;
};

}  // namespace engine
