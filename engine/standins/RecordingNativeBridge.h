#pragma once
// The native side of headless runs and tests: it keeps what was asked of it and answers from fields a
// test sets. `attached = false` stands for a missing native side; a resource left out of `resources`,
// or `udd`/`splashInfo` set to none, stands for a call that raises.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ports/NativeBridge.h"
#include "engine/standins/RecentLog.h"

namespace engine {

class RecordingNativeBridge : public INativeBridge {
 public:
  struct Install {
    std::string packageId;
    std::string path;
  };

  bool Attached() const override { return attached; }
  void Vibrate(int64_t milliseconds) override { vibrations.Add(milliseconds); }
  std::optional<std::string> GetUdd() override { return udd; }
  std::string GetAndroidId() override { return androidId; }
  std::optional<std::string> GetResValue(std::string_view key) override {
    resourceReads.Add(std::string(key));
    const auto found = resources.find(std::string(key));
    return found != resources.end() ? std::optional<std::string>(found->second) : std::nullopt;
  }
  void LoginWx() override { ++logins; }
  bool RequestPermission() override {
    ++permissionRequests;
    return true;
  }
  bool InstallApk(std::string_view packageId, std::string_view path) override {
    installs.Add(Install{std::string(packageId), std::string(path)});
    return true;
  }
  bool OpenUrl(std::string_view url) override {
    openedUrls.Add(std::string(url));
    return openUrlResult;
  }
  void ShowSplash() override { ++splashes; }
  std::optional<std::string> GetSplashInfo() override { return splashInfo; }
  void SetMessageHandler(NativeMessageHandler handler) override { handler_ = std::move(handler); }

  /// What the native side would send the game; false when no handler receives it.
  bool Send(NativeMessage message) {
    if (!handler_) return false;
    handler_(message);
    return true;
  }

  bool attached = true;
  std::optional<std::string> udd = std::string("udd-headless");  // what GetUdd answers
  std::string androidId = "android-headless";                    // what GetAndroidId answers
  std::map<std::string, std::string> resources;                  // what GetResValue answers
  std::optional<std::string> splashInfo = std::string();         // what GetSplashInfo answers
  RecentLog<int64_t> vibrations;
  RecentLog<std::string> resourceReads;
  RecentLog<Install> installs;
  RecentLog<std::string> openedUrls;  // every OpenUrl, refused or not
  bool openUrlResult = true;          // what OpenUrl answers
  int logins = 0;
  int permissionRequests = 0;
  int splashes = 0;

 private:
  NativeMessageHandler handler_;
};

}  // namespace engine
