/*
 * Builds a view around its skin and routes pointer input on its button nodes to the view's
 * handlers. Init runs the steps in a fixed order: the front hooks, which can set the skin path,
 * then loading the skin, then wiring. Wiring comes last because it walks the node tree that
 * loading has filled, leaving the result in transList.
 */
#include "framework/views/ViewBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioExtend.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/views/ButtonEx.h"

namespace candrel {
namespace {

constexpr std::string_view kButtonPrefix = "Btn_";

void Collect(engine::Node* node, std::vector<engine::Node*>& out) {
  out.push_back(node);
  for (size_t i = 0; i < node->childCount(); ++i) Collect(node->GetChild(i), out);
}

// The start node counts too. With duplicate names the first in depth-first order wins, even when a
// later one lies nearer the root.
engine::Node* FindDepthFirst(engine::Node* node, std::string_view name) {
  if (node->name() == name) return node;
  for (size_t i = 0; i < node->childCount(); ++i)
    if (engine::Node* found = FindDepthFirst(node->GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

void ResetPlacement(engine::Node* node) {
  // A UI node is reset relative to its anchors, a plain node relative to its parent's origin.
  if (auto* rect = node->GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition({});
  } else {
    node->SetLocalPosition({});
  }
  node->SetLocalEulerAngles({});
  node->SetLocalScale(engine::Vec3::One());
}

engine::UiRect ViewBase::M_Canvas() const {
  engine::Node* canvas = m_Canvas();
  if (canvas == nullptr) return {};
  const engine::UiFrame frame = engine::UiFrameOf(*canvas);
  return engine::TransformRect(frame.toCanvas, frame.local);
}

void ViewBase::Init() {
  // A repeated call after set-up does nothing, so buttons do not collect a second set of
  // listeners.
  if (isInit) return;
  OnInitFront();
  OnInitSkinFront();
  OnInitSkin();
  WireButtons();
  isInit = true;
}

void ViewBase::OnInitFront() {
  transList.clear();
  canvas_ = engine().Find("Canvas");
}

void ViewBase::OnInitSkin() {
  engine::Node* loaded = nullptr;
  if (!mainSkinPath.empty()) {
    // Each view gets its own copy; the prefab document itself stays cached by the engine's loader.
    loaded = ResourceMgr::GetInstance()->CreateGameObject(mainSkinPath, false);
    if (loaded == nullptr) engine::LogError(std::string(node()->name()) + ": no skin at " + mainSkinPath);
  }
  // A view without a path, or whose prefab failed to load, gets an empty skin, so the later steps
  // still have a node to work on.
  if (loaded == nullptr) {
    loaded = engine().CreateNode("Skin");
    loaded->AddComponent<engine::RectTransform>();
  }
  skin = loaded;
  skin->SetParent(node(), false);
  ResetPlacement(skin);
  // Runs before the buttons are wired, so nodes added under the view here are wired as well.
  OnDynamicLoad();
}

engine::Node* ViewBase::FindNode(std::string_view name) const {
  if (engine::Node* found = FindDepthFirst(node(), name)) return found;
  LookupFailed(name);
  return nullptr;
}

void ViewBase::LookupFailed(std::string_view name) const {
  engine::LogError("查找物体失败: " + node()->name() + " has no node " + std::string(name));
}

void ViewBase::StretchSkinToCanvas() {
  if (skin == nullptr) return;
  auto* rect = skin->GetComponent<engine::RectTransform>();
  if (rect == nullptr) rect = skin->AddComponent<engine::RectTransform>();
  const engine::UiRect canvas = M_Canvas();
  // Both anchors sit at the centre, so the size set below is absolute and does not depend on the
  // parent's rect. An empty canvas rect leaves the skin's size as it was.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetAnchoredPosition({});
  if (canvas.width > 0 && canvas.height > 0) rect->SetSize(canvas.size());
}

void ViewBase::OnClick(engine::Node* clicked) {
  AudioExtend::PlayClickSound(clicked);
}

void ViewBase::WireButtons() {
  Collect(node(), transList);
  // The listeners capture handles to the view and the node, so an event arriving after either is
  // destroyed is dropped.
  engine::Handle<ViewBase> self(this);
  for (engine::Node* n : transList) {
    // Only the start of the name counts, and case matters: "Btn_Close" is wired, "CloseBtn" is
    // not.
    if (n->name().compare(0, kButtonPrefix.size(), kButtonPrefix) != 0) continue;
    engine::Handle<engine::Node> target(n);
    // A node with a Button reports clicks only; any other prefixed node gets a ButtonEx, which
    // also passes on double clicks, presses, hovering and drags.
    if (auto* button = n->GetComponent<engine::Button>()) {
      button->onClick.AddListener([self, target] {
        if (self && target) self->OnClick(target.Get());
      });
      continue;
    }
    auto* ex = n->AddComponent<ButtonEx>();
    ex->onEvent = [self, target](engine::PointerEventKind kind, const engine::PointerEventData& d) {
      ViewBase* view = self.Get();
      engine::Node* at = target.Get();
      if (view == nullptr || at == nullptr) return;
      switch (kind) {
        case engine::kPointerClick:
          // The engine's pointer is the left button; a click with another count calls nothing.
          if (d.clickCount == 1) view->OnClick(at);
          if (d.clickCount == 2) view->onDoubleClick(at);
          break;
        case engine::kPointerDown:
          view->OnDown(at);
          break;
        case engine::kPointerUp:
          view->OnUp(at);
          break;
        case engine::kPointerEnter:
          view->OnEnter(at);
          break;
        case engine::kPointerExit:
          view->onExit(at);
          break;
        case engine::kBeginDrag:
          view->onBeginDrag(at);
          break;
        case engine::kDrag:
          view->onDrag(at);
          break;
        case engine::kEndDrag:
          view->onEndDrag(at);
          break;
      }
    };
  }
}

}  // namespace candrel
