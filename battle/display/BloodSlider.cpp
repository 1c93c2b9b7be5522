// Health bar timing. Damage queues one quick step of the health fill per hit on one sequence, so
// hits that arrive while earlier steps still play are shown one after another; the sequence's
// completion action is replaced by every hit, so the trailing fill follows only once, after the
// last step. Healing drops the queue and rises slowly. The fill tweens are bound to this component
// (their callbacks touch it) and reach the slider and the image through handles.

#include "battle/display/BloodSlider.h"

#include <algorithm>
#include <cmath>

#include "battle/display/BloodFly.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace candrel {
namespace {

// How far below the health the trailing fill settles.
constexpr float kTrailGap = 0.05f;

float TrailFor(float v) {
  return std::clamp(v - kTrailGap, 0.0f, 1.0f);
}

}  // namespace

BloodSlider::BloodSlider(const BloodSlider& other)
    : engine::Component(other),
      FillTimeFast(other.FillTimeFast),
      WaitSeconds(other.WaitSeconds),
      FillTimeLow(other.FillTimeLow),
      imgBloodPath_(other.imgBloodPath_),
      effectPath_(other.effectPath_),
      effectBloodPath_(other.effectBloodPath_),
      bloodPosPath_(other.bloodPosPath_),
      redBagPosPath_(other.redBagPosPath_) {}

bool BloodSlider::Configure(const engine::JsonValue& settings, std::string& error) {
  using engine::settings::Seconds;
  using engine::settings::String;
  return String(settings, "ImgBlood", imgBloodPath_, error) &&
         String(settings, "Effect", effectPath_, error) &&
         String(settings, "EffectBlood", effectBloodPath_, error) &&
         String(settings, "BloodPos", bloodPosPath_, error) &&
         String(settings, "RedBagPos", redBagPosPath_, error) &&
         Seconds(settings, "FillTimeFast", FillTimeFast, error) &&
         Seconds(settings, "WaitSeconds", WaitSeconds, error) &&
         Seconds(settings, "FillTimeLow", FillTimeLow, error);
}

void BloodSlider::Awake() {
  const auto find = [this](const std::string& path) -> engine::Node* {
    engine::Node* n = node()->Find(path);
    if (n == nullptr)
      engine::LogError("BloodSlider: no node at '" + path + "' below '" + node()->name() + "'");
    return n;
  };
  engine::Node* img = find(imgBloodPath_);
  engine::Node* effect = find(effectPath_);
  engine::Node* effectBlood = find(effectBloodPath_);
  mImgBlood = img != nullptr ? img->GetComponent<engine::Slider>() : nullptr;
  mEffect = effect != nullptr ? effect->GetComponent<engine::Image>() : nullptr;
  mEffectBlood = effectBlood;
  mBloodPos = find(bloodPosPath_);
  mRedBagPos = find(redBagPosPath_);
  if (img != nullptr && !mImgBlood) engine::LogError("BloodSlider: '" + imgBloodPath_ + "' has no Slider");
  if (effect != nullptr && !mEffect) engine::LogError("BloodSlider: '" + effectPath_ + "' has no Image");
  // The number is a template: only its copies fly.
  if (effectBlood != nullptr) effectBlood->SetActive(false);
}

float BloodSlider::Percentage() const {
  const engine::Slider* s = ImgBlood();
  return s != nullptr ? s->value() : 0.0f;
}

engine::Sequence& BloodSlider::BloodSequence() {
  if (!mBloodSequence.IsActive()) mBloodSequence = engine::DOSequence(this);
  return mBloodSequence;
}

engine::TweenRef BloodSlider::FillTween(bool trailing, float to, float duration) {
  engine::Handle<engine::Slider> slider = mImgBlood;
  engine::Handle<engine::Image> image = mEffect;
  if (trailing) {
    return engine::detail::MakeFloatTween(
        this, [image] { return image ? image->fillAmount : 0.0f; },
        [image](float v) {
          if (image) image->fillAmount = std::clamp(v, 0.0f, 1.0f);
        },
        to, duration, "BloodSlider.Effect");
  }
  return engine::detail::MakeFloatTween(
      this, [slider] { return slider ? slider->value() : 0.0f; },
      [slider](float v) {
        if (slider) slider->SetValue(v);
      },
      to, duration, "BloodSlider.ImgBlood");
}

void BloodSlider::SetTrail(float v) {
  if (engine::Image* e = Effect()) e->fillAmount = std::clamp(v, 0.0f, 1.0f);
}

void BloodSlider::SetPercentage(float v) {
  engine::Slider* slider = ImgBlood();
  if (slider == nullptr) {
    engine::LogError("BloodSlider.SetPercentage: '" + node()->name() + "' has no health fill");
    return;
  }
  if (!std::isfinite(v)) {
    engine::LogError("BloodSlider.SetPercentage: not a number");
    return;
  }
  if (v >= 1) {
    mBloodSequence.Kill();
    mBloodSequence = {};
    // A trailing move under way, or one still waiting to start, would pull the full bar down again.
    EffectTween.Kill();
    EffectTween = {};
    engine().scheduler().CancelAll(this);
    slider->SetValue(v);
    SetTrail(v);
    return;
  }
  if (v > slider->value()) {
    mBloodSequence.Kill();
    mBloodSequence = {};
    BloodSequence().Append(FillTween(false, v, FillTimeLow)).OnComplete([this, v] {
      mBloodSequence = {};
      SetTrail(TrailFor(v));
    });
    return;
  }
  if (!mBloodSequence.IsActive()) SetTrail(slider->value());
  BloodSequence().Append(FillTween(false, v, FillTimeFast)).OnComplete([this, v] {
    mBloodSequence = {};
    engine().scheduler().After(this, WaitSeconds, [this, v] {
      EffectTween.Kill();
      EffectTween = FillTween(true, TrailFor(v), FillTimeLow).OnComplete([this] { EffectTween = {}; });
    });
  });
}

void BloodSlider::FlyBlood(std::int32_t value) {
  engine::Node* templ = EffectBlood();
  engine::Node* pos = BloodPos();
  if (templ == nullptr || pos == nullptr) {
    engine::LogError("BloodSlider.FlyBlood: '" + node()->name() + "' lacks EffectBlood or BloodPos");
    return;
  }
  engine::Node* number = mNumbers.Take(*templ, pos);
  number->SetLocalPosition({0, 0, 0});
  number->SetLocalEulerAngles({0, 0, 0});
  number->SetLocalScale({0, 0, 0});
  if (engine::Text* text = number->GetComponentInChildren<engine::Text>(true)) {
    text->text = "-" + std::to_string(value);
  } else {
    engine::LogWarning("BloodSlider.FlyBlood: the number has no Text");
  }
  // Placed inactive like its template, then switched on so that its BloodFly starts from here.
  if (number != nullptr) number->SetActive(true);
}

}  // namespace candrel
