#pragma once
// The app's native side: what the game may ask of the phone beyond the engine.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
  /// The device fingerprint id of the anti-fraud service; none when the call fails.
  virtual std::optional<std::string> GetUdd() = 0;
  /// The system's per-device id (empty when the system has none to give).
  virtual std::string GetAndroidId() = 0;
};

}  // namespace engine
