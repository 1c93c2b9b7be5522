/*
 * Runs one flying number as a single tween sequence: it grows while moving to height 50, shrinks
 * to half size while tinting white, then rises to 100 while fading. Awake reads the step times as
 * it builds the sequence, so they must be configured before it runs.
 */
#include "battle/display/BloodFly.h"

#include "battle/display/BloodSlider.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/Image.h"

namespace candrel {

// Keeps the number at least 20 units off centre: -30 gives -50, -1 gives -21, 0 gives 20 and 29
// gives 49.
float BloodFly::OffsetFor(int r) {
  return static_cast<float>(r < 0 ? r - 20 : r + 20);
}

bool BloodFly::Configure(const engine::JsonValue& settings, std::string& error) {
  namespace s = engine::settings;
  // The chain stops at the first setting that fails, leaving the later ones unread.
  return s::Seconds(settings, "Step1Time", Step1Time, error) &&
         s::Seconds(settings, "Step2Time", Step2Time, error) &&
         s::Seconds(settings, "Step3Time", Step3Time, error);
}

void BloodFly::Awake() {
  engine::Node* n = node();
  n->SetLocalPosition({0, 0, 0});
  n->SetLocalEulerAngles({0, 0, 0});
  n->SetLocalScale({0, 0, 0});
  const float x = OffsetFor(engine().random().Range(-30, 30));

  engine::Text* text = n->GetComponentInChildren<engine::Text>(true);
  if (text == nullptr) engine::LogWarning("BloodFly: '" + n->name() + "' has no Text to tint and fade");

  mFly = engine::DOSequence(this);
  mFly.Append(engine::DOScale(n, 1.0f, Step1Time).SetEase(engine::Ease::OutBack))
      .Join(engine::DOLocalMove(n, {x, 50, 0}, Step1Time))
      .Append(engine::DOScale(n, 0.5f, Step2Time));
  if (text != nullptr) {
    // The tint starts from whatever colour the text has when this step begins; Color{} is white.
    // The sequence is this component's, so its callbacks never outlive it.
    mTintFrom = text->color;
    engine::Handle<engine::Text> handle(text);
    // Join ties the tint to the latest Append, the shrink, so no other Append may come between
    // them.
    mFly.Join(engine::DOValue(text, 0.0f, 1.0f, Step2Time, [this, handle](float t) {
                if (engine::Text* tx = handle.Get())
                  tx->color = t == 1.0f ? engine::Color{} : engine::Lerp(mTintFrom, engine::Color{}, t);
              }).OnStart([this, handle] {
      if (engine::Text* tx = handle.Get()) mTintFrom = tx->color;
    }));
  }
  mFly.Append(engine::DOLocalMove(n, {x, 100, 0}, Step3Time));
  if (text != nullptr) mFly.Join(engine::DOFade(text, 0.0f, Step3Time));
  mFly.OnComplete([this] {
    BloodSlider* bar = node()->GetComponentInParent<BloodSlider>();
    // ReturnNumber is false for a node the bar does not own; destroying it keeps finished numbers
    // from piling up.
    if (bar == nullptr || !bar->ReturnNumber(node())) engine().Destroy(node());
  });
}

}  // namespace candrel
