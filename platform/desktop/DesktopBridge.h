#pragma once
// The native side of the desktop build. The values a phone build carries in its resources come from
// the settings; the device ids are derived from the desktop's device id; vibration is recorded (a
// desktop has no motor); runtime permissions are logged (a desktop grants them at install). The
// WeChat login asks the local server's WeChat stand-in for the code the WeChat app would hand back
// (no browser, no dialog), and sends it to the game as the phone's native side does, from an HTTP
// answer and so on the main thread. InstallApk never runs or opens the downloaded package: it reports
// where it is. The WeChat secret is handed to the game on request and never logged. OpenUrl opens only
// the web addresses the settings name (the legal pages), http or https, in the desktop's browser
// through `xdg-open`, started without a shell; anything else (a mail address included) is logged.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ports/NativeBridge.h"

namespace platform {

struct DesktopBridgeSettings {
  std::string channel;                    // the "channel" resource; empty: the build has none
  std::string wxId;                       // the "wx_id" resource
  std::string wxSecret;                   // the "wx_secret" resource
  std::string deviceId;                   // the desktop's device id (DesktopDevice::DeviceId)
  std::string wechatUrl;                  // base URL of the WeChat stand-in's authorize step; empty: no login
  std::vector<std::string> openableUrls;  // the only addresses OpenUrl opens (the legal pages)
  /// Starts a program with these arguments (argv[0] is the program, found on PATH), no shell; false
  /// when it could not be started. Empty: posix_spawnp.
  std::function<bool(const std::vector<std::string>& argv)> launch;
};

/// True for an http or https address with a host and no space or control character.
bool IsWebUrl(std::string_view url);

class DesktopBridge : public engine::INativeBridge {
 public:
  static constexpr std::size_t kKeptVibrations = 64;

  explicit DesktopBridge(DesktopBridgeSettings settings);
  ~DesktopBridge() override;

  bool Attached() const override { return true; }
  void Vibrate(int64_t milliseconds) override;
  std::optional<std::string> GetUdd() override;
  std::string GetAndroidId() override;
  std::optional<std::string> GetResValue(std::string_view key) override;
  void LoginWx() override;
  bool RequestPermission() override;
  bool InstallApk(std::string_view packageId, std::string_view path) override;
  bool OpenUrl(std::string_view url) override;
  void ShowSplash() override;
  std::optional<std::string> GetSplashInfo() override;
  void SetMessageHandler(engine::NativeMessageHandler handler) override;

  /// The vibrations asked for, the latest kKeptVibrations of them, in milliseconds.
  const std::deque<int64_t>& vibrations() const { return vibrations_; }
  /// The last InstallApk's report: where the package is and what the player may do with it.
  const std::string& lastInstallReport() const { return lastInstallReport_; }
  /// The addresses OpenUrl handed to the browser, in order.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// Whether a WeChat login waits for the stand-in's code.
  bool loginPending() const { return loginPending_; }

 private:
  void OnAuthorized(int status, const std::string& body);

  DesktopBridgeSettings settings_;
  engine::NativeMessageHandler handler_;
  std::deque<int64_t> vibrations_;
  std::string lastInstallReport_;
  std::vector<std::string> openedUrls_;
  bool loginPending_ = false;
  std::shared_ptr<DesktopBridge*> self_;  // answers arriving after the bridge is gone find it empty
};

}  // namespace platform
