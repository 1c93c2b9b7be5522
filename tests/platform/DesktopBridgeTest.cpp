// The desktop's native side: resources from its settings, ids from the device id, vibration kept,
// the update package reported and never run, and the WeChat login's code from the stand-in handed to
// the game as a native message.

#include "platform/desktop/DesktopBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/standins/FakeHttpClient.h"
#include "support/Standins.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopBridge;
using platform::DesktopBridgeSettings;

// The values follow the order in which the settings struct declares its fields, so a field added
// or moved there must be matched here. The last two stay empty and are filled in by the tests that
// need them.
DesktopBridgeSettings Settings(std::string deviceId = "desktop-0123456789abcdef") {
  return {"desktop", "wx0123", "secret-1", std::move(deviceId), "http://127.0.0.1:8072", {}, {}};
}

TEST(DesktopBridge, ResourcesComeFromTheSettingsAndAnEmptyOneIsMissing) {
  DesktopBridge bridge(Settings());
  EXPECT_EQ(bridge.GetResValue("channel"), "desktop");
  EXPECT_EQ(bridge.GetResValue("wx_id"), "wx0123");
  EXPECT_EQ(bridge.GetResValue("wx_secret"), "secret-1");
  // A name that no setting stands behind gives no value, and so does a known name whose setting is
  // empty, as the emptied channel below shows.
  EXPECT_EQ(bridge.GetResValue("app_name"), std::nullopt);
  DesktopBridgeSettings bare = Settings();
  bare.channel.clear();
  EXPECT_EQ(DesktopBridge(bare).GetResValue("channel"), std::nullopt);
}

TEST(DesktopBridge, TheIdsAreStableForTheDeviceAndDifferBetweenDevices) {
  // Two bridges built from the same device id stand for two runs on one machine; the third stands
  // for another machine.
  DesktopBridge one(Settings("desktop-a")), again(Settings("desktop-a")), other(Settings("desktop-b"));
  ASSERT_TRUE(one.GetUdd().has_value());
  EXPECT_EQ(one.GetUdd(), again.GetUdd());
  EXPECT_EQ(one.GetAndroidId(), again.GetAndroidId());
  EXPECT_NE(one.GetUdd(), other.GetUdd());
  EXPECT_NE(one.GetAndroidId(), other.GetAndroidId());
  EXPECT_EQ(one.GetAndroidId().size(), 16u);
  EXPECT_EQ(one.GetUdd()->find("desktop-a"), std::string::npos);  // nothing of the device id shows
  // Without a device id there is nothing to derive from, and the two calls say so differently:
  // GetUdd gives no value, GetAndroidId an empty string.
  DesktopBridge none(Settings(""));
  EXPECT_EQ(none.GetUdd(), std::nullopt);
  EXPECT_EQ(none.GetAndroidId(), "");
}

TEST(DesktopBridge, WebAddressesAreHttpOrHttpsWithAHost) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://candrel.example/privacy.html", true},
      {"HTTP://candrel.example/a?b=c#d", true},
      {"http://127.0.0.1:8072/user-agreement", true},
      {"mailto:support@candrel.example?subject=x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-n https://candrel.example", false},
      {"https://", false},
      {"https:///path", false},
      {"https://candrel.example/a b", false},
      {"https://candrel.example/a\n--help", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsWebUrl(c.url), c.web) << c.url;
}

TEST(DesktopBridge, OnlyTheSettingsWebPagesOpenAndThroughXdgOpenWithoutAShell) {
  std::vector<std::vector<std::string>> launched;
  DesktopBridgeSettings settings = Settings();
  // The mail address is listed on purpose, to show that being listed is not enough without being a
  // web address.
  settings.openableUrls = {"https://candrel.example/user-agreement.html", "mailto:support@candrel.example"};
  // Replaces the real launcher, so the test records the argument list and no browser starts.
  settings.launch = [&launched](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  };
  DesktopBridge bridge(settings);
  EXPECT_TRUE(bridge.OpenUrl("https://candrel.example/user-agreement.html"));
  ASSERT_EQ(launched.size(), 1u);
  // The address is one argument of its own, so no shell ever splits or interprets it.
  EXPECT_EQ(launched[0],
            (std::vector<std::string>{"xdg-open", "https://candrel.example/user-agreement.html"}));
  // Not from the settings, or not a web page even when listed: logged, nothing started.
  EXPECT_FALSE(bridge.OpenUrl("https://elsewhere.example/"));
  EXPECT_FALSE(bridge.OpenUrl("mailto:support@candrel.example"));
  // The listed address with more text after it is a different address: the whole string has to
  // match.
  EXPECT_FALSE(bridge.OpenUrl("https://candrel.example/user-agreement.html; rm -rf ~"));
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_EQ(bridge.openedUrls(), (std::vector<std::string>{"https://candrel.example/user-agreement.html"}));

  // A launcher that reports failure makes OpenUrl fail too, even for a listed page.
  settings.launch = [](const std::vector<std::string>&) { return false; };
  EXPECT_FALSE(DesktopBridge(settings).OpenUrl("https://candrel.example/user-agreement.html"));
}

