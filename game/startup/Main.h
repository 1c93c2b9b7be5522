#pragma once
// The start-up scene's root behaviour. On start it keeps the version text, switches the analytics
// service's automatic tracking on and shows the loading panel; "GO_MAIN" (the loading bar full, or
// the consent given) reports the session's start, sets the tutorial flags, starts the board
// ("MSG_GAME_INIT") and switches to the main panel. "START_LOAD" (the update package's download) is
// served by the UpdateDownload component Main puts beside itself.

#include "engine/core/Component.h"
#include "framework/bus/MsgDispatcher.h"

namespace candrel {

class UpdateDownload;

class Main : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(Main)
 public:
  /// The update package's download.
  UpdateDownload* download() const { return download_; }
  /// Whether "GO_MAIN" has been served (once per launch).
  bool wentMain() const { return wentMain_; }

  void GoMain(const ParamList& args);
  /// The registration analytics of a session's start.
  void Reg();

 protected:
  void Awake() override;
  void Start() override;

 private:
  UpdateDownload* download_ = nullptr;
  bool wentMain_ = false;
};

}  // namespace candrel
