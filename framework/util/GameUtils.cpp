/*
 * Tells a repeated tap from a new one by comparing the device's local time with one shared stamp.
 */
#include "framework/util/GameUtils.h"

#include "engine/core/Engine.h"
#include "framework/singletons/ProcessState.h"

namespace candrel {

bool GameUtils::IsFastClick(int64_t interval) {
  const engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return false;
  engine::IDevice& device = const_cast<engine::Engine*>(e)->device();
  const int64_t now = device.NowUnixMillis() + int64_t{device.UtcOffsetSeconds()} * 1000;
  // With 400 ms and a stamp of 1000, 1399 is refused and 1400 passes; a clock set back also
  // passes.
  if (mLastClickTime < now && now - mLastClickTime < interval) return true;
  if (mLastClickTime == 0) ProcessState::Register([] { mLastClickTime = 0; });
  mLastClickTime = now;
  return false;
}

}  // namespace candrel
