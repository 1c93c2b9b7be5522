/*
 * Opens, closes and tracks dialogs by name, with at most one registered object per name. Showing
 * either sets up the registered dialog again or builds a node, view and mask, then starts the
 * opening animation. Hiding starts the closing one, whose end reaches DestroyDialog; that puts the
 * dialog away or destroys it, then replays the requests queued meanwhile. Lookups first drop
 * entries whose object has died, so a dialog destroyed from elsewhere does not block its name.
 */
#include "framework/views/DialogMgr.h"

// Ordering. ShowDialog registers a new dialog before its opening animation starts, so IsShowDialog is
// true from the first frame; HideDialog takes it off the open list at once but leaves it registered
// until the closing animation ends in DestroyDialog. Animation callbacks hold handles and check that
// the registered dialog is still the object they were made for: a dialog destroyed, or closed and
// opened again, while a callback was pending is never touched by it.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogShowStyle.h"
#include "framework/views/LayerMgr.h"

namespace candrel {

// Const because the const lookups call it, yet it edits the registry and the open list together so
// that a dead dialog leaves both. The iterator moves on by hand only past live entries, since
// erase already returns the next one.
void DialogMgr::Prune() const {
  for (auto it = dialogs_.begin(); it != dialogs_.end();) {
    if (it->second) {
      ++it;
      continue;
    }
    const DialogName gone = it->first;
    dethList_.erase(std::remove(dethList_.begin(), dethList_.end(), gone), dethList_.end());
    it = dialogs_.erase(it);
  }
}

DialogBase* DialogMgr::Get(DialogName name) const {
  Prune();
  auto it = dialogs_.find(name);
  return it != dialogs_.end() ? it->second.Get() : nullptr;
}

bool DialogMgr::IsShowDialog() const {
  Prune();
  return !dialogs_.empty();
}

// Also true for a dialog that is still closing or was put away by its own cache flag, because both
// stay registered.
bool DialogMgr::IsShowDialog(DialogName name) const {
  return Get(name) != nullptr;
}

bool DialogMgr::IsShowDialog(std::string_view name) const {
  const auto parsed = ParseDialogName(name);
  return parsed && IsShowDialog(*parsed);
}

bool DialogMgr::CheckDialog(DialogName name) const {
  // Closing does not reset current_, so the registry has to confirm that the dialog still exists.
  return IsShowDialog(name) && current_ == name;
}

DialogBase* DialogMgr::ShowDialog(std::string_view dialogName, ViewArgs args) {
  const auto parsed = ParseDialogName(dialogName);
  if (!parsed || *parsed == DialogName::None) {
    engine::LogError("ShowDialog: \"" + std::string(dialogName) + "\" is not a dialog name");
    return nullptr;
  }
  return ShowDialog(*parsed, std::move(args));
}

DialogBase* DialogMgr::ShowDialog(DialogName dialogName, ViewArgs args) {
  if (dialogName == DialogName::None || NameOf(dialogName) == "?") {
    engine::LogError("ShowDialog: no dialog has the value " + std::to_string(static_cast<int>(dialogName)));
    return nullptr;
  }
  Prune();
  // With the manager's cache on, a request made while any dialog is registered waits its turn. The
  // caller gets null although the dialog may open later. A name already registered or queued is
  // not added again, so the first queued arguments win.
  if (cache && !dialogs_.empty()) {
    const bool queued = std::any_of(cacheDialog_.begin(), cacheDialog_.end(),
                                    [&](const CacheClass& c) { return c.dialogName == dialogName; });
    if (!dialogs_.contains(dialogName) && !queued) cacheDialog_.push_back({dialogName, std::move(args)});
    return nullptr;
  }
  DialogBase* dialog = Get(dialogName);
  if (dialog != nullptr) {
    // Open already (or kept by its cache): set up again in place, no second copy or mask.
    current_ = dialogName;
    dialog->node()->SetActive(true);
    // A dialog that was closing or put away has left the open list, while one still open is in it;
    // the check prevents a double entry.
    if (std::find(dethList_.begin(), dethList_.end(), dialogName) == dethList_.end())
      dethList_.push_back(dialogName);
    dialog->OnInit(args);
    dialog->OnShowing();
  } else {
    dialog = Create(dialogName, std::move(args));
    if (dialog == nullptr) return nullptr;
  }
  // The opening code may close the dialog again before it returns. The handle then gives null
  // where the raw pointer would dangle.
  engine::Handle<DialogBase> handle(dialog);
  if (dialog->dialogShowStyle == DialogShowStyle::Custom) {
    dialog->OnCustomShow(true);
  } else {
    Animate(*dialog, true);
  }
  return handle.Get();
}

DialogBase* DialogMgr::Create(DialogName name, ViewArgs args) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  const std::string className(NameOf(name));
  std::unique_ptr<engine::Component> made = e->components().Create(className);
  // This check is what makes the static_cast below valid, since the factory returns a plain
  // component.
  if (made == nullptr || engine::ComponentAs<DialogBase>(made.get()) == nullptr) {
    engine::LogError("ShowDialog: no dialog view class is registered as " + className);
    return nullptr;
  }
  engine::Node* node = e->CreateNode(className);
  node->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* dialog = static_cast<DialogBase*>(node->AddComponent(std::move(made)));
  dialog->OnInit(args);
  // Closing and the animation callbacks find a dialog by its own type, so a mismatch would make
  // them act on another entry. Nothing is registered yet, so destroying the node is enough to undo
  // the creation.
  if (dialog->type != name) {
    engine::LogError("ShowDialog: the view class " + className + " says it is " +
                     std::string(NameOf(dialog->type)));
    e->DestroyImmediate(node);
    return nullptr;
  }
  MaskStyle(*dialog);
  if (LayerMgr* layers = LayerMgr::GetInstance()) layers->SetLayer(node, LayerType::Dialog);
  if (auto* rect = node->GetComponent<engine::RectTransform>()) rect->StretchToParent();
  current_ = name;
  // Registration comes before OnShowing, so that hook can already find or close the dialog through
  // the manager.
  dialogs_[name] = dialog;
  dethList_.push_back(name);
  dialog->OnShowing();
  if (dialog->skin != nullptr) dialog->skin->SetAsLastSibling();  // above the mask
  ResetPlacement(node);
  return dialog;
}

