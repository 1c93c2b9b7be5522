#pragma once
// UI graphics: an Image (a sprite by resource path, or a plain colour) and a Text. Both draw inside
// their node's rect (engine/RectTransform.h) when they sit under a Canvas, take taps when
// `raycastTarget` is set (engine/EventSystem.h), and fade with `alpha()` / `SetAlpha` (DOFade) and
// with the CanvasGroups above them.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiTypes.h"

namespace engine {

/// What Image and Text share: a tint and whether taps stop on them.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

 protected:
  /// Reads "color" and "raycastTarget".
  bool ConfigureGraphic(const JsonValue& settings, std::string& error);
};

enum class ImageType { Simple, Filled };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts. Auto: left for Horizontal, bottom for Vertical, top for Radial360.
enum class FillOrigin { Auto, Left, Right, Bottom, Top };

/// A sprite or, without one, a plain colour. A Filled image with a fill method shows `fillAmount` of
/// itself: from its origin edge for Horizontal and Vertical, as a pie from the origin (clockwise
/// unless `fillClockwise` is off) for Radial360. A prefab that names a fill method without a
/// "type" is Filled. `cornerRadius` rounds the corners (the radial fill ignores it).
class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Auto;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1
  /// Draws the sprite as large as fits in the rect with its own proportions, centred.
  bool preserveAspect = false;
  float cornerRadius = 0;  // design pixels

  /// Whether the fill applies: Filled with a fill method.
  bool filled() const { return type == ImageType::Filled && fillMethod != FillMethod::None; }
  /// The origin with Auto resolved for the fill method; an origin the method has no use for (Top
  /// for Horizontal) reads as the method's default.
  FillOrigin effectiveFillOrigin() const;

  bool Configure(const JsonValue& settings, std::string& error) override;
};

/// A UI text laid out in its rect (engine/TextLayout.h): alignment, wrapping, line spacing, and rich
/// text tags when `richText` is on (engine/RichText.h).
class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // wrap inside the rect's width; otherwise lines run on
  float lineSpacing = 1;  // times the line height
  bool richText = true;
  /// An outline of `outlineWidth` design pixels around every glyph, faded with the text; none while
  /// the width or the colour's alpha is 0. Numbers flying over busy pictures stay readable.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  /// The visible characters' glyph advances added up at fontSize (tags not counted), from the
  /// engine's text measurer.
  float preferredWidth() const;
  /// The height of the text laid out in the current rect's width.
  float preferredHeight() const;

  bool Configure(const JsonValue& settings, std::string& error) override;
};

}  // namespace engine
