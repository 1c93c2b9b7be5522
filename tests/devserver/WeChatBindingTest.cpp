// The WeChat binding end to end over 127.0.0.1: the desktop bridge asks the local server's WeChat
// stand-in for a code, LoginManager exchanges it for a token over libcurl and binds it through the
// real client; the server accepts only tokens its stand-in issued, and a code works once, for its
// own application only.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/GameServer.h"
#include "devserver/WeChatOAuth.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/LoginManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/standins/FakeDevice.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "platform/desktop/DesktopBridge.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "services/SdkManager.h"
#include "support/CurlEngine.h"
#include "support/ProcessReset.h"

namespace {

using candrel::devserver::WeChatOAuth;

// The same pair goes to the server in ServerSettings() and to the client in the constructor. The
// two have to match, or neither side can read what the other encrypts.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
constexpr const char* kApp = "wx0123456789abcdef";
constexpr const char* kSecret = "the-secret-of-wx0123";
// Registered at the server, but not the application the bridge is built with. Its codes are
// therefore genuine and still not valid for this client.
constexpr const char* kOtherApp = "wxfedcba9876543210";
constexpr std::int64_t kNoon = 1735056000;

// The set-up has a fixed order. The server starts first because both the engine's bridge and the
// client's settings need its address; Config must hold the settings before ApplyServer configures
// the client. Members are destroyed in reverse order, so the listener goes first, then the engine
// with its client, then the server, and `reset_` last.
class WeChatBinding : public ::testing::Test {
 protected:
  WeChatBinding() : server_(std::make_unique<candrel::devserver::GameServer>(ServerSettings())) {
    std::string error;
    EXPECT_TRUE(server_->Start(error)) << error;
    // The clock is set by hand, so a test can let a code expire without waiting.
    server_->SetTime(kNoon);
    net_ = std::make_unique<testsupport::CurlEngine>(EngineSettings());
    candrel::GameSettings settings;
    settings.release = settings.test = {server_->BaseUrl(), 72, kKeys.key};
    settings.iv = kKeys.iv;
    settings.support_email = "help@game.example";
    settings.user_agreement = settings.privacy_policy = "https://game.example/legal";
    settings.server_url = server_->BaseUrl();
    EXPECT_EQ(candrel::Config::Instance().SetSettings(settings), "");
    auto* client = net_->engine().CreateNode("Server")->AddComponent<candrel::CommHttpClient>();
    EXPECT_EQ(candrel::Config::Instance().ApplyServer(*client), "");
    candrel::MsgDispatcher::RegisterMsg(&listener_, candrel::MsgNameDefine::MSG_WX_LOGIN,
                                        [this](const candrel::ParamList&) { ++wxLogins_; });
    candrel::LoginManager::Instance().Listen();
  }

  candrel::devserver::GameServerSettings ServerSettings() {
    candrel::devserver::GameServerSettings s;
    s.keys.iv = kKeys.iv;
    s.keys.appKeys = {{72, kKeys.key}};
    s.keys.wechatApps = {{kApp, kSecret}, {kOtherApp, "another-secret"}};
    s.log = [](engine::LogLevel, std::string_view) {};
    s.configFolder = CANDREL_SOURCE_DIR "/data/server";
    return s;
  }
  // The engine takes ownership of the device. `device_` is a plain pointer kept for changing the
  // device id later, and it is valid only as long as `net_` lives.
  engine::EngineSettings EngineSettings() {
    engine::EngineSettings s;
    auto device = std::make_unique<engine::FakeDevice>();
    device_ = device.get();
    device_->deviceId = "desktop-a";
    s.device = std::move(device);
    s.nativeBridge = std::make_unique<platform::DesktopBridge>(
        platform::DesktopBridgeSettings{"desktop", kApp, kSecret, "desktop-a", server_->BaseUrl(), {}, {}});
    return s;
  }

  // Logs the current device in as a visitor.
  void LogIn(const std::string& deviceId) {
    device_->deviceId = deviceId;
    bool done = false;
    candrel::CommHttpManager::Instance().login([&](bool ok, const std::string& message, auto) {
      EXPECT_TRUE(ok) << message;
      done = true;
    });
    ASSERT_TRUE(net_->RunUntil([&] { return done; }));
  }
  // Hands `code` to the game as the native side would and waits for the binding's outcome.
  void Deliver(const std::string& code) {
    const int before = wxLogins_;
    candrel::LoginManager::Instance().getToken(code);
    ASSERT_TRUE(net_->RunUntil([&] { return wxLogins_ > before; }));
  }
  std::string Code(const char* app, const std::string& account) {
    engine::JsonValue answer;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(server_->wechat().Authorize(app, account, server_->Now()), answer, error));
    return answer.Find("code") != nullptr ? answer.Find("code")->Text() : std::string();
  }
  const std::string& Openid() { return candrel::DataManager::Instance().UserInfo().openid; }

  struct Listener : engine::Object, candrel::MsgAutoCancel {};
  testsupport::ProcessReset reset_;
  std::unique_ptr<candrel::devserver::GameServer> server_;
  engine::FakeDevice* device_ = nullptr;
  std::unique_ptr<testsupport::CurlEngine> net_;
  Listener listener_;
  int wxLogins_ = 0;
};

TEST_F(WeChatBinding, TheDesktopLoginBindsTheAccountsOpenid) {
  LogIn("desktop-a");
  // Takes the whole path through the bridge, which was set up with the account "desktop-a"; the
  // expected openid is derived from that name and the application id.
  candrel::SdkManager::Instance().Login();
  ASSERT_TRUE(net_->RunUntil([&] { return wxLogins_ == 1; }));
  EXPECT_EQ(Openid(), WeChatOAuth::OpenIdOf(kApp, "desktop-a"));
  LogIn("desktop-a");  // the server's user record carries it
  EXPECT_EQ(Openid(), WeChatOAuth::OpenIdOf(kApp, "desktop-a"));
}

TEST_F(WeChatBinding, AReusedOrForeignCodeIsRefused) {
  const std::string code = Code(kApp, "player-b");
  LogIn("desktop-b");
  EXPECT_EQ(Openid(), "");
  Deliver(code);
  EXPECT_EQ(Openid(), WeChatOAuth::OpenIdOf(kApp, "player-b"));

  // A new user has no openid, so a code wrongly accepted in the steps below would be visible at
  // once.
  LogIn("desktop-c");
  EXPECT_EQ(Openid(), "");
  Deliver(code);  // used already
  EXPECT_EQ(Openid(), "");
  Deliver(Code(kOtherApp, "player-c"));  // another application's code
  EXPECT_EQ(Openid(), "");
  server_->SetTime(kNoon + 1000);
  const std::string late = Code(kApp, "player-c");
  // Exactly kCodeSeconds after its issue the code is already refused, so it is valid only while
  // its age is below that number.
  server_->SetTime(kNoon + 1000 + WeChatOAuth::kCodeSeconds);
  Deliver(late);  // expired
  EXPECT_EQ(Openid(), "");
  server_->SetTime(kNoon + 2000);
  // The same user binds with a fresh code, which shows that the refusals above came from the codes
  // and not from the state the failed attempts left behind.
  Deliver(Code(kApp, "player-c"));
  EXPECT_EQ(Openid(), WeChatOAuth::OpenIdOf(kApp, "player-c"));
}

}  // namespace
