/*
 * Reads the settings of images and texts, and works out what needs more than a field: where a fill
 * starts and how large a text is. The Configure chains stop at the first bad entry, and entries
 * read before it stay applied. Text sizes are computed anew at each call with the engine's
 * measurer, so nothing needs refreshing when the text or font changes.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

bool Graphic::ConfigureGraphic(const JsonValue& s, std::string& error) {
  return uisettings::Colour(s, "color", color, error) &&
         settings::Boolean(s, "raycastTarget", raycastTarget, error);
}

FillOrigin Image::effectiveFillOrigin() const {
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Testing only for the far edge sends Auto and the origins of the other axis to the default:
      // Horizontal with Top gives Left.
      return fillOrigin == FillOrigin::Right ? FillOrigin::Right : FillOrigin::Left;
    case FillMethod::Vertical:
      return fillOrigin == FillOrigin::Top ? FillOrigin::Top : FillOrigin::Bottom;
    case FillMethod::Radial360:
      return fillOrigin == FillOrigin::Auto ? FillOrigin::Top : fillOrigin;
    case FillMethod::None:
      break;
  }
  // Without a fill method the field is returned as it is, so the result may still be Auto.
  return fillOrigin;
}

// The tables hold the accepted spellings, so a new enum value needs an entry here before settings
// can name it. Auto has no entry and cannot be asked for by name.
bool Image::Configure(const JsonValue& s, std::string& error) {
  if (!ConfigureGraphic(s, error) || !settings::String(s, "sprite", sprite, error) ||
      !uisettings::Number(s, "fillAmount", fillAmount, error, 0, 1) ||
      !uisettings::Named(s, "fillMethod", fillMethod,
                         {{"None", FillMethod::None},
                          {"Horizontal", FillMethod::Horizontal},
                          {"Vertical", FillMethod::Vertical},
                          {"Radial360", FillMethod::Radial360}},
                         error) ||
      !uisettings::Named(s, "type", type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}},
                         error) ||
      !uisettings::Named(s, "fillOrigin", fillOrigin,
                         {{"Left", FillOrigin::Left},
                          {"Right", FillOrigin::Right},
                          {"Bottom", FillOrigin::Bottom},
                          {"Top", FillOrigin::Top}},
                         error) ||
      !settings::Boolean(s, "fillClockwise", fillClockwise, error) ||
      !settings::Boolean(s, "preserveAspect", preserveAspect, error) ||
      !uisettings::Number(s, "cornerRadius", cornerRadius, error, 0, 1e5f))
    return false;
  // Only a missing or null type is inferred. An explicit "Simple" wins, and the fill method then
  // has no effect.
  const JsonValue* typeEntry = s.Find("type");
  if ((typeEntry == nullptr || typeEntry->IsNull()) && fillMethod != FillMethod::None)
    type = ImageType::Filled;
  const bool horizontal = fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Right;
  // Auto is neither horizontal nor vertical, so it is excluded explicitly in both tests.
  // Horizontal with Bottom fails and reports "Bottom or Top"; Radial360 and None accept every
  // origin.
  if ((fillMethod == FillMethod::Horizontal && fillOrigin != FillOrigin::Auto && !horizontal) ||
      (fillMethod == FillMethod::Vertical && fillOrigin != FillOrigin::Auto && horizontal)) {
    error = std::string("fillOrigin: ") + (horizontal ? "Left or Right" : "Bottom or Top") +
            " does not go with this fillMethod";
    return false;
  }
  return true;
}

float Text::preferredWidth() const {
  // A text without a node can still be measured through the current engine; with no engine at all
  // the width is 0.
  Engine* e = node() != nullptr ? &node()->engine() : Engine::Current();
  if (e == nullptr) return 0;
  return e->textMeasurer().Width(text, fontSize, fontStyle);
}

// Runs a full layout just to read its height, so the cost grows with the text. Alignment and
// outline are not passed to the layout and have no part in the result.
float Text::preferredHeight() const {
  Engine* e = node() != nullptr ? &node()->engine() : Engine::Current();
  if (e == nullptr) return 0;
  const Vec2 box = node() != nullptr ? UiFrameOf(*node()).local.size() : Vec2{};
  TextLayout layout;
  TextLayoutSettings settings;
  settings.base = {fontSize, color, fontStyle};
  settings.richText = richText;
  settings.wrap = wrap;
  settings.lineSpacing = lineSpacing;
  layout.Build(text, settings, box, e->textMeasurer());
  return layout.height();
}

// The lower bound of 0.01 keeps line spacing positive, so settings cannot stack lines on one
// another or make them run upwards.
bool Text::Configure(const JsonValue& s, std::string& error) {
  return ConfigureGraphic(s, error) && settings::String(s, "text", text, error) &&
         settings::Integer(s, "fontSize", fontSize, error, 1, kMaxFontSize) &&
         uisettings::Named(s, "fontStyle", fontStyle,
                           {{"Normal", FontStyle::Normal},
                            {"Bold", FontStyle::Bold},
                            {"Italic", FontStyle::Italic},
                            {"BoldItalic", FontStyle::BoldItalic}},
                           error) &&
         uisettings::Anchor(s, "alignment", alignment, error) && settings::Boolean(s, "wrap", wrap, error) &&
         uisettings::Number(s, "lineSpacing", lineSpacing, error, 0.01f, 100) &&
         settings::Boolean(s, "richText", richText, error) &&
         uisettings::Colour(s, "outlineColor", outlineColor, error) &&
         uisettings::Number(s, "outlineWidth", outlineWidth, error, 0, 16);
}

}  // namespace engine
