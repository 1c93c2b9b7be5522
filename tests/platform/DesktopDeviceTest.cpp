// The desktop device reads the zone rules of the C library. The test names a zone through TZ for
// its own duration and puts the old value back.

#include "platform/DesktopDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

TEST(DesktopDevice, TheOffsetAtAnInstantFollowsTheZonesDaylightSaving) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone data";
  ZoneScope zone("Europe/Berlin");
  const platform::DesktopDevice device;
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'736'942'400), 3600);  // 2025-01-15 12:00 UTC
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'752'580'800), 7200);  // 2025-07-15 12:00 UTC
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'743'296'399), 3600);  // the last second of winter time
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'743'296'400), 7200);
  EXPECT_EQ(device.UtcOffsetSecondsAt(0), 3600);
}

TEST(DesktopDevice, TheOffsetNowIsTheOffsetAtTheClocksInstant) {
  ZoneScope zone("UTC-8");  // POSIX sign: eight hours east of UTC
  const platform::DesktopDevice device;
  EXPECT_EQ(device.UtcOffsetSeconds(), 8 * 3600);
  EXPECT_EQ(device.UtcOffsetSecondsAt(device.NowUnixMillis() / 1000), 8 * 3600);
}

TEST(DesktopDevice, TheNetworkIsReadFromTheInterfacesUnlessForcedOffOrTheServerIsLocal) {
  using engine::NetworkReachability;
  const NetworkReachability outside = platform::DesktopDevice::HasOutsideInterface()
                                          ? NetworkReachability::ReachableViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable;
  struct Case {
    bool serverIsLocal, forceOffline;
    NetworkReachability expected;
  };
  const Case cases[] = {
      {false, false, outside},
      {true, false, NetworkReachability::ReachableViaLocalAreaNetwork},  // a build box with no network
      {false, true, NetworkReachability::NotReachable},
      {true, true, NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) {
    platform::DesktopDevice device;
    device.SetServerIsLocal(c.serverIsLocal);
    device.SetForceOffline(c.forceOffline);
    EXPECT_EQ(device.Reachability(), c.expected) << "local " << c.serverIsLocal << ", off " << c.forceOffline;
  }
}

}  // namespace
