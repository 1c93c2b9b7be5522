// A payout end to end over 127.0.0.1: the local game server with its shipped ladder, the client's
// real HTTP stack, the desktop bridge's WeChat login through the server's OAuth stand-in, and the
// withdrawal dialog over its shipped skin. The player earns a balance from a server reward, binds
// WeChat from the dialog, withdraws the offered tier, and after that tier's cap is offered the next.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegisterGame.h"
#include "devserver/GameServer.h"
#include "devserver/WeChatOAuth.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/LoginManager.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "game/main/HomeRules.h"
#include "game/sidegames/SideGameCounts.h"
#include "game/sidegames/withdraw/DialogWithDraw.h"
#include "platform/desktop/DesktopBridge.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CurlEngine.h"
#include "support/DataOverlay.h"
#include "support/ProcessReset.h"

namespace {

using engine::Decimal;

// Server and client are both built from this one pair: ServerSettings files the key under 72, and
// GameSettings hands the client the same key with 72. If the two sides differed, neither could
// read what the other encrypts.
const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
constexpr const char* kApp = "wx0123456789abcdef";
constexpr const char* kSecret = "the-secret-of-wx0123";
// The server's clock is set to this fixed value, so the cap of one payout a day does not depend on
// when the suite runs.
constexpr std::int64_t kNoon = 1'779'940'800;

class WithDrawEndToEnd : public ::testing::Test {
 protected:
  // The server must be started before the client is built, because EngineSettings and GameSettings
  // both take its BaseUrl. ServerSettings can run in the initializer list because it reads only
  // constants.
  WithDrawEndToEnd() : server_(std::make_unique<candrel::devserver::GameServer>(ServerSettings())) {
    std::string error;
    EXPECT_TRUE(server_->Start(error)) << error;
    server_->SetTime(kNoon);
    // The rewards are read, changed in one field and written back, so the others keep their
    // values. 0.80 is exactly the first two tiers, 0.30 + 0.50, which lets the test end at a
    // balance of zero.
    candrel::devserver::ServerRewards rewards = server_->Rewards();
    rewards.redPacket = Decimal::FromScaled(80, 2);  // one server reward: 0.80 yuan
    EXPECT_TRUE(server_->SetRewards(rewards, error)) << error;
    net_ = std::make_unique<testsupport::CurlEngine>(EngineSettings());
    candrel::RegisterGame(net_->engine().components());
    candrel::GameSettings settings;
    // Both environments point at the local server, so whichever one the client picks reaches it.
    settings.release = settings.test = {server_->BaseUrl(), 72, kKeys.key};
    settings.iv = kKeys.iv;
    settings.support_email = "help@game.example";
    settings.user_agreement = settings.privacy_policy = "https://game.example/legal";
    settings.server_url = server_->BaseUrl();
    EXPECT_EQ(candrel::Config::Instance().SetSettings(settings), "");
    auto* client = net_->engine().CreateNode("Server")->AddComponent<candrel::CommHttpClient>();
    EXPECT_EQ(candrel::Config::Instance().ApplyServer(*client), "");
    candrel::LoginManager::Instance().Listen();
    engine::Node* canvas = net_->engine().CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetSize({1080, 1920});
    candrel::GameMgr::Instance().SetGuideStep(13);
    candrel::GameMgr::Instance().IsGuide = false;
  }

  candrel::devserver::GameServerSettings ServerSettings() {
    candrel::devserver::GameServerSettings s;
    s.keys.iv = kKeys.iv;
    s.keys.appKeys = {{72, kKeys.key}};
    s.keys.wechatApps = {{kApp, kSecret}};
    s.log = [](engine::LogLevel, std::string_view) {};
    s.configFolder = CANDREL_SOURCE_DIR "/data/server";
    return s;
  }
  engine::EngineSettings EngineSettings() {
    engine::EngineSettings s;
    s.dataRoot = testsupport::ShippedData();
    auto device = std::make_unique<engine::FakeDevice>();
    // The bridge below gets the same device id, and the test passes it to OpenIdOf, which is how
    // the expected openid can be computed.
    device->deviceId = "desktop-w";
    s.device = std::move(device);
    s.nativeBridge = std::make_unique<platform::DesktopBridge>(
        platform::DesktopBridgeSettings{"desktop", kApp, kSecret, "desktop-w", server_->BaseUrl(), {}, {}});
    return s;
  }
  template <class Done>
  void RunUntil(Done done) {
    // A failure here returns from this helper only; the test body goes on to its next line.
    ASSERT_TRUE(net_->RunUntil(done)) << "the server did not answer";
  }
  /// Frames for `seconds` of engine time, the answers of the server arriving meanwhile.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      net_->http().Wait(5);
      net_->engine().Tick(1.0f / 60.0f);
    }
  }
  // Reads the server's own record rather than the client's copy. moneyCoupons counts
  // ten-thousandths, so 8000 gives 0.80. An unknown user gives -1, which can't be mistaken for the
  // zero balance expected at the end.
  Decimal ServerBalance() {
    auto user = server_->FindUser(72, candrel::DataManager::Instance().UserInfo().ID);
    return user ? Decimal::FromScaled(user->moneyCoupons, 4) : Decimal(-1);
  }

  // Members are destroyed in reverse order, so the client goes before the server it talks to, and
  // reset_ outlives both.
  testsupport::ProcessReset reset_;
  std::unique_ptr<candrel::devserver::GameServer> server_;
  std::unique_ptr<testsupport::CurlEngine> net_;
};

