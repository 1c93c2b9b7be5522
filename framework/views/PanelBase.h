#pragma once
// A full-screen view; panels replace one another through PanelMgr. The subclass sets `type` in
// OnInitFront and its skin path in OnInitSkinFront.

#include <any>
#include <vector>

#include "framework/views/ViewBase.h"
#include "framework/views/ViewTypes.h"

namespace candrel {

using ViewArgs = std::vector<std::any>;

class PanelBase : public ViewBase {
 public:
  /// Keep the panel alive when it is hidden.
  bool cache = false;
  PanelName type = PanelName::None;
  ViewArgs panelArgs;

  virtual void OnResetArgs(const ViewArgs& args) { panelArgs = args; }
  /// Stores the arguments and runs Init.
  virtual void OnInit(const ViewArgs& args);
  virtual void OnShowing() {}
  virtual void OnShowed() {}
  /// Base: deactivates the panel's node.
  virtual void OnHiding();
  virtual void OnHided() {}

 protected:
  /// Panels cover the root canvas.
  void OnInitSkin() override;
};

}  // namespace candrel
