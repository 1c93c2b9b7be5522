/*
 * Turns a polled reading of the network into one action per change: isOpen remembers which state
 * was last acted on, so repeated checks with the same answer do nothing.
 */
#include "game/startup/NetWorkeTemp.h"

#include "engine/core/Engine.h"
#include "engine/ports/Device.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"

namespace candrel {

void NetWorkeTemp::Init() {
  if (isInit) return;
  engine::Engine* e = engine::Engine::Current();
  // Leaving before isInit is set lets a call made without an engine be repeated later.
  if (e == nullptr) return;
  isInit = true;
  Check();
  e->scheduler().Every(
      &mLife, kCheckSeconds, [this] { Check(); }, engine::Clock::Realtime);
}

void NetWorkeTemp::Check() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  // Anything but NotReachable counts as a connection.
  const bool reachable = e->device().Reachability() != engine::NetworkReachability::NotReachable;
  if (!reachable && !isOpen) {
    isOpen = true;
    DialogMgr::Instance().ShowDialog(DialogName::DialogNoNetwork);
  } else if (reachable && isOpen) {
    isOpen = false;
    DialogMgr::Instance().DestroyDialog(DialogName::DialogNoNetwork);
    MsgDispatcher::SendMsg(nullptr, MsgNameDefine::MSG_NETWORK_RETRY);
  }
}

}  // namespace candrel
