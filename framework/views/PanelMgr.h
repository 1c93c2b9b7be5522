#pragma once
// Switches the full-screen panels. Each switch is recorded, so that the game can go back one panel;
// switching to None (the history's root) clears the history. Panels live in the Panel layer, one at
// a time; a hidden panel is destroyed unless it caches itself.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/singletons/Singleton.h"
#include "framework/views/PanelBase.h"
#include "framework/views/ViewTypes.h"

namespace candrel {

class PanelMgr : public FrameWork::Singleton<PanelMgr> {
 public:
  static constexpr PanelName mainPanelType = PanelName::None;

  struct SwitchRecorder {
    PanelName panelType;
    ViewArgs panelArgs;
  };

  /// The only way the game changes panel. Switching to the panel shown is warned about and ignored.
  void SwitchingPanel(PanelName panelType, ViewArgs args = {});
  /// Back one entry in the history (warned about and ignored without one).
  void SwitchingToPrevPanel();
  /// The two halves of a switch.
  void ShowPanel(PanelName panelType, const ViewArgs& args);
  void HideCurrentPanel();
  /// Drops the callback, the history and the panels.
  void Destroy();

  PanelBase* current() const { return current_.Get(); }
  const std::vector<SwitchRecorder>& switchRecoders() const { return history_; }
  /// Called with the new panel's name after every switch.
  std::function<void(PanelName)> OnSwitchingPanelHandler;

 private:
  friend class FrameWork::Singleton<PanelMgr>;
  PanelMgr() = default;
  PanelBase* Create(PanelName panelType, const ViewArgs& args);

  std::map<PanelName, engine::Handle<PanelBase>> panels_;
  engine::Handle<PanelBase> current_;
  std::vector<SwitchRecorder> history_;
};

}  // namespace candrel
