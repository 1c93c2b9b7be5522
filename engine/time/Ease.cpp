// Penner's equations normalised to a duration of 1 and a change of 1, evaluated in double and
// returned as float. The ends are pinned (0 and 1) for every Penner curve so that a tween's first
// and last frames write exact values whatever the rounding inside the formula.
//
// Flash is our own family. The value flashes between 0 and 1 `n` times, n = round(overshoot) and at
// least 1: each flash is a linear ramp over 1/n of the time, up on even flashes and down on odd
// ones, so it ends at 1 for an odd count and at 0 for an even count. The In/Out/InOut variants
// scale the flashing by an envelope e(t) around the plain ramp from 0 to that end value:
//   value = e(t) × flash(t) + (1 − e(t)) × end × t,
// with e(t) = t (flashes grow in), 1 − t (flashes die out) or a tent peaking at t = 0.5. Flash
// itself is e(t) = 1. Every variant starts at 0 and ends at the same value as Flash.

#include "engine/time/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = kPi * 2;

double OutBounce(double t) {
  constexpr double k = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return k * t * t + 0.984375;
}

double InBounce(double t) {
  return 1 - OutBounce(1 - t);
}

// Penner's amplitude/period handling: an amplitude below 1 becomes 1 with s = p/4.
void ElasticShape(double amplitude, double period, double& a, double& s) {
  a = amplitude;
  if (a < 1) {
    a = 1;
    s = period / 4;
  } else {
    s = period / kTwoPi * std::asin(1 / a);
  }
}

double FlashValue(Ease ease, double t, float count) {
  const double rounded = std::isfinite(count) ? std::round(count) : 1.0;
  const int n = static_cast<int>(std::clamp(rounded, 1.0, 1e6));
  const double scaled = t * n;
  const int k = std::min(static_cast<int>(scaled), n - 1);
  const double f = scaled - k;
  const double flash = (k % 2 == 0) ? f : 1 - f;
  double envelope = 1;
  switch (ease) {
    case Ease::InFlash:
      envelope = t;
      break;
    case Ease::OutFlash:
      envelope = 1 - t;
      break;
    case Ease::InOutFlash:
      envelope = t < 0.5 ? 2 * t : 2 * (1 - t);
      break;
    default:
      break;
  }
  const double end = (n % 2 == 1) ? 1.0 : 0.0;
  return envelope * flash + (1 - envelope) * end * t;
}

double Penner(Ease ease, double t, double s, double period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5 * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      t *= 2;
      if (t < 1) return 0.5 * t * t;
      t -= 1;
      return -0.5 * (t * (t - 2) - 1);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t;
      t -= 2;
      return 0.5 * (t * t * t + 2);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1;
      return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t * t;
      t -= 2;
      return -0.5 * (t * t * t * t - 2);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1;
      return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t * t * t;
      t -= 2;
      return 0.5 * (t * t * t * t * t + 2);
    case Ease::InExpo:
      return std::pow(2.0, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      t *= 2;
      if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
      return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
    case Ease::InCirc:
      return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc:
      t -= 1;
      return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5 * (std::sqrt(1 - t * t) + 1);
    case Ease::InBack:
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack:
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack:
      s *= 1.525;
      t *= 2;
      if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    case Ease::InElastic: {
      const double p = period > 0 ? period : 0.3;
      double a, shift;
      ElasticShape(s, p, a, shift);
      t -= 1;
      return -(a * std::pow(2.0, 10 * t) * std::sin((t - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      const double p = period > 0 ? period : 0.3;
      double a, shift;
      ElasticShape(s, p, a, shift);
      return a * std::pow(2.0, -10 * t) * std::sin((t - shift) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      const double p = period > 0 ? period : 0.45;
      double a, shift;
      ElasticShape(s, p, a, shift);
      t = t * 2 - 1;
      if (t < 0) return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t - shift) * kTwoPi / p));
      return a * std::pow(2.0, -10 * t) * std::sin((t - shift) * kTwoPi / p) * 0.5 + 1;
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5) return InBounce(t * 2) * 0.5;
      return OutBounce(t * 2 - 1) * 0.5 + 0.5;
    default:
      return t;
  }
}

bool IsFlash(Ease ease) {
  return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

bool IsElastic(Ease ease) {
  return ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  const double x = std::isnan(t) ? 0.0 : std::clamp(static_cast<double>(t), 0.0, 1.0);
  if (IsFlash(ease)) return static_cast<float>(FlashValue(ease, x, overshootOrAmplitude));
  if (x <= 0) return 0.0f;
  if (x >= 1) return 1.0f;
  double s = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : kDefaultOvershoot;
  // One parameter serves Back and Elastic; its default means Penner's default amplitude for Elastic.
  if (IsElastic(ease) && overshootOrAmplitude == kDefaultOvershoot) s = 1;
  const double p = std::isfinite(period) ? period : 0.0;
  return static_cast<float>(Penner(ease, x, s, p));
}

const char* EaseName(Ease ease) {
  static const char* const kNames[] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",     "InFlash",   "OutFlash",   "InOutFlash",
  };
  const auto index = static_cast<unsigned>(ease);
  return index < sizeof(kNames) / sizeof(kNames[0]) ? kNames[index] : "Unknown";
}

}  // namespace engine
