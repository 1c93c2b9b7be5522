#pragma once
// For tests about the board and the battle alone: a won level goes straight on to the next one.
// In the game the level-clear packet's dialogs send "LOAD_NEXT_LEVEL" once the packet is taken or
// declined; this link stands in for that whole reward flow, answering "MSG_ON_GAME_WIN" (the win
// banner has finished) with "LOAD_NEXT_LEVEL". Put it on the game scene's root so that it lives
// exactly as long as the board and battle.

#include "engine/core/Component.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

namespace testsupport {

class WinLoadsNextLevel : public engine::Component, public candrel::MsgAutoCancel {
  ENGINE_COMPONENT(WinLoadsNextLevel)

 protected:
  void Awake() override {
    candrel::MsgDispatcher::RegisterMsg(this, candrel::MsgNameDefine::MSG_ON_GAME_WIN,
                                        &WinLoadsNextLevel::OnWin);
  }

 private:
  void OnWin(const candrel::ParamList&) {
    candrel::MsgDispatcher::SendMsg(this, candrel::MsgNameDefine::LOAD_NEXT_LEVEL);
  }
};

}  // namespace testsupport
