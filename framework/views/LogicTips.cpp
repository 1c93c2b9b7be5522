/*
 * Keeps a short history of tips and puts new ones on screen. AddTips records the tip first, then,
 * if there is a current engine, builds a toast, places it under the shared layer and hands it to
 * its TipsView to animate. Shown and Clear work on the same static list.
 */
#include "framework/views/LogicTips.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/singletons/ProcessState.h"
#include "framework/views/TipsView.h"

namespace candrel {
namespace {

std::vector<LogicTips::Tip>& Tips() {
  static std::vector<LogicTips::Tip> tips;
  return tips;
}

}  // namespace

namespace {

// The layer toasts are shown in: a full-screen canvas above the other layers, made on first use.
engine::Node* TipsLayer(engine::Engine& e) {
  if (engine::Node* layer = e.Find("UIRoot/Tips")) return layer;
  engine::Node* root = e.Find("UIRoot");
  if (root == nullptr) {
    root = e.CreateNode("UIRoot");
    e.DontDestroyOnLoad(root);
  }
  engine::Node* layer = root->AddChild("Tips");
  auto* canvas = layer->AddComponent<engine::Canvas>();
  canvas->sortingLayer = 2;
  canvas->sortingOrder = 900;
  layer->AddComponent<engine::RectTransform>();
  return layer;
}

}  // namespace

void LogicTips::AddTips(std::string_view content) {
  engine::Engine* e = engine::Engine::Current();
  auto& tips = Tips();
  // The list is empty for the first tip and again after a Clear, so Clear is registered anew each
  // time.
  if (tips.empty()) ProcessState::Register(&LogicTips::Clear);
  // Dropping the oldest before adding keeps the cap: the 65th tip leaves tips 2 to 65.
  if (tips.size() == 64) tips.erase(tips.begin());
  tips.push_back({std::string(content), e != nullptr ? e->time().time : 0.0});
  engine::LogInfo("tip: " + std::string(content));
  if (e == nullptr) return;
  // Each call shows its own toast at once; toasts raised together overlap.
  engine::Node* toast = ResourceMgr::GetInstance()->CreateGameObject("Prefab/Tips", true);
  if (toast == nullptr) return;
  toast->SetParent(TipsLayer(*e), false);
  toast->SetLocalPosition({0, 350, 0});
  toast->SetLocalEulerAngles({});
  toast->SetLocalScale(engine::Vec3::One());
  if (auto* rect = toast->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 350});
  // Comes after the placement because StartTips rises from the anchored position it finds: from y
  // 350, a rise of 120 ends at 470.
  if (auto* view = toast->GetComponent<TipsView>()) view->StartTips(content);
}

const std::vector<LogicTips::Tip>& LogicTips::Shown() {
  return Tips();
}

void LogicTips::Clear() {
  Tips().clear();
}

}  // namespace candrel
