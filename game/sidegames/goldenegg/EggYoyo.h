#pragma once
// Rocks an egg: its node turns to 5° about the view axis in one second with the flash ease and back,
// for as long as it rocks. Stop() leaves the node where the rocking had it; the rocking dies with
// the node.

#include "engine/core/Component.h"
#include "engine/time/Tween.h"

namespace candrel {

class EggYoyo : public engine::Component {
  ENGINE_COMPONENT(EggYoyo)
 public:
  static constexpr float kAngle = 5;
  static constexpr float kSeconds = 1;

  void Play();
  void Stop();
  bool isRocking() const { return rocking_.IsActive(); }

 private:
  engine::TweenRef rocking_;
};

}  // namespace candrel
