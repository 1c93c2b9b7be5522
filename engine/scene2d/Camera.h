#pragma once
// The orthographic camera: `orthographicSize` is half the visible height in world units; the width
// follows the screen's aspect. Screen points are pixels with the origin at the bottom left.
//
// A shake moves the eye, never the node: the offset is added to the node's position in both
// conversions, so drawing and taps agree during a shake, and once it has died away every point maps
// exactly as before. It follows the engine's scaled frame time and draws no random numbers.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The size of the screen the game lays out for, in pixels (the device's report).
struct Screen {
  static int width();
  static int height();
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float orthographicSize = 5;

  /// The first enabled camera on an active node tagged "MainCamera", or null.
  static Camera* main();

  float aspect() const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;

  /// Shakes the view by up to `amplitude` world units for `seconds`, dying away to nothing; a new
  /// shake replaces one still running. Zero or negative values stop the shake.
  void Shake(float amplitude, float seconds);
  /// Advances a running shake by `dt` seconds; Update calls it with the scaled frame time.
  void AdvanceShake(float dt);
  /// The eye's offset from the node's position: exactly zero at rest.
  Vec2 shakeOffset() const { return shakeOffset_; }
  bool shaking() const { return shakeLeft_ > 0; }

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void Update() override;

 private:
  void PlaceShake();
  Vec3 eye() const;

  float shakeAmplitude_ = 0, shakeDuration_ = 0, shakeLeft_ = 0;
  Vec2 shakeOffset_{0, 0};
};

}  // namespace engine
