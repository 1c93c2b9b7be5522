// Shake tweens: a node's local position jolted around its start and back to it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"
#include "engine/time/TweenWorld.h"

namespace engine {
namespace detail {
namespace {

// Plays a node along a jagged path of random offsets that is drawn once and then only read.
// DOShakePosition cleans its arguments, turns vibrato and duration into a number of shake points
// and registers the tween. Capture stores the node's position and draws the points around it;
// Apply then blends between neighbouring points. Capture has to run before Apply, which reads what
// it stored.
struct ShakeTween final : TweenCore {
  ShakeTween(Node* n, Vec3 s, int v, float r, bool f, int count)
      : TweenCore(Kind::Shake), node(n), strength(s), vibrato(v), randomness(r), fadeOut(f), shakes(count) {
    offsets.reserve(static_cast<size_t>(shakes) + 2);
  }

  void Capture() override {
    start = node->localPosition();
    Engine* engine = Engine::Current();
    Random& random = engine != nullptr ? engine->random() : node->engine().random();
    offsets.clear();
    offsets.push_back({});
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    float angle = 0;
    for (int i = 1; i <= shakes; ++i) {
      // Each point lies roughly opposite the last: after 30 degrees, a randomness of 90 gives 120
      // to 300, and 0 gives exactly 210.
      angle = i == 1 ? random.Range(0.0f, 360.0f) : angle + 180.0f + random.Range(-randomness, randomness);
      // With 4 shakes the fading amplitudes are 1, 0.75, 0.5 and 0.25.
      const float amp = fadeOut ? static_cast<float>(shakes - i + 1) / static_cast<float>(shakes) : 1.0f;
      Vec3 offset{std::cos(angle * kDegToRad) * strength.x * amp,
                  std::sin(angle * kDegToRad) * strength.y * amp, 0};
      if (strength.z != 0) offset.z = random.Range(-1.0f, 1.0f) * strength.z * amp;
      offsets.push_back(offset);
    }
    offsets.push_back({});
  }
  void Apply(float eased, int64_t /*loop*/) override {
    // Both ends write the captured position itself, so no rounding error is left on the node.
    if (eased >= 1.0f || eased <= 0.0f || offsets.size() < 2) {
      node->SetLocalPosition(start);
      return;
    }
    const size_t segments = offsets.size() - 1;
    const float x = eased * static_cast<float>(segments);
    // 4 shakes make 6 offsets and 5 segments, so eased 0.5 gives x = 2.5, halfway from offset 2 to
    // 3. The min keeps i + 1 in range should x round up to the segment count.
    const size_t i = std::min(static_cast<size_t>(x), segments - 1);
    node->SetLocalPosition(start + LerpExact(offsets[i], offsets[i + 1], x - static_cast<float>(i)));
  }

  Node* node;
  Vec3 strength;
  int vibrato;
  float randomness;
  bool fadeOut;
  int shakes;
  Vec3 start;
  std::vector<Vec3> offsets;  // zero, the shake points, zero
};

}  // namespace
}  // namespace detail

using detail::Register;
using detail::TweenWorld;

TweenRef DOShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  if (node == nullptr) {
    LogError("DOShakePosition: no node");
    return {};
  }
  const double d = detail::Sanitize(duration, "DOShakePosition", "duration");
  if (vibrato < 1) {
    LogError("DOShakePosition: vibrato " + std::to_string(vibrato) + " is below 1, using 1");
    vibrato = 1;
  }
  // std::clamp would let a NaN through.
  if (!std::isfinite(randomness)) randomness = 90;
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // Vibrato counts shakes per second: 10 over 0.5 s gives 5.
  const double count = std::clamp(std::round(static_cast<double>(vibrato) * d), 1.0, 100000.0);
  auto core = std::make_unique<detail::ShakeTween>(node, strength, vibrato, randomness, fadeOut,
                                                   static_cast<int>(count));
  core->ease = Ease::Linear;
  // The false stops Register from replacing the linear ease with the world's default.
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node, d, false);
}

TweenRef DOShakePosition(Node* node, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return DOShakePosition(node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

}  // namespace engine
