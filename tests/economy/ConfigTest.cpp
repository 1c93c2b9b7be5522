// Config's gates in front of every reward (refused players, the daily video cap), the per-server
// values picked by the saved switch ServerRelease, and the transport following the server in use.
// The settings are the tests' own, so an edit of data/settings.json changes nothing here.

#include "economy/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/RecordingAnalytics.h"
#include "framework/resources/ProfileManager.h"
#include "framework/singletons/ProcessState.h"
#include "framework/views/LogicTips.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"
#include "support/TempDir.h"

namespace {

using candrel::Config;
using candrel::GameSettings;
using candrel::LogicTips;

GameSettings TestSettings() {
  GameSettings s;
  s.release = {"https://release.candrel.example", 72, "00112233445566ff"};
  s.test = {"https://test.candrel.example:8443", 66, "ffeeddccbbaa9988"};
  s.iv = "1234567890123456";
  s.package_id = "com.candrel.test";
  s.support_email = "help@candrel.example";
  s.user_agreement = "https://candrel.example/agreement";
  s.privacy_policy = "https://candrel.example/privacy";
  return s;
}

engine::EngineSettings EngineWithPrefs(const std::filesystem::path& userData) {
  engine::EngineSettings s;
  s.userDataDir = userData;
  auto device = std::make_unique<engine::FakeDevice>();
  device->appVersion = "2.3.4";
  device->packageId = "com.candrel.platform";
  s.device = std::move(device);
  return s;
}

class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() : engine(EngineWithPrefs(userData.path())) {}
  void SetUp() override { ASSERT_EQ(config().SetSettings(TestSettings()), ""); }

  Config& config() { return Config::Instance(); }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : static_cast<engine::RecordingAnalytics&>(engine.analytics()).events.entries())
      names.push_back(e.name);
    return names;
  }
  void SetRvCount(int count, int limit) {
    candrel::UserNetData::Instance().userCache0().curRvCount = count;
    candrel::CommConfigBean bean;
    bean.rv_amount_limit = limit;
    candrel::DataManager::Instance().SetCommConfig(bean);
  }

  testsupport::LogCapture logs;
  testsupport::ProcessReset reset;
  testsupport::TempDir userData;
  engine::Engine engine;
};

TEST_F(ConfigTest, ARefusedPlayerGetsTheTipWithTheSupportAddressEveryTime) {
  EXPECT_TRUE(config().IsGiveRed());
  EXPECT_TRUE(LogicTips::Shown().empty());

  config().isGiveRed = false;
  EXPECT_FALSE(config().IsGiveRed());
  EXPECT_FALSE(config().IsGiveRed());
  ASSERT_EQ(LogicTips::Shown().size(), 2u);
  EXPECT_EQ(LogicTips::Shown()[0].content,
            "<size=35>检测到您是不合法用户，有问题请联系邮箱\r\nhelp@candrel.example</size>");
}

TEST_F(ConfigTest, TheVideoCapToastsFromTheLimitOnAndReportsOnlyTheExactHit) {
  struct Case {
    int count, limit;
    bool reached, event;
  };
  const Case cases[] = {
      {0, 10, false, false},
      {9, 10, false, false},
      {10, 10, true, true},
      {11, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.limit));
    const std::size_t tipsBefore = LogicTips::Shown().size();
    const std::size_t eventsBefore = Events().size();
    SetRvCount(c.count, c.limit);
    EXPECT_EQ(config().IsMaxRv(), c.reached);
    EXPECT_EQ(config().isMaxRV, c.reached);
    EXPECT_EQ(LogicTips::Shown().size(), tipsBefore + (c.reached ? 1 : 0));
    if (c.reached) {
      EXPECT_EQ(LogicTips::Shown().back().content, Config::DOG_USER_RVMAX);
    }
    const std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), eventsBefore + (c.event ? 1 : 0));
    if (c.event) {
      EXPECT_EQ(events.back(), "rv_limit");
    }
  }
  // Back under the cap (a new day's record): the flag clears.
  SetRvCount(0, 10);
  EXPECT_FALSE(config().IsMaxRv());
  EXPECT_FALSE(config().isMaxRV);
}

TEST_F(ConfigTest, TheServerSwitchPicksIdKeyAndAddressAtEachRead) {
  candrel::ProfileManager& profile = *candrel::ProfileManager::Instance();
  EXPECT_EQ(config().appId(), 72);  // the switch defaults to the production server
  EXPECT_EQ(config().appKey(), "00112233445566ff");
  EXPECT_EQ(config().BaseUrl(), "https://release.candrel.example");

  profile.SetServerRelease(false);
  EXPECT_EQ(config().appId(), 66);
  EXPECT_EQ(config().appKey(), "ffeeddccbbaa9988");
  EXPECT_EQ(config().BaseUrl(), "https://test.candrel.example:8443");
  EXPECT_EQ(config().debug_appID(), 66);
  EXPECT_EQ(config().release_appID(), 72);

  // An override (the command line's --server) is the address of whichever server is in use.
  GameSettings withServer = TestSettings();
  withServer.server_url = "http://127.0.0.1:5000";
  ASSERT_EQ(config().SetSettings(withServer), "");
  EXPECT_EQ(config().BaseUrl(), "http://127.0.0.1:5000");
  EXPECT_EQ(config().appId(), 66);
  profile.SetServerRelease(true);
  EXPECT_EQ(config().BaseUrl(), "http://127.0.0.1:5000");
  EXPECT_EQ(config().appKey(), "00112233445566ff");
}