TEST_F(WithDrawEndToEnd, APlayerEarnsBindsAndWithdrawsTierByTierToTheCent) {
  candrel::CommHttpManager& calls = candrel::CommHttpManager::Instance();
  bool done = false;
  calls.login([&](bool ok, const std::string& message, auto) {
    EXPECT_TRUE(ok) << message;
    done = true;
  });
  RunUntil([&] { return done; });
  done = false;
  calls.getConfig<candrel::CommConfigWithDraw>(
      candrel::Config::NEW_WITHDRAW, [&](candrel::CommConfigWithDraw c) {
        candrel::DataManager::Instance().SetCommWDConfig(std::move(c));
        done = true;
      });
  RunUntil([&] { return done; });
  done = false;
  calls.GetServerReward(
      "2", 1,
      [&](std::optional<candrel::ServerRewardInfo> info) {
        // A failed ASSERT leaves only this callback, so done stays false and the RunUntil below
        // fails as well.
        ASSERT_TRUE(info);
        candrel::DataManager::Instance().SetCurMoney(info->user_info.money);
        done = true;
      },
      Decimal());
  RunUntil([&] { return done; });
  ASSERT_EQ(ServerBalance(), Decimal::FromScaled(80, 2));

  auto* dialog = static_cast<candrel::DialogWithDraw*>(
      candrel::DialogMgr::Instance().ShowDialog(candrel::DialogName::DialogWithDraw));
  ASSERT_NE(dialog, nullptr);
  Run(0.5);
  ASSERT_EQ(dialog->CurrentTierIndex(), 0);
  engine::Node* button = dialog->Btn_WithDraw;
  // Unbound: the tap starts the WeChat login, and the binding reaches the dialog.
  dialog->OnClick(button);
  RunUntil([] { return !candrel::DataManager::Instance().UserInfo().openid.empty(); });
  EXPECT_EQ(candrel::DataManager::Instance().UserInfo().openid,
            candrel::devserver::WeChatOAuth::OpenIdOf(kApp, "desktop-w"));
  EXPECT_EQ(ServerBalance(), Decimal::FromScaled(80, 2)) << "nothing is paid out before the binding";
  Run(0.5);

  // Later counts are compared with this starting value, so the test does not depend on the counter
  // beginning at zero.
  const int before = candrel::SideGameCounts::Instance().payouts;
  dialog->OnClick(button);
  // Waits for both the counted payout and the cleared flag, so the checks below see a finished
  // withdrawal and not one halfway through.
  RunUntil(
      [&] { return candrel::SideGameCounts::Instance().payouts == before + 1 && !dialog->isWithdrawing; });
  // The first tier takes 0.30 from 0.80. Server and client must agree on the 0.50 that is left.
  EXPECT_EQ(ServerBalance(), Decimal::FromScaled(50, 2));
  EXPECT_EQ(candrel::DataManager::Instance().CurMoney(), Decimal::FromScaled(50, 2));
  EXPECT_EQ(dialog->Text_CurMoney->text, "≈0.50元");
  // The shipped ladder writes 0.30 and its cap is one a day: the next tier, 0.50, is offered.
  EXPECT_EQ(candrel::DataManager::Instance().WithDrawCounts().at("0.3"), 1);
  EXPECT_EQ(dialog->CurrentTierIndex(), 1);

  Run(0.5);
  dialog->OnClick(button);
  RunUntil(
      [&] { return candrel::SideGameCounts::Instance().payouts == before + 2 && !dialog->isWithdrawing; });
  EXPECT_EQ(ServerBalance(), Decimal());
  EXPECT_EQ(candrel::DataManager::Instance().WithdrawRecord(), 2);
  // The balance is zero by now, yet the third tier is offered: the offer moves on with the payouts
  // made, not with what the player can afford.
  EXPECT_EQ(dialog->CurrentTierIndex(), 2);
}

}  // namespace
