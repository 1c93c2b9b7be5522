#pragma once
// A damage number flying up from a health bar: it pops out, drifts up while shrinking and turning
// white, then fades away and goes back to its bar (destroyed when no bar holds it). It starts when the number
// is created (Awake), so the template it is copied from stays inactive.

#include <string>

#include "engine/core/Component.h"
#include "engine/time/Tween.h"

namespace candrel {

class BloodFly : public engine::Component {
  ENGINE_COMPONENT(BloodFly)
 public:
  /// Seconds of the pop-out, the drift and the fade.
  float Step1Time = 0.2f;
  float Step2Time = 0.5f;
  float Step3Time = 0.2f;

  /// The horizontal offset for a draw r in [-30, 29]: r pushed 20 further from the middle.
  static float OffsetFor(int r);

  /// Settings "Step1Time", "Step2Time", "Step3Time" (seconds).
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  engine::Sequence mFly;
  engine::Color mTintFrom;  // the text's colour when the tint step began
};

}  // namespace candrel
