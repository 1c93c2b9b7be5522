#pragma once
// Ease curves: pure functions from normalised time (0..1) to progress. The standard Penner set plus
// our own Flash family, which blinks between 0 and 1 (see Evaluate in Ease.cpp).

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

/// The Back overshoot that gives a 10% overshoot; also the parameter's default.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Progress of `ease` at time `t` (clamped to 0..1). Every curve but Flash maps 0 to 0 and 1 to 1
/// exactly. `overshootOrAmplitude` is the Back overshoot, the Elastic amplitude (the default value
/// stands for Penner's amplitude 1) or the Flash count; `period` is the Elastic period (0: Penner's
/// 0.3, or 0.45 for InOutElastic).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

/// The ease's name as written in code ("OutBack"); "Unknown" for a value outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace engine
