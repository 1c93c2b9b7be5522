/*
 * Answers the engine's questions about the machine by asking the operating system: the time, the
 * network, the zone offset and an installation id. Values are read afresh on each call, so a
 * changed network or clock shows at once.
 */
#include "platform/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

namespace platform {

int64_t DesktopDevice::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool DesktopDevice::HasOutsideInterface() {
  ifaddrs* all = nullptr;
  // On failure there is no list to free, and the machine counts as having no outside interface.
  if (getifaddrs(&all) != 0) return false;
  bool found = false;
  for (const ifaddrs* a = all; a != nullptr && !found; a = a->ifa_next) {
    // getifaddrs may list an interface without an address.
    if (a->ifa_addr == nullptr) continue;
    const int family = a->ifa_addr->sa_family;
    const unsigned flags = a->ifa_flags;
    // Needs an IP address on an interface that is up and running; loopback does not count.
    found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
            (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
  }
  freeifaddrs(all);
  return found;
}

engine::NetworkReachability DesktopDevice::Reachability() const {
  if (forceOffline_) return engine::NetworkReachability::NotReachable;
  // A local server needs no outside interface, but forceOffline_ has already won above.
  if (serverIsLocal_ || HasOutsideInterface())
    return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  return engine::NetworkReachability::NotReachable;
}

int32_t DesktopDevice::UtcOffsetSeconds() const {
  return UtcOffsetSecondsAt(static_cast<int64_t>(std::time(nullptr)));
}

int32_t DesktopDevice::UtcOffsetSecondsAt(int64_t unixSeconds) const {
  // The C library's zone rules (TZ or /etc/localtime); an instant it cannot convert reads as UTC.
  const std::time_t at = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&at, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

std::string DesktopDevice::DeviceId() const {
  // The machine id identifies this installation without naming the user.
  std::ifstream in("/etc/machine-id");
  std::string id;
  // A missing or empty file fails the read and falls through.
  if (in >> id && !id.empty()) return "desktop-" + id.substr(0, 16);
  return "desktop-unknown";
}

}  // namespace platform
