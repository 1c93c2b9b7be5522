/*
 * Default panel behaviour; arguments are stored before Init, so set-up hooks can read panelArgs.
 */
#include "framework/views/PanelBase.h"

namespace candrel {

void PanelBase::OnInit(const ViewArgs& args) {
  panelArgs = args;
  Init();
}

void PanelBase::OnHiding() {
  node()->SetActive(false);
}

void PanelBase::OnInitSkin() {
  ViewBase::OnInitSkin();
  StretchSkinToCanvas();
}

}  // namespace candrel
