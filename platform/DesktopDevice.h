#pragma once
// The desktop's answers to the engine's device questions: the real clock, the design screen size
// and the network as the machine's interfaces show it. Some interface other than loopback that is up
// and running with an IPv4 or IPv6 address reads as a local area network. A machine with none (a
// build box, a container) still reads as reachable while the game server in use is on this machine,
// so a game against its in-process server never blocks itself; otherwise it reads as not reachable.
// Going offline can be forced (a setting, a key in the window) to try the no-network blocker.

#include "engine/ports/Device.h"

namespace platform {

class DesktopDevice : public engine::IDevice {
 public:
  int64_t NowUnixMillis() const override;
  int32_t UtcOffsetSeconds() const override;
  int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const override;
  std::string AppVersion() const override { return "1.0.0"; }
  int VersionCode() const override { return 1; }
  std::string PackageId() const override { return "com.candrel.game"; }
  std::string DeviceId() const override;
  std::string Language() const override { return "ChineseSimplified"; }
  int ScreenWidth() const override { return 1080; }
  int ScreenHeight() const override { return 1920; }
  engine::NetworkReachability Reachability() const override;

  /// Whether the game server in use runs on this machine (loopback address).
  void SetServerIsLocal(bool local) { serverIsLocal_ = local; }
  void SetForceOffline(bool offline) { forceOffline_ = offline; }
  bool forceOffline() const { return forceOffline_; }
  /// Whether some interface other than loopback is up and running with an IPv4 or IPv6 address.
  static bool HasOutsideInterface();

 private:
  bool serverIsLocal_ = false;
  bool forceOffline_ = false;
};

}  // namespace platform
