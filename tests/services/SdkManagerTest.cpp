// SdkManager at the edges of each native call, over the recording native side: with and without a
// native side, with the vibration switch on and off, with resources missing.

#include "services/SdkManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/resources/ProfileManager.h"
#include "support/ProcessReset.h"
#include "support/Standins.h"
#include "support/TempDir.h"

namespace {

using candrel::SdkManager;

class SdkManagerTest : public ::testing::Test {
 protected:
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    standins_.Install(s);
    // The persistent folder is a temporary one, and the Update.apk path is built inside it; with
    // no folder set, InstallApk fails.
    s.userDataDir = folder_.path();
    return s;
  }
  engine::RecordingNativeBridge& bridge() { return *standins_.bridge; }
  SdkManager& sdk() { return SdkManager::Instance(); }

  testsupport::ProcessReset reset_;
  testsupport::TempDir folder_;
  testsupport::Standins standins_;
  engine::Engine engine_{Settings()};
};

// Without a channel resource getChannel falls back to toutiao, but an empty one is returned as it
// is. Without a native side the fallback applies even though the resources hold huawei. Switching
// vibration off stops the vibrator calls and leaves login, permission and install working.
TEST_F(SdkManagerTest, EachCallBehavesAsItsEdgeSays) {
  struct Case {
    const char* name;
    bool attached;
    int shock;  // the stored "key_shock": 0 on, 1 off
    std::map<std::string, std::string> resources;
    std::string channel;  // what getChannel answers
    int vibrations;       // how many of two vibrator calls reach the native side
    int logins;           // of one Login
    bool permission;      // what requestPermission answers
    bool installed;       // what InstallApk answers
    std::optional<std::string> wxId;
  };
  const std::vector<Case> cases = {
      {"everything there",
       true,
       0,
       {{"channel", "huawei"}, {"wx_id", "wx1"}},
       "huawei",
       2,
       1,
       true,
       true,
       "wx1"},
      {"vibration switched off", true, 1, {{"channel", "huawei"}}, "huawei", 0, 1, true, true, std::nullopt},
      {"no channel resource", true, 0, {{"wx_id", "wx1"}}, "toutiao", 2, 1, true, true, "wx1"},
      {"an empty channel is a channel", true, 0, {{"channel", ""}}, "", 2, 1, true, true, std::nullopt},
      {"no native side",
       false,
       0,
       {{"channel", "huawei"}, {"wx_id", "wx1"}},
       "toutiao",
       0,
       0,
       false,
       false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    engine::RecordingNativeBridge fresh;
    fresh.attached = c.attached;
    fresh.resources = c.resources;
    // Assigning into the existing bridge clears the previous row's counters and records while
    // keeping the same object that standins_ holds.
    bridge() = std::move(fresh);
    candrel::ProfileManager::Instance()->SetShockState(c.shock == 0);
    // The stored value is inverted: SetShockState(true) has to read back as 0. Stopping here keeps
    // a wrongly stored switch from showing up as a vibrator failure.
    ASSERT_EQ(engine_.prefs().GetInt("key_shock", 0), c.shock) << c.name;

    EXPECT_EQ(sdk().getChannel(), c.channel) << c.name;
    sdk().vibrator(SdkManager::kShortVibrationMs);
    sdk().vibrator(SdkManager::kBlastVibrationMs);
    EXPECT_EQ(static_cast<int>(bridge().vibrations.entries().size()), c.vibrations) << c.name;
    sdk().Login();
    EXPECT_EQ(bridge().logins, c.logins) << c.name;
    EXPECT_EQ(sdk().requestPermission(), c.permission) << c.name;
    // The permission is refused only in the row without a native side, so the same flag tells
    // whether a request was recorded.
    EXPECT_EQ(bridge().permissionRequests, c.permission ? 1 : 0) << c.name;
    EXPECT_EQ(sdk().InstallApk(), c.installed) << c.name;
    EXPECT_EQ(sdk().getResValue("wx_id"), c.wxId) << c.name;
    sdk().ShowSplash();
    EXPECT_EQ(bridge().splashes, c.attached ? 1 : 0) << c.name;
    // The fallbacks differ by call: getAndroidId gives an empty string, the other two give
    // nullopt.
    if (!c.attached) {
      EXPECT_EQ(sdk().getUdd(), std::nullopt) << c.name;
      EXPECT_EQ(sdk().getAndroidId(), "") << c.name;
      EXPECT_EQ(sdk().getSplashInfo(), std::nullopt) << c.name;
    }
  }
}

TEST_F(SdkManagerTest, VibrationsKeepTheirLengths) {
  sdk().vibrator(SdkManager::kShortVibrationMs);
  sdk().vibrator(SdkManager::kBlastVibrationMs);
  const auto lengths = bridge().vibrations.entries();
  // Copied into a vector so that one comparison covers both the lengths and their order, the short
  // one first.
  EXPECT_EQ(std::vector<int64_t>(lengths.begin(), lengths.end()), (std::vector<int64_t>{15, 200}));
}

TEST_F(SdkManagerTest, TheUpdatePackageIsNamedByThePackageIdAndThePersistentFolder) {
  ASSERT_TRUE(sdk().InstallApk());
  // Ends the test before entries()[0] is read when nothing was recorded.
  ASSERT_EQ(bridge().installs.entries().size(), 1u);
  const auto& install = bridge().installs.entries()[0];
  EXPECT_EQ(install.packageId, standins_.device->packageId);
  EXPECT_EQ(install.path, (folder_.path() / "Update.apk").string());
  EXPECT_EQ(SdkManager::UpdatePackagePath(), install.path);
}

// Builds its own engine instead of using the fixture, whose Settings() sets userDataDir. With no
// folder the package path is empty, InstallApk returns false and no install reaches the bridge.
TEST(SdkManagerWithoutPersistence, InstallApkFailsWithoutAFolderToHoldThePackage) {
  testsupport::ProcessReset reset;
  engine::EngineSettings s;
  testsupport::Standins standins;
  standins.Install(s);
  engine::Engine engine(std::move(s));
  EXPECT_EQ(SdkManager::UpdatePackagePath(), "");
  EXPECT_FALSE(SdkManager::Instance().InstallApk());
  EXPECT_EQ(standins.bridge->installs.entries().size(), 0u);
}

TEST_F(SdkManagerTest, TheNativeSidesMessagesReachTheHandlerSet) {
  std::vector<std::string> got;
  sdk().SetMessageHandler(
      [&](const engine::NativeMessage& m) { got.push_back(m.receiver + "." + m.method + " " + m.argument); });
  EXPECT_TRUE(bridge().Send({"LoginManager", "getToken", "c-1"}));
  // The list is compared right after Send returns, so the handler has to run within that call and
  // not on a later frame.
  EXPECT_EQ(got, (std::vector<std::string>{"LoginManager.getToken c-1"}));
}

}  // namespace
