#pragma once
// A sprite drawn in world space. `sprite` is a resource path ("Sprites/Block/1"); `size` is the
// sprite's size in world units at scale 1, so bounds are known without loading pixels. The node's
// sorting layer and order decide what is drawn on top.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer : public Component {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  std::string sprite;
  Color color;
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  /// The world-space size: `size` times the node's world scale.
  Vec2 boundsSize() const;

  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
