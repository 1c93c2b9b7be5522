#pragma once
// Placeholder until the tween system lands: the engine ticks it once per frame.

namespace engine {

class TweenManager {
 public:
  void Tick(float /*dt*/, float /*unscaledDt*/) {}
};

}  // namespace engine