void DialogMgr::MaskStyle(DialogBase& dialog) {
  // Style Close means no mask at all: nothing dims the views behind or takes taps beside the skin.
  if (dialog.dialogMaskStyle == DialogMaskSytle::Close) return;
  engine::Node* mask = nullptr;
  if (auto prefab = ResourceMgr::GetInstance()->Load<engine::PrefabAsset>(kMaskPrefab, true))
    mask = dialog.engine().Instantiate(*prefab->root, dialog.node());
  if (mask == nullptr) {
    // Without its template the mask is made here: a dialog stays modal whatever the data holds.
    mask = dialog.engine().CreateNode("", dialog.node());
    mask->AddComponent<engine::Canvas>();
  }
  mask->SetName(std::string(LayerMgr::kMaskName));
  auto* rect = mask->GetComponent<engine::RectTransform>();
  if (rect == nullptr) rect = mask->AddComponent<engine::RectTransform>();
  // Both anchors sit at the parent's centre, so the size set below is absolute and not an offset
  // from the parent's own size.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  const engine::UiRect canvas = dialog.M_Canvas();
  if (canvas.width > 0 && canvas.height > 0) rect->SetSize(canvas.size());
  if (dialog.dialogMaskStyle == DialogMaskSytle::Open) {
    auto* button = mask->GetComponent<engine::Button>();
    if (button == nullptr) button = mask->AddComponent<engine::Button>();
    engine::Handle<engine::Node> self(mask);
    // The listener finds its dialog through the parent node's name, which Create took from NameOf
    // and which therefore parses back to the same value. Renaming the dialog's node would break
    // closing by a tap on the mask.
    button->onClick.AddListener([self] {
      if (!self || self->parent() == nullptr) return;
      if (const auto name = ParseDialogName(self->parent()->name())) DialogMgr::Instance().HideDialog(*name);
    });
  }
  auto* image = mask->GetComponent<engine::Image>();
  if (image == nullptr) image = mask->AddComponent<engine::Image>();
  image->color = {0, 0, 0, dialog.alpha};
  image->raycastTarget = true;  // a clear mask still takes the taps
  ResetPlacement(mask);
}

