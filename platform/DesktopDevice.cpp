#include "platform/DesktopDevice.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

namespace platform {

int64_t DesktopDevice::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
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
  if (in >> id && !id.empty()) return "desktop-" + id.substr(0, 16);
  return "desktop-unknown";
}

}  // namespace platform