TEST_F(ConfigTest, ApplyServerPointsTheTransportAtTheServerInUse) {
  auto* client = engine.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();
  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "release" : "test");
    candrel::ProfileManager::Instance()->SetServerRelease(release);
    ASSERT_EQ(config().ApplyServer(*client), "");
    const GameSettings s = TestSettings();
    const candrel::ServerSettings& server = release ? s.release : s.test;
    EXPECT_EQ(client->config().baseUrl, server.url);
    EXPECT_EQ(client->config().appId, server.app_id);
    EXPECT_EQ(client->config().packageId, "com.candrel.test");
    const candrel::CipherKeys held = candrel::AesCbcUtil::HeldKeys();
    EXPECT_EQ(held.key, server.key);
    EXPECT_EQ(held.iv, "1234567890123456");
  }
}

TEST_F(ConfigTest, WithoutSettingsNothingIsAppliedAndBadOnesAreRefused) {
  candrel::ProcessState::ResetAll();  // a fresh Config with nothing held
  auto* client = engine.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();
  EXPECT_NE(config().ApplyServer(*client), "");
  EXPECT_FALSE(candrel::AesCbcUtil::HasKeys());
  EXPECT_EQ(client->config().baseUrl, "");

  GameSettings bad = TestSettings();
  bad.release.key = "short";
  EXPECT_EQ(config().SetSettings(bad), "release.key: expected 16 lowercase hexadecimal characters");
  EXPECT_EQ(config().release_key(), "");
}

TEST_F(ConfigTest, PlatformValuesAndThePackageIdFallback) {
  EXPECT_EQ(config().AppVersion(), "2.3.4");
  EXPECT_EQ(config().APPLICATION_ID(), "com.candrel.test");
  GameSettings noPackage = TestSettings();
  noPackage.package_id.clear();
  ASSERT_EQ(config().SetSettings(noPackage), "");
  EXPECT_EQ(config().APPLICATION_ID(), "com.candrel.platform");
  EXPECT_EQ(config().Email(), "help@candrel.example");
  EXPECT_EQ(config().USER_AGREEMENT(), "https://candrel.example/agreement");
  EXPECT_EQ(config().USER_PRIVACY_POLICY(), "https://candrel.example/privacy");
}

TEST_F(ConfigTest, VibrationIsStoredInvertedUnderKeyShock) {
  candrel::ProfileManager& profile = *candrel::ProfileManager::Instance();
  EXPECT_TRUE(config().isShock());  // on when never set
  config().SetisShock(false);
  EXPECT_EQ(profile.GetInt("key_shock", -1), 1);
  EXPECT_FALSE(config().isShock());
  config().SetisShock(true);
  EXPECT_EQ(profile.GetInt("key_shock", -1), 0);
  EXPECT_TRUE(config().isShock());
  profile.SaveInt("key_shock", 1);
  EXPECT_FALSE(config().isShock());
}

TEST_F(ConfigTest, KeysAndTheIvNeverReachTheSavedPreferences) {
  auto* client = engine.CreateNode("CommHttpClient")->AddComponent<candrel::CommHttpClient>();
  candrel::ProfileManager& profile = *candrel::ProfileManager::Instance();
  for (bool release : {false, true}) {
    profile.SetServerRelease(release);
    ASSERT_EQ(config().ApplyServer(*client), "");
    (void)config().appKey();
  }
  config().SetisShock(false);
  engine.Tick(0.1f);  // preferences are written at the end of the frame
  ASSERT_TRUE(engine.prefs().Save());
  std::ifstream in(engine.prefs().file(), std::ios::binary);
  ASSERT_TRUE(in) << engine.prefs().file();
  std::ostringstream text;
  text << in.rdbuf();
  const std::string saved = text.str();
  EXPECT_NE(saved.find("key_shock"), std::string::npos);  // the file is the one written
  for (const char* secret : {"00112233445566ff", "ffeeddccbbaa9988", "1234567890123456"})
    EXPECT_EQ(saved.find(secret), std::string::npos) << "a key or the IV was saved";
  for (const auto& entry : logs.entries())
    for (const char* secret : {"00112233445566ff", "ffeeddccbbaa9988", "1234567890123456"})
      EXPECT_EQ(entry.text.find(secret), std::string::npos) << "logged: " << entry.text;
}

}  // namespace
