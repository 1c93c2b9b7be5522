#include "services/SdkManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/resources/ProfileManager.h"

namespace candrel {

SdkManager::SdkManager() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr || !e->nativeBridge().Attached())
    engine::LogWarning("SdkManager: no native side; its calls fail or do nothing");
}

engine::INativeBridge* SdkManager::Bridge(std::string_view call, bool quiet) {
  engine::Engine* e = engine::Engine::Current();
  if (e != nullptr && e->nativeBridge().Attached()) return &e->nativeBridge();
  if (!quiet) engine::LogError("SdkManager." + std::string(call) + ": no native side");
  return nullptr;
}

std::optional<std::string> SdkManager::getResValue(std::string_view key) {
  engine::INativeBridge* bridge = Bridge("getResValue");
  if (bridge == nullptr) return std::nullopt;
  std::optional<std::string> value = bridge->GetResValue(key);
  if (!value)
    engine::LogError("SdkManager.getResValue: the app has no resource \"" + std::string(key) + "\"");
  return value;
}

std::string SdkManager::getChannel() {
  engine::INativeBridge* bridge = Bridge("getChannel", true);
  std::optional<std::string> channel = bridge != nullptr ? bridge->GetResValue(kChannelKey) : std::nullopt;
  return channel ? std::move(*channel) : std::string(kDefaultChannel);
}

void SdkManager::Login() {
  if (engine::INativeBridge* bridge = Bridge("Login", true)) bridge->LoginWx();
}

std::optional<std::string> SdkManager::getUdd() {
  engine::INativeBridge* bridge = Bridge("getUdd");
  return bridge != nullptr ? bridge->GetUdd() : std::nullopt;
}

std::string SdkManager::getAndroidId() {
  engine::INativeBridge* bridge = Bridge("getAndroidId");
  return bridge != nullptr ? bridge->GetAndroidId() : std::string();
}

bool SdkManager::requestPermission() {
  engine::INativeBridge* bridge = Bridge("requestPermission");
  return bridge != nullptr && bridge->RequestPermission();
}

void SdkManager::vibrator(int64_t time) {
  engine::INativeBridge* bridge = Bridge("vibrator", true);
  if (bridge == nullptr || !ProfileManager::Instance()->ShockState()) return;
  bridge->Vibrate(time);
}

bool SdkManager::InstallApk() {
  engine::INativeBridge* bridge = Bridge("InstallApk");
  if (bridge == nullptr) return false;
  const std::string path = UpdatePackagePath();
  if (path.empty()) {
    engine::LogError("SdkManager.InstallApk: no persistent data folder holds an update package");
    return false;
  }
  return bridge->InstallApk(engine::Engine::Current()->device().PackageId(), path);
}

bool SdkManager::OpenUrl(std::string_view url) {
  engine::INativeBridge* bridge = Bridge("OpenUrl");
  return bridge != nullptr && bridge->OpenUrl(url);
}

void SdkManager::ShowSplash() {
  if (engine::INativeBridge* bridge = Bridge("ShowSplash", true)) bridge->ShowSplash();
}

std::optional<std::string> SdkManager::getSplashInfo() {
  engine::INativeBridge* bridge = Bridge("getSplashInfo");
  return bridge != nullptr ? bridge->GetSplashInfo() : std::nullopt;
}

std::string SdkManager::UpdatePackagePath() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr || e->settings().userDataDir.empty()) return {};
  return (e->settings().userDataDir / kUpdatePackageName).string();
}

void SdkManager::SetMessageHandler(engine::NativeMessageHandler handler) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) {
    engine::LogError("SdkManager.SetMessageHandler: no engine");
    return;
  }
  e->nativeBridge().SetMessageHandler(std::move(handler));
}

}  // namespace candrel