void DialogMgr::Animate(DialogBase& dialog, bool open) {
  engine::Handle<DialogBase> handle(&dialog);
  const DialogName type = dialog.type;
  // The callback captures a handle and the type, not the reference, because the dialog may die
  // before the tween ends.
  auto done = [handle, type, open] {
    DialogMgr& mgr = DialogMgr::Instance();
    DialogBase* d = handle.Get();
    if (d == nullptr || mgr.Get(type) != d) return;
    if (open) {
      d->node()->SetActive(true);
      d->OnShowed();
    } else {
      mgr.DestroyDialog(type);
    }
  };
  StartShowDialog(dialog.skin, dialog.dialogShowStyle, dialog.OpenDuration, dialog.isClockwise, open,
                  std::move(done));
}

void DialogMgr::HideDialog(DialogName type) {
  DialogBase* dialog = Get(type);
  if (dialog == nullptr) {
    engine::LogWarning("关闭的 " + std::string(NameOf(type)) + " 面板不存在!");
    return;
  }
  // This hook runs while the dialog is still in the open list, before any closing animation.
  dialog->OnHideFront();
  dethList_.erase(std::remove(dethList_.begin(), dethList_.end(), type), dethList_.end());
  if (dialog->dialogShowStyle == DialogShowStyle::Custom) {
    // An override must end in CloseImmediate, as the base version does at once; otherwise the
    // dialog stays registered.
    dialog->OnCustomShow(false);
  } else {
    Animate(*dialog, false);
  }
}

void DialogMgr::DestroyDialog(DialogName type) {
  DialogBase* dialog = Get(type);
  if (dialog == nullptr) return;  // nothing closed: the running order stays as it is
  dialog->OnHideDone();
  if (dialog->cache) {
    // A cached dialog stays registered, so the next ShowDialog reuses this node instead of
    // creating one.
    dialog->node()->SetActive(false);
  } else {
    dialog->engine().Destroy(dialog->node());
    // Forgetting the name now lets the replay below see the registry without this dialog.
    Forget(type);
  }
  if (LayerMgr* layers = LayerMgr::GetInstance()) layers->ClearLayer(LayerType::Dialog, dialogs_.empty());
  std::deque<CacheClass> waiting;
  // The queue is emptied before the replay because ShowDialog may fill it again. With the
  // manager's cache on, A closing and B and C waiting, B opens and registers, then C finds B there
  // and is queued once more.
  waiting.swap(cacheDialog_);
  for (CacheClass& c : waiting) ShowDialog(c.dialogName, std::move(c.objectValue));
}

void DialogMgr::Forget(DialogName name) {
  dialogs_.erase(name);
  dethList_.erase(std::remove(dethList_.begin(), dethList_.end(), name), dethList_.end());
}

void DialogMgr::CloseAllDialog() {
  Prune();
  // Closing can erase from the registry at once, for example through the base OnCustomShow, so the
  // loop walks a copy of handles instead of the map itself.
  std::vector<engine::Handle<DialogBase>> all;
  for (const auto& [name, dialog] : dialogs_) all.push_back(dialog);
  for (const engine::Handle<DialogBase>& handle : all) {
    DialogBase* dialog = handle.Get();
    // An earlier close in this loop may have destroyed or replaced this dialog; only the object
    // still registered under its type is closed.
    if (dialog == nullptr || Get(dialog->type) != dialog) continue;
    if (dialog->dialogShowStyle == DialogShowStyle::Custom) {
      dialog->OnCustomShow(false);
    } else {
      Animate(*dialog, false);
    }
  }
  dethList_.clear();
  if (LayerMgr* layers = LayerMgr::GetInstance()) layers->ClearLayer(LayerType::Dialog, true);
}

}  // namespace candrel
