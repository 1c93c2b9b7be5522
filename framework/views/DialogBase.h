#pragma once
// A view opened over the panels and the dialogs before it, over its own dimming mask. The subclass
// sets its type in OnInitFront (which also takes the dialog's defaults: mask opacity and style, the
// seconds of its show tweens) and may change the style and cache there; DialogMgr opens and closes it.

#include "framework/views/PanelBase.h"
#include "framework/views/ViewTypes.h"

namespace candrel {

class DialogBase : public ViewBase {
 public:
  DialogName type = DialogName::None;
  /// Keep the node alive and registered when the dialog closes.
  bool cache = false;
  DialogShowStyle dialogShowStyle = DialogShowStyle::Normal;
  /// The mask is black with this opacity (0..1).
  float alpha = 0.7f;
  DialogMaskSytle dialogMaskStyle = DialogMaskSytle::None;
  /// Seconds of every opening and closing tween.
  float OpenDuration = 0.2f;
  /// Stretch the skin to the root canvas.
  bool setSize = true;
  /// The turning styles turn clockwise.
  bool isClockwise = true;
  ViewArgs dialogArgs;

  /// Style Custom: the dialog animates itself; closing, it calls CloseImmediate when done.
  virtual void OnCustomShow(bool isOpen);
  /// Stores the arguments, runs Init, then stretches the skin when setSize. Subclasses call it
  /// first, then set up their data (on every opening, not only the first).
  virtual void OnInit(const ViewArgs& args);
  virtual void OnShowing() {}
  virtual void OnResetArgs(const ViewArgs& args) { dialogArgs = args; }
  /// The opening animation has ended.
  virtual void OnShowed() {}
  /// Closes this dialog with its style's closing animation.
  void Close();
  /// Closes another dialog.
  void Close(DialogName name);
  /// Finishes closing at once.
  void CloseImmediate();
  virtual void OnHideFront() {}
  /// The dialog is about to be destroyed (or put away when cached).
  virtual void OnHideDone() {}

 protected:
  /// The base front hook, then the table's defaults for the type the subclass set before calling.
  void OnInitFront() override;
  /// Sets `type` and takes its defaults; for OnInitFront of subclasses.
  void SetType(DialogName name);
};

}  // namespace candrel
