#pragma once
// The orthographic camera: `orthographicSize` is half the visible height in world units; the width
// follows the screen's aspect. Screen points are pixels with the origin at the bottom left.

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

  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
