#pragma once
// A bar showing a value between minValue and maxValue (progress towards a goal, a meter). The value
// is always clamped to the range and, with wholeNumbers, rounded. The fill follows it: a Filled
// Image on the fill node gets the normalised value as its fill amount; otherwise the fill node's
// RectTransform is stretched along the slider's direction (its anchors span the filled share).
// Display only: the player does not drag it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
  ENGINE_COMPONENT(Slider)
 public:
  Slider() = default;
  /// A copy keeps the fill path, not a fill set at run time, nor the listeners.
  Slider(const Slider& other);

  /// Raised with the new value whenever SetValue changes it.
  UiEvent<float> onValueChanged;
  /// Path of the fill node below the slider's node, resolved when the slider wakes.
  std::string fillRectPath;
  SliderDirection direction = SliderDirection::LeftToRight;

  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool whole);
  float value() const { return value_; }
  /// Clamps (and rounds), updates the fill and tells the listeners when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  RectTransform* fillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* fill);

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateFill();

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Handle<RectTransform> fill_;
};

}  // namespace engine
