/*
 * Moves the game from one full-screen panel to another. SwitchingPanel records the request, hides
 * the current panel, shows or creates the next and then tells the handler; going back trims the
 * history and takes the same path. The panels are held by handle, so a destroyed one reads as
 * null.
 */
#include "framework/views/PanelMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/LayerMgr.h"

namespace candrel {

void PanelMgr::SwitchingPanel(PanelName panelType, ViewArgs args) {
  if (PanelBase* shown = current(); shown != nullptr && shown->type == panelType) {
    engine::LogWarning("试图切换场景至当前场景：" + std::string(NameOf(panelType)));
    return;
  }
  if (panelType == mainPanelType) history_.clear();
  history_.push_back({panelType, args});
  HideCurrentPanel();
  ShowPanel(panelType, args);
  if (OnSwitchingPanelHandler) OnSwitchingPanelHandler(panelType);
}

void PanelMgr::SwitchingToPrevPanel() {
  if (history_.size() < 2) {
    engine::LogWarning("切换至上一个场景时，没有上一个场景记录！请检查逻辑!");
    return;
  }
  // With a history of A, B, C this copies B and trims the list to A; the switch then records B
  // again, giving A, B.
  SwitchRecorder previous = history_[history_.size() - 2];
  history_.resize(history_.size() - 2);
  SwitchingPanel(previous.panelType, std::move(previous.panelArgs));
}

void PanelMgr::HideCurrentPanel() {
  PanelBase* panel = current();
  if (panel == nullptr) return;
  panel->OnHiding();
  panel->OnHided();
  // A cached panel stays in the map, where ShowPanel finds it again.
  if (!panel->cache) {
    panels_.erase(panel->type);
    panel->engine().Destroy(panel->node());
  }
  current_.Reset();
}

void PanelMgr::ShowPanel(PanelName panelType, const ViewArgs& args) {
  // A kept panel is not initialised again: it takes the new arguments through OnResetArgs before
  // its node is activated.
  if (auto it = panels_.find(panelType); it != panels_.end() && it->second) {
    PanelBase* panel = it->second.Get();
    current_ = panel;
    panel->OnShowing();
    panel->OnResetArgs(args);
    panel->node()->SetActive(true);
    panel->OnShowed();
    return;
  }
  // Cleared first, so None or a failed creation leaves no current panel.
  current_.Reset();
  if (panelType == PanelName::None) return;
  if (PanelBase* panel = Create(panelType, args)) {
    current_ = panel;
    panel->OnShowed();
  }
}

PanelBase* PanelMgr::Create(PanelName panelType, const ViewArgs& args) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  const std::string className(NameOf(panelType));
  // The class is checked before a node is made, so a wrong name leaves nothing in the scene.
  std::unique_ptr<engine::Component> made = e->components().Create(className);
  if (made == nullptr || engine::ComponentAs<PanelBase>(made.get()) == nullptr) {
    engine::LogError("SwitchingPanel: no panel view class is registered as " + className);
    return nullptr;
  }
  engine::Node* node = e->CreateNode(className);
  node->AddComponent<engine::RectTransform>();
  auto* panel = static_cast<PanelBase*>(node->AddComponent(std::move(made)));
  // Set before OnInit, so code run during set-up already sees this panel as current.
  current_ = panel;
  panel->OnInit(args);
  // Registered only after OnInit, because the subclass sets its type in there.
  panels_[panel->type] = panel;
  panel->OnShowing();
  if (LayerMgr* layers = LayerMgr::GetInstance()) layers->SetLayer(node, LayerType::Panel);
  if (auto* rect = node->GetComponent<engine::RectTransform>()) rect->StretchToParent();
  ResetPlacement(node);
  return panel;
}

void PanelMgr::Destroy() {
  OnSwitchingPanelHandler = nullptr;
  history_.clear();
  panels_.clear();
}

}  // namespace candrel
