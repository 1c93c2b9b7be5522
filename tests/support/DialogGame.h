#pragma once
// What every dialog test world does first: the game's types registered, the fake device's clock
// following engine time, the shipped deployment settings, the server client pointed at an in-process
// CallServer with its keys, a root canvas at phone size, the server's logged-in player as the user
// record, and the tutorial done. And a recorder of the messages a test listens for.

#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "game/GameMgr.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/CallServer.h"
#include "support/Standins.h"
#include "support/World.h"

namespace testsupport {

/// A dialog test's engine settings: the shipped data folder, the standins, app version 1.0.0, and a
/// scripted advert service, handed out in `sdk`.
inline engine::EngineSettings DialogEngineSettings(Standins& standins, engine::ScriptedAdSdk*& sdk) {
  engine::EngineSettings s;
  s.dataRoot = ShippedData();
  standins.Install(s);
  standins.device->appVersion = "1.0.0";
  auto scripted = std::make_unique<engine::ScriptedAdSdk>();
  sdk = scripted.get();
  s.adSdk = std::move(scripted);
  return s;
}

inline void SetUpDialogGame(engine::Engine& engine, Standins& standins, const CallServer& server) {
  candrel::RegisterGame(engine.components());
  standins.device->FollowEngineTime(engine.time());
  UseShippedSettings();
  EXPECT_EQ(candrel::AesCbcUtil::SetKeys(CallServer::kKeys), "");
  engine.CreateNode("CommHttpClient")
      ->AddComponent<candrel::CommHttpClient>()
      ->SetConfig({CallServer::kBaseUrl, CallServer::kAppId, "com.candrel.test"});
  engine::Node* canvas = engine.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>()->SetSize({1080, 1920});
  candrel::CommLoginResponse user;
  user.ID = static_cast<int>(server.userId);
  user.device_id = "fake-device-0001";
  candrel::DataManager::Instance().SetUserInfo(user);
  candrel::GameMgr::Instance().SetGuideStep(13);
  candrel::GameMgr::Instance().IsGuide = false;
}

class MessageRecorderNode : public engine::Component, public candrel::IMsgReceiver {
  ENGINE_COMPONENT(MessageRecorderNode)
};

/// Each message of `names` the game sends from now on, with its arguments, into `sent` by name.
using SentMessages = std::map<std::string, std::vector<std::vector<std::any>>>;
inline void RecordMessages(engine::Engine& engine, std::initializer_list<const char*> names,
                           SentMessages& sent) {
  const candrel::MsgReceiverRef me(engine.CreateNode("Listener")->AddComponent<MessageRecorderNode>());
  for (const char* name : names) {
    candrel::MsgDispatcher::RegisterMsg(me, name, [&sent, name](const candrel::ParamList& p) {
      sent[name].push_back(std::vector<std::any>(p.begin(), p.end()));
    });
  }
}

}  // namespace testsupport
