#pragma once
// The native side of headless runs and tests: it keeps what was asked of it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ports/NativeBridge.h"
#include "engine/standins/RecentLog.h"

namespace engine {

class RecordingNativeBridge : public INativeBridge {
 public:
  void Vibrate(int64_t milliseconds) override { vibrations.Add(milliseconds); }
  std::optional<std::string> GetUdd() override { return udd; }
  std::string GetAndroidId() override { return androidId; }
  RecentLog<int64_t> vibrations;
  std::optional<std::string> udd = std::string("udd-headless");  // what GetUdd answers
  std::string androidId = "android-headless";                    // what GetAndroidId answers
};

}  // namespace engine