TEST(DesktopBridge, VibrationsAreKeptUpToTheirBound) {
  DesktopBridge bridge(Settings());
  // Three more than the bound are sent, numbered from 0. The oldest, 0, 1 and 2, are dropped,
  // which leaves 3 at the front.
  for (int i = 0; i < static_cast<int>(DesktopBridge::kKeptVibrations) + 3; ++i) bridge.Vibrate(i);
  ASSERT_EQ(bridge.vibrations().size(), DesktopBridge::kKeptVibrations);
  EXPECT_EQ(bridge.vibrations().front(), 3);
  EXPECT_TRUE(bridge.RequestPermission());
}

TEST(DesktopBridge, InstallApkReportsWhereThePackageIsAndRunsNothing) {
  testsupport::TempDir folder;
  const std::filesystem::path package = folder.path() / "Update.apk";
  const std::filesystem::path marker = folder.path() / "ran";
  // A package that would leave a mark if anything executed or opened it as a program.
  std::ofstream(package) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
  // The file is made executable, so a missing marker shows that it was not run rather than that it
  // could not be.
  std::filesystem::permissions(package, std::filesystem::perms::owner_all);
  DesktopBridge bridge(Settings());
  EXPECT_TRUE(bridge.InstallApk("com.candrel.game", package.string()));
  EXPECT_NE(bridge.lastInstallReport().find(package.string()), std::string::npos)
      << bridge.lastInstallReport();
  EXPECT_NE(bridge.lastInstallReport().find("com.candrel.game"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // A missing package makes the call fail, but the report still names the path that was looked
  // for.
  EXPECT_FALSE(bridge.InstallApk("com.candrel.game", (folder.path() / "missing.apk").string()));
  EXPECT_NE(bridge.lastInstallReport().find("missing.apk"), std::string::npos);
}

class DesktopLogin : public ::testing::Test {
 protected:
  engine::EngineSettings EngineSettings() {
    engine::EngineSettings s;
    standins_.Install(s);
    // The space in the device id shows that it is escaped in the login address, where it appears
    // as desk%201.
    auto made = std::make_unique<DesktopBridge>(Settings("desk 1"));
    // The raw pointer is taken before ownership moves into the settings. It is valid only while
    // the engine that receives them lives.
    bridge_ = made.get();
    s.nativeBridge = std::move(made);
    return s;
  }
  testsupport::Standins standins_;
  DesktopBridge* bridge_ = nullptr;
  engine::Engine engine_{EngineSettings()};
};

TEST_F(DesktopLogin, TheStandInsCodeReachesTheGameAsTheNativeSidesMessage) {
  struct Case {
    const char* name;
    std::optional<int> status;  // none: the stand-in cannot be reached
    std::string body;
    std::vector<std::string> messages;
  };
  // Only a 200 answer with a non-empty code produces a message. The 404 case carries a code as
  // well, to show that the status is checked too.
  const std::vector<Case> cases = {
      {"a code", 200, R"({"code":"c-42"})", {"LoginManager.getToken c-42"}},
      {"refused", 200, R"({"errcode":40013,"errmsg":"invalid appid"})", {}},
      {"an empty code", 200, R"({"code":""})", {}},
      {"not JSON", 200, "<html>", {}},
      {"HTTP 404", 404, R"({"code":"c-1"})", {}},
      {"unreachable", std::nullopt, "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Set anew for each case, because the handler refers to this round's `got`.
    bridge_->SetMessageHandler([&](const engine::NativeMessage& m) {
      got.push_back(m.receiver + "." + m.method + " " + m.argument);
    });
    const std::string url = "http://127.0.0.1:8072/connect/app/authorize?appid=wx0123&account=desk%201";
    if (c.status)
      standins_.http->Answer(url, *c.status, c.body);
    else
      standins_.http->FailTransport(url);
    bridge_->LoginWx();
    bridge_->LoginWx();  // a second tap while the first waits sends nothing
    EXPECT_TRUE(bridge_->loginPending()) << c.name;
    // The login is still pending before this and settled after it, so the answer is handled while
    // the engine runs and not inside LoginWx.
    engine_.RunFor(0.1);
    EXPECT_FALSE(bridge_->loginPending()) << c.name;
    EXPECT_EQ(got, c.messages) << c.name;
  }
  // Each case taps twice but sends once, so the six cases leave six requests.
  EXPECT_EQ(standins_.http->sent.entries().size(), cases.size());
  for (const auto& sent : standins_.http->sent.entries())
    EXPECT_EQ(sent.request.url.find("secret"), std::string::npos);  // the secret stays home
}

}  // namespace
