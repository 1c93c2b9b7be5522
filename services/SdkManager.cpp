#include "services/SdkManager.h"

#include "engine/core/Engine.h"
#include "framework/resources/ProfileManager.h"

namespace candrel {

std::optional<std::string> SdkManager::getUdd() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->nativeBridge().GetUdd() : std::nullopt;
}

std::string SdkManager::getAndroidId() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->nativeBridge().GetAndroidId() : std::string();
}

void SdkManager::vibrator(int64_t time) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  if (!ProfileManager::Instance()->ShockState()) return;
  e->nativeBridge().Vibrate(time);
}

}  // namespace candrel
