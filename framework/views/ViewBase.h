#pragma once
// The base of every panel and dialog: a component on the view's root node whose visible content, its
// skin, is a node tree loaded from the data folder. Init runs once per view object: the front hook,
// the skin path, the skin and its bindings, then every node named "Btn_..." under the view is wired
// to the click hooks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/UiTypes.h"

namespace candrel {

/// Puts `node` at its parent's origin, upright, at scale 1. A UI node is placed through its anchored
/// position, which its rect transform owns.
void ResetPlacement(engine::Node* node);

class ViewBase : public engine::Component {
 public:
  /// Every node under the view, depth first, inactive ones included (filled by Init).
  std::vector<engine::Node*> transList;
  /// The skin's resource path, e.g. "Dialog/DialogChallenge"; empty: an empty skin node "Skin".
  std::string mainSkinPath;
  bool isInit = false;
  /// The skin node, a child of the view's root node (null before Init).
  engine::Node* skin = nullptr;

  void SetMainSkinPath(std::string path) { mainSkinPath = std::move(path); }
  /// The root UI canvas node "Canvas" (null when the scene has none).
  engine::Node* m_Canvas() const { return canvas_.Get(); }
  /// The root canvas's rect in canvas space: the screen in UI units.
  engine::UiRect M_Canvas() const;

  /// Runs the set-up once (guarded by isInit).
  void Init();

  // Pointer hooks of the "Btn_" nodes. OnClick plays the click sounds; views call it first.
  virtual void OnClick(engine::Node* node);
  virtual void OnDown(engine::Node*) {}
  virtual void OnEnter(engine::Node*) {}
  virtual void onExit(engine::Node*) {}
  virtual void OnUp(engine::Node*) {}
  virtual void onDrag(engine::Node*) {}
  virtual void onBeginDrag(engine::Node*) {}
  virtual void onEndDrag(engine::Node*) {}
  virtual void onRightClick(engine::Node*) {}
  virtual void onMiddleClick(engine::Node*) {}
  virtual void onDoubleClick(engine::Node*) {}

 protected:
  /// Base: clears transList and finds the root canvas. Dialogs set their type and style here.
  virtual void OnInitFront();
  /// The subclass sets mainSkinPath.
  virtual void OnInitSkinFront() {}
  /// Loads the skin (or makes an empty one), places it under the root node, then OnDynamicLoad.
  virtual void OnInitSkin();
  /// Binds the view's members to nodes of its skin (FindNode, FindComponent).
  virtual void OnDynamicLoad() {}

  /// The first node named `name` under the view, depth first, inactive ones included; null (logged
  /// as a failed lookup) when there is none.
  engine::Node* FindNode(std::string_view name) const;
  /// The first T on a node named `name` under the view; null (logged) when there is none.
  template <class T>
  T* FindComponent(std::string_view name) const {
    std::vector<T*> all = node()->GetComponentsInChildren<T>(true);
    for (T* t : all)
      if (t->node()->name() == name) return t;
    LookupFailed(name);
    return nullptr;
  }
  /// Makes the skin cover the root canvas.
  void StretchSkinToCanvas();

 private:
  void LookupFailed(std::string_view name) const;
  void WireButtons();

  engine::Handle<engine::Node> canvas_;
};

}  // namespace candrel
