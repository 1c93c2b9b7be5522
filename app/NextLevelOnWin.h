#pragma once
// Until the main screen exists, a won level goes straight on to the next one: the app answers
// "MSG_ON_GAME_WIN" (the win banner has finished) with "LOAD_NEXT_LEVEL" (the battle loads the
// next enemy). This is the only place that links the two; the main screen's level reward takes it
// over.

#include "engine/Object.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"

namespace candrel {

class NextLevelOnWin : public engine::Object, public MsgAutoCancel {
 public:
  NextLevelOnWin() {
    MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_WIN, &NextLevelOnWin::OnWin);
  }

  int levelsWon() const { return levelsWon_; }

 private:
  void OnWin(const ParamList&) {
    ++levelsWon_;
    MsgDispatcher::SendMsg(this, MsgNameDefine::LOAD_NEXT_LEVEL);
  }

  int levelsWon_ = 0;
};

}  // namespace candrel
