/*
 * Runs the start of the game in two stages. Start reports the launch, opens the loading panel and
 * registers for GO_MAIN; when that message arrives, GoMain reports the player, prepares the guide,
 * announces the game's initialisation and opens the main panel. The user record must be stored in
 * DataManager by then, because Reg reads the account from it.
 */
#include "game/startup/Main.h"

#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/ports/Analytics.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/util/TimeUtils.h"
#include "framework/views/PanelMgr.h"
#include "game/GameMgr.h"
#include "game/dialogs/UpdateDownload.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {

void Main::Awake() {
  download_ = node()->GetComponent<UpdateDownload>();
  // A component already placed on the node is kept with its settings; one is added only when there
  // is none.
  if (download_ == nullptr) download_ = node()->AddComponent<UpdateDownload>();
}

void Main::Start() {
  Config::Instance().AppVersion();  // read from the device once and kept
  DotManager::Instance().autoTrack();
  PanelMgr::Instance().SwitchingPanel(PanelName::PanelLoading);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::GO_MAIN, &Main::GoMain);
}

// The user properties are set before the events that follow, and GoMain calls this ahead of its
// home events.
void Main::Reg() {
  DotManager& dots = DotManager::Instance();
  const CommLoginResponse& user = DataManager::Instance().UserInfo();
  const std::string deviceId = engine().device().DeviceId();
  engine::JsonValue first = engine::JsonValue::MakeObject();
  first.Set("device_id", engine::JsonValue::MakeString(deviceId));
  dots.TGATrack("First_Reg", engine::WriteJson(first), deviceId);
  engine::JsonValue once = engine::JsonValue::MakeObject();
  once.Set("user_channel", engine::JsonValue::MakeString(SdkManager::Instance().getChannel()));
  once.Set("account_id", engine::JsonValue::MakeInt(user.ID));
  once.Set("create_time",
           engine::JsonValue::MakeString(
               FrameWork::TimeUtils::ToDateTime(user.created_at, engine().device()).ToString()));
  once.Set("distinct_id", engine::JsonValue::MakeString(engine().analytics().DistinctId()));
  dots.UserSetOnce(once);
  if (DataManager::Instance().IsFirstLogin()) {
    dots.sendEvent("Reg", DottingType::None);
    // The registration event is pushed out at once rather than left waiting in the queue, where an
    // early exit could delay it.
    dots.Flush();
  }
  dots.sendEvent("start", DottingType::Tga);
}

void Main::GoMain(const ParamList&) {
  // The board is set up once per launch; a repeated hand-over would start it again under the player.
  if (wentMain_) {
    engine::LogWarning("Main: \"GO_MAIN\" came again and is ignored");
    return;
  }
  // The flag is set before any message is sent, so a GO_MAIN raised during the steps below is
  // ignored as well.
  wentMain_ = true;
  Reg();
  DotManager& dots = DotManager::Instance();
  if (DataManager::Instance().IsFirstLogin()) dots.sendEvent("home_show_first", DottingType::Tga);
  dots.sendEvent("home_show", DottingType::Tga);
  SdkManager::Instance().requestPermission();
  // The guide is initialised before MSG_GAME_INIT and the main panel, so code started by either
  // finds it ready.
  GameMgr::Instance().InitGuide();
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_GAME_INIT);
  PanelMgr::Instance().SwitchingPanel(PanelName::PanelMain);
}

}  // namespace candrel
