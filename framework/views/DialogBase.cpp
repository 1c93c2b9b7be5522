/*
 * Ties a dialog to the manager: its closing calls go to DialogMgr by type, and its look comes from
 * the defaults table.
 */
#include "framework/views/DialogBase.h"

#include "engine/core/Log.h"
#include "framework/views/DialogMgr.h"

namespace candrel {

void DialogBase::OnCustomShow(bool isOpen) {
  // A Custom dialog that does not animate itself finishes at once.
  if (isOpen) {
    OnShowed();
  } else {
    CloseImmediate();
  }
}

void DialogBase::OnInit(const ViewArgs& args) {
  dialogArgs = args;
  // Init runs after the arguments are stored, so it can read dialogArgs.
  Init();
  if (setSize) StretchSkinToCanvas();
}

void DialogBase::Close() {
  DialogMgr::Instance().HideDialog(type);
}

void DialogBase::Close(DialogName name) {
  DialogMgr::Instance().HideDialog(name);
}

void DialogBase::CloseImmediate() {
  DialogMgr::Instance().DestroyDialog(type);
}

void DialogBase::OnInitFront() {
  ViewBase::OnInitFront();
}

void DialogBase::SetType(DialogName name) {
  type = name;
  const DialogDefaults d = DefaultsOf(name);
  // While a guide runs, a dialog flagged clearDuringGuide gets opacity 0; otherwise the table's
  // value holds.
  alpha = d.clearDuringGuide && DialogMgr::Instance().IsGuide() ? 0.0f : d.alpha;
  dialogMaskStyle = d.maskStyle;
  OpenDuration = d.openDuration;
  SetMainSkinPath("Dialog/" + std::string(NameOf(name)));
}

}  // namespace candrel
