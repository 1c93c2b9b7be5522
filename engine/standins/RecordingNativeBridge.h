#pragma once
// The native side of headless runs and tests: it keeps what was asked of it.

#include <cstdint>

#include "engine/ports/NativeBridge.h"
#include "engine/standins/RecentLog.h"

namespace engine {

class RecordingNativeBridge : public INativeBridge {
 public:
  void Vibrate(int64_t milliseconds) override { vibrations.Add(milliseconds); }
  RecentLog<int64_t> vibrations;
};

}  // namespace engine
