#pragma once
// Opens, closes and keeps track of the dialogs by name. A dialog is created on its first ShowDialog
// (a node named after the value, the view class registered under that name, its skin and its mask),
// put in the dialog layer above the dialogs before it, and stays registered until DestroyDialog.
// ShowDialog on an open dialog re-runs its set-up and animation in place; HideDialog plays the
// closing animation, whose end destroys it. The board asks IsShowDialog() before it takes a tap.

#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "framework/singletons/Singleton.h"
#include "framework/views/PanelBase.h"
#include "framework/views/ViewTypes.h"

namespace engine {
class Node;
}

namespace candrel {

class DialogBase;

class DialogMgr : public FrameWork::Singleton<DialogMgr> {
 public:
  /// The template of every dialog's mask.
  static constexpr std::string_view kMaskPrefab = "Prefab/DialogMask";

  /// While on and a dialog is registered, new requests wait in a queue and open, in order, as
  /// dialogs are destroyed. Off in the game.
  static inline bool cache = false;

  /// Opens `dialogName` (created on first use); returns it, or null (logged) when no view class is
  /// registered under its name or the class is not a dialog of that name.
  DialogBase* ShowDialog(DialogName dialogName, ViewArgs args = {});
  /// The same by the value's name; an unknown name is logged and opens nothing.
  DialogBase* ShowDialog(std::string_view dialogName, ViewArgs args = {});
  /// Closes with the dialog's closing animation; a dialog that is not open is logged and left.
  void HideDialog(DialogName type);
  /// Finishes closing at once: a cached dialog is put away, any other destroyed.
  void DestroyDialog(DialogName type);
  /// Closes every registered dialog.
  void CloseAllDialog();

  /// True while any dialog is registered.
  bool IsShowDialog() const;
  /// True while `name` is registered.
  bool IsShowDialog(DialogName name) const;
  bool IsShowDialog(std::string_view name) const;
  /// True when `name` is registered and is the dialog shown last.
  bool CheckDialog(DialogName name) const;

  /// The registered dialog, or null.
  DialogBase* Get(DialogName name) const;
  /// The dialog shown last (not moved back when it closes).
  DialogName current() const { return current_; }
  /// Open dialogs in the order they were opened.
  const std::vector<DialogName>& dialogsDethList() const { return dethList_; }
  /// Requests waiting while `cache` is on.
  size_t QueuedCount() const { return cacheDialog_.size(); }

  /// Whether the tutorial runs: dialogs that dim nothing during it ask this (set by the game).
  void SetGuideCheck(std::function<bool()> check) { guideCheck_ = std::move(check); }
  bool IsGuide() const { return guideCheck_ && guideCheck_(); }

 private:
  friend class FrameWork::Singleton<DialogMgr>;
  DialogMgr() = default;

  struct CacheClass {
    DialogName dialogName;
    ViewArgs objectValue;
  };
  DialogBase* Create(DialogName name, ViewArgs args);
  void MaskStyle(DialogBase& dialog);
  void Animate(DialogBase& dialog, bool open);
  void Forget(DialogName name);
  /// Drops registrations whose dialog died with its scene.
  void Prune() const;

  mutable std::map<DialogName, engine::Handle<DialogBase>> dialogs_;
  mutable std::vector<DialogName> dethList_;
  std::deque<CacheClass> cacheDialog_;
  DialogName current_ = DialogName::None;
  std::function<bool()> guideCheck_;
};

}  // namespace candrel
