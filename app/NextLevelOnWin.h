#pragma once
// A won level goes straight on to the next one: the app answers "MSG_ON_GAME_WIN" (the win banner
// has finished) with "LOAD_NEXT_LEVEL" (the battle loads the next enemy). This is the only place
// that links the two. It sits on the battle scene's root, so it lives exactly as long as the battle.

#include "engine/core/Component.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

namespace candrel {

class NextLevelOnWin : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(NextLevelOnWin)

 protected:
  void Awake() override {
    MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_WIN, &NextLevelOnWin::OnWin);
  }

 private:
  void OnWin(const ParamList&) { MsgDispatcher::SendMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL); }
};

}  // namespace candrel
