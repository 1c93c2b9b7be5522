// Value tweens: any float through a setter (DOValue) or a getter and setter pair (DOFade's alpha).

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"
#include "engine/time/TweenWorld.h"

namespace engine {
namespace detail {
namespace {

// Moves a float between two ends and hands each value to a caller's setter. DOValue fixes both
// ends at creation, while MakeFloatTween adds a getter, so Capture reads the start when the tween
// starts. MakeFrom reverses the direction and settles the ends early, after which Capture leaves
// them alone.
struct FloatTween final : TweenCore {
  FloatTween(SmallFunction<float()> get, SmallFunction<void(float)> set, float start, float end)
      : TweenCore(Kind::Float), getter(std::move(get)), setter(std::move(set)), from(start), to(end) {}

  void Capture() override {
    // The getter could now return the value MakeFrom wrote, which would lose the distance to
    // travel.
    if (fromApplied) return;
    if (getter) from = getter();
    // Until here a relative end is a distance: from 2 with to 3 ends at 5.
    if (relative) to = from + to;
  }
  void Apply(float eased, int64_t loop) override {
    if (!setter) return;
    if (loopType == LoopType::Incremental && loop > 0) {
      // Each loop continues where the last ended: 0 to 10 at loop 2, eased 0.5, gives 25.
      setter(from + (to - from) * (static_cast<float>(loop) + eased));
    } else {
      setter(LerpExact(from, to, eased));
    }
  }
  bool MakeFrom(bool isRelative) override {
    if (getter) {
      const float current = getter();
      // With current 1 and to 5, the tween runs from 5 to 1, or from 6 to 1 if relative.
      from = isRelative ? current + to : to;
      to = current;
    } else {
      std::swap(from, to);
    }
    fromApplied = true;
    // Written at once, so the target holds the from value even during a delay.
    if (setter) setter(from);
    return true;
  }

  SmallFunction<float()> getter;
  SmallFunction<void(float)> setter;
  float from;
  float to;
};

}  // namespace
}  // namespace detail

using detail::CurrentWorld;
using detail::Register;

TweenRef DOValue(const Object* owner, float from, float to, float duration,
                 SmallFunction<void(float)> setter) {
  if (!setter) {
    LogError("DOValue: no setter");
    return {};
  }
  auto core = std::make_unique<detail::FloatTween>(nullptr, std::move(setter), from, to);
  // A null owner leaves the tween unbound, so no target's death ends it.
  return Register(CurrentWorld("DOValue"), std::move(core), owner,
                  detail::Sanitize(duration, "DOValue", "duration"));
}

namespace detail {
TweenRef MakeFloatTween(const Object* target, SmallFunction<float()> getter,
                        SmallFunction<void(float)> setter, float to, float duration, const char* what) {
  if (target == nullptr) {
    LogError(std::string(what) + ": no target");
    return {};
  }
  // The 0 is replaced by the getter's value in Capture or MakeFrom.
  auto core = std::make_unique<FloatTween>(std::move(getter), std::move(setter), 0.0f, to);
  return Register(CurrentWorld(what), std::move(core), target, Sanitize(duration, what, "duration"));
}
}  // namespace detail

}  // namespace engine
