#pragma once
// A UI picture: a sprite (resource path) or a plain colour, with a fill amount for bars and meters.
// Layout (rect transforms, canvases) is the UI layer's; this is the picture's own state.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
  ENGINE_COMPONENT(Image)
 public:
  std::string sprite;
  Color color;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  bool Configure(const JsonValue& settings, std::string& error) override;
};

/// A UI text. `text` may hold rich-text tags ("<size=35>", "<color=#FFF000>").
class Text : public Component {
  ENGINE_COMPONENT(Text)
 public:
  std::string text;
  Color color;
  int fontSize = 32;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
