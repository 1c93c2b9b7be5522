/*
 * Holds a number within a range and shows it by filling a bar. Setters pass through Set, which
 * limits the value with Clamp, redraws with UpdateFill and then tells listeners. Configure only
 * stores its settings; Awake finds the fill node and draws the first fill, so a fill named by path
 * follows the value once the slider wakes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

// fill_ is left out and starts empty, so the copy's Awake looks up fillRectPath under its own node
// instead of driving the original's fill.
Slider::Slider(const Slider& other)
    : Component(other),
      onValueChanged(other.onValueChanged),
      fillRectPath(other.fillRectPath),
      direction(other.direction),
      min_(other.min_),
      max_(other.max_),
      value_(other.value_),
      whole_(other.whole_) {}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = min_;
  // The limits are ordered because SetMinValue can push min_ above max_, and std::clamp needs lo
  // <= hi. Rounding last stays in range, since the limits are whole then too: 7.5 in 0 to 10 gives
  // 8.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  const bool changed = next != value_;
  value_ = next;
  // Redrawn even for an unchanged value: 5 fills half of 0 to 10 but a quarter of 0 to 20.
  // Listeners run last and see the finished state.
  UpdateFill();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = whole_ ? std::round(v) : v;
  // A value of 3 with a new minimum of 5 becomes 5, and listeners hear of it.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = whole_ ? std::round(v) : v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  if (whole_) {
    min_ = std::round(min_);
    max_ = std::round(max_);
  }
  Set(value_, true);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::normalizedValue() const {
  // Avoids dividing zero by zero.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  if (!std::isfinite(n)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateFill();
}

void Slider::UpdateFill() {
  RectTransform* fill = fill_.Get();
  if (fill == nullptr) return;
  const float n = normalizedValue();
  if (auto* image = fill->GetComponent<Image>(); image != nullptr && image->filled()) {
    image->fillAmount = n;
    return;
  }
  // Only the anchors along the slider's axis change; at 0.3, RightToLeft spans 0.7 to 1.
  Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
  switch (direction) {
    case SliderDirection::LeftToRight:
      lo.x = 0;
      hi.x = n;
      break;
    case SliderDirection::RightToLeft:
      lo.x = 1 - n;
      hi.x = 1;
      break;
    case SliderDirection::BottomToTop:
      lo.y = 0;
      hi.y = n;
      break;
    case SliderDirection::TopToBottom:
      lo.y = 1 - n;
      hi.y = 1;
      break;
  }
  fill->SetAnchors(lo, hi);
}

void Slider::Awake() {
  // A fill set before waking wins over the path.
  if (!fillRectPath.empty() && !fill_) {
    Node* n = node()->Find(fillRectPath);
    RectTransform* rt = n != nullptr ? n->GetComponent<RectTransform>() : nullptr;
    if (rt == nullptr)
      LogError("Slider on '" + node()->name() + "': no RectTransform at fill path '" + fillRectPath + "'");
    fill_ = rt;
  }
  UpdateFill();
}

bool Slider::Configure(const JsonValue& s, std::string& error) {
  constexpr float kBig = 1e9f;
  float lo = min_, hi = max_, v = value_;
  bool whole = whole_;
  if (!uisettings::Number(s, "minValue", lo, error, -kBig, kBig) ||
      !uisettings::Number(s, "maxValue", hi, error, -kBig, kBig) ||
      !uisettings::Number(s, "value", v, error, -kBig, kBig) ||
      !settings::Boolean(s, "wholeNumbers", whole, error) ||
      !settings::String(s, "fillRect", fillRectPath, error) ||
      !uisettings::Named(s, "direction", direction,
                         {{"LeftToRight", SliderDirection::LeftToRight},
                          {"RightToLeft", SliderDirection::RightToLeft},
                          {"BottomToTop", SliderDirection::BottomToTop},
                          {"TopToBottom", SliderDirection::TopToBottom}},
                         error))
    return false;
  if (lo > hi) {
    error = "minValue: must not exceed maxValue";
    return false;
  }
  whole_ = whole;
  min_ = whole ? std::round(lo) : lo;
  max_ = whole ? std::round(hi) : hi;
  // Clamp reads whole_, min_ and max_, so they are stored first.
  value_ = Clamp(v);
  return true;
}

}  // namespace engine
