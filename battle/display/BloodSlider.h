#pragma once
// The health bar above a fighter: a health fill that steps down quickly on damage, a trailing fill
// that follows after a pause, and flying damage numbers.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Tween.h"
#include "framework/resources/PrefabPool.h"

namespace engine {
class Image;
class Node;
class Slider;
}  // namespace engine

namespace candrel {

class BloodSlider : public engine::Component {
  ENGINE_COMPONENT(BloodSlider)
 public:
  BloodSlider() = default;
  BloodSlider(const BloodSlider& other);

  float FillTimeFast = 0.05f;
  float WaitSeconds = 0.2f;
  float FillTimeLow = 1;

  /// The health fill's value.
  float Percentage() const;
  void SetPercentage(float v);
  /// A copy of EffectBlood under BloodPos showing "-value".
  void FlyBlood(std::int32_t value);
  /// Parks a flown number for the next FlyBlood; false for a node that is not one of this bar's.
  bool ReturnNumber(engine::Node* number) { return mNumbers.Return(number); }

  engine::Slider* ImgBlood() const { return mImgBlood.Get(); }
  engine::Image* Effect() const { return mEffect.Get(); }
  engine::Node* EffectBlood() const { return mEffectBlood.Get(); }
  engine::Node* BloodPos() const { return mBloodPos.Get(); }
  engine::Node* RedBagPos() const { return mRedBagPos.Get(); }

  /// Settings "ImgBlood", "Effect", "EffectBlood", "BloodPos", "RedBagPos" (paths below the bar's
  /// node) and the three times.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  engine::Sequence& BloodSequence();
  /// A tween of the health fill (or, with `trailing`, the trailing fill) from its value when the
  /// tween starts to `to`.
  engine::TweenRef FillTween(bool trailing, float to, float duration);
  void SetTrail(float v);

  engine::Handle<engine::Slider> mImgBlood;
  engine::Handle<engine::Image> mEffect;
  engine::Handle<engine::Node> mEffectBlood;
  engine::Handle<engine::Node> mBloodPos;
  engine::Handle<engine::Node> mRedBagPos;
  std::string imgBloodPath_ = "ImgBlood", effectPath_ = "Effect", effectBloodPath_ = "EffectBlood",
              bloodPosPath_ = "BloodPos", redBagPosPath_ = "RedBagPos";
  engine::TweenRef EffectTween;
  engine::Sequence mBloodSequence;
  PrefabPool mNumbers;
};

}  // namespace candrel
