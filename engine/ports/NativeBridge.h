#pragma once
// The app's native side: what the game may ask of the phone beyond the engine.

#include <cstdint>

namespace engine {

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
};

}  // namespace engine
