#pragma once
// A side game's dialog over its shipped skin, with the scripted advert service and the local game
// server's call handling in-process behind the fake HTTP client (real cipher, real storage), so that
// every amount a test sees is one the server credited. The server clock is a time manager answered
// with a chosen time (23:59 in China at the start); time advances in fixed steps. The messages the
// main screen listens to ("MSG_ADD_MONEY", "MSG_REFRESH_HOME_NUM") are recorded.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/RegisterGame.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/TimeManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/GameMgr.h"
#include "game/ads/AdManager.h"
#include "game/dialogs/DialogGetPrize.h"
#include "server/records/CommConfigBean.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CallServer.h"
#include "support/DialogGame.h"
#include "support/ProcessReset.h"
#include "support/Shown.h"
#include "support/SourceFile.h"
#include "support/Standins.h"
#include "support/World.h"

namespace testsupport {

// 2026-05-28 23:59:00 in China (UTC+8), as Unix seconds.
inline constexpr std::int64_t kLateEvening = 1'779'983'940;

/// The shipped skins over a root canvas, a logged-in player known to the local server, the advert
/// manager on the scripted service (every video watched to its reward), scripted
/// random draws, and a server clock at 23:59 that the test moves on.
class SideGameWorld {
 public:
  SideGameWorld() : engine_(Settings()), server_(*standins_.http, kLateEvening) {
    SetUpDialogGame(engine_, standins_, server_);
    auto scripted = std::make_unique<engine::ScriptedRandom>(5);
    random = scripted.get();
    engine_.SetRandom(std::move(scripted));
    std::string error;
    EXPECT_TRUE(candrel::DataManager::Instance().LoadCommConfig(FixtureCommonConfig(), error)) << error;
    SetSections(0, 5, {{100, 500}, {501, 2000}, {2001, 10000}});
    auto* ads = engine_.CreateNode("Ads")->AddComponent<candrel::AdManager>();
    ads->Init("test-channel");
    auto* time = engine_.CreateNode("TimeManager")->AddComponent<candrel::TimeManager>();
    time->SetServerDateFetch([this](candrel::TimeManager::ServerDateAnswer answer) {
      answer(candrel::DateTime::FromUnixMillis(server_.now * 1000, 8 * 3600));
    });
    RecordMessages(
        engine_, {candrel::MsgNameDefine::MSG_ADD_MONEY, candrel::MsgNameDefine::MSG_REFRESH_HOME_NUM}, sent);
    Run(0.5);
  }

  /// Every advert ratio of both sections at `percent`, the egg's daily plays and pools.
  void SetSections(int percent, int plays, std::vector<std::pair<int, int>> pools) {
    candrel::DataManager& data = candrel::DataManager::Instance();
    candrel::CommConfigBean config = data.CommConfig();
    auto pig = std::make_shared<candrel::CommPiggy_Bank_Section>();
    pig->banner_ad_ratio = pig->inter_ad_ratio = percent;
    pig->piggy_ratio = 3;
    pig->piggy_max = 200000;
    config.Piggy_Bank_Section = pig;
    auto egg = std::make_shared<candrel::CommGolden_Egg_Section>();
    egg->banner_ad_ratio = egg->inter_ad_ratio = percent;
    egg->daily_limit_times = plays;
    for (const auto& [low, high] : pools) egg->awards_pool.push_back({"pool", {low, high}});
    config.Golden_Egg_Section = egg;
    data.SetCommConfig(std::move(config));
  }
  template <class T>
  T* Open(candrel::DialogName name) {
    auto* d = static_cast<T*>(candrel::DialogMgr::Instance().ShowDialog(name));
    Run(0.1);
    return d;
  }
  candrel::DialogGetPrize* Prize() const {
    auto* p = static_cast<candrel::DialogGetPrize*>(
        candrel::DialogMgr::Instance().Get(candrel::DialogName::DialogGetPrize));
    return p != nullptr && p->node()->activeInHierarchy() ? p : nullptr;
  }
  static engine::Node* Find(candrel::DialogBase* dialog, const std::string& name) {
    for (engine::Node* n : dialog->transList)
      if (n->name() == name) return n;
    return nullptr;
  }
  static std::string TextOf(candrel::DialogBase* dialog, const std::string& name) {
    engine::Node* n = Find(dialog, name);
    auto* text = n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "?";
  }
  /// A tap on a button (shown or not: the dialog decides), then `after` seconds.
  void Click(candrel::DialogBase* dialog, const std::string& name, double after = 0.5) {
    ASSERT_NE(dialog, nullptr);
    engine::Node* node = Find(dialog, name);
    ASSERT_NE(node, nullptr) << name;
    dialog->OnClick(node);
    Run(after);
  }
  void Run(double seconds) { engine_.RunFor(seconds, 0.05f); }
  /// Moves the server's clock and the client's on by `seconds`.
  void Pass(double seconds) {
    server_.now += static_cast<std::int64_t>(seconds);
    Run(seconds);
  }
  bool Toasted(std::string_view text) const { return testsupport::Toasted(text); }
  bool ToastedStartingWith(std::string_view text) const {
    for (const auto& tip : candrel::LogicTips::Shown())
      if (tip.content.rfind(text, 0) == 0) return true;
    return false;
  }

  engine::Engine& engine() { return engine_; }
  CallServer& server() { return server_; }
  engine::ScriptedRandom* random = nullptr;
  SentMessages sent;

 private:
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.dataRoot = ShippedData();
    standins_.Install(s);
    standins_.device->appVersion = "1.0.0";
    standins_.device->nowUnixMillis = kLateEvening * 1000;
    return s;
  }

  ProcessReset reset_;
  Standins standins_;
  engine::Engine engine_;
  CallServer server_;
};

}  // namespace testsupport
