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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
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
