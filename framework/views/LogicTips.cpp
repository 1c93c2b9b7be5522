/*
 * Records each tip and raises a toast for it. AddTips appends to one process-wide list, then
 * builds the toast from its prefab, places it in the Tips layer and starts it; Shown and Clear
 * work on that same list.
 */
#include "framework/views/LogicTips.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/singletons/ProcessState.h"
#include "framework/views/LayerMgr.h"
#include "framework/views/TipsView.h"

namespace candrel {
namespace {

std::vector<LogicTips::Tip>& Tips() {
  static std::vector<LogicTips::Tip> tips;
  return tips;
}

}  // namespace

void LogicTips::AddTips(std::string_view content) {
  engine::Engine* e = engine::Engine::Current();
  auto& tips = Tips();
  if (tips.empty()) ProcessState::Register(&LogicTips::Clear);
  // At 64 entries the oldest makes room, so the list never grows past 64.
  if (tips.size() == 64) tips.erase(tips.begin());
  tips.push_back({std::string(content), e != nullptr ? e->time().time : 0.0});
  engine::LogInfo("tip: " + std::string(content));
  // Without an engine the tip is still recorded, with time 0, and logged.
  if (e == nullptr) return;
  // Each call shows its own toast at once; toasts raised together overlap.
  engine::Node* toast = ResourceMgr::GetInstance()->CreateGameObject("Prefab/Tips", true);
  if (toast == nullptr) return;
  if (LayerMgr* layers = LayerMgr::GetInstance()) layers->SetLayer(toast, LayerType::Tips);
  // Placed after the move into the layer, so the offset is relative to that layer.
  toast->SetLocalPosition({0, 350, 0});
  toast->SetLocalEulerAngles({});
  toast->SetLocalScale(engine::Vec3::One());
  if (auto* rect = toast->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 350});
  if (auto* view = toast->GetComponent<TipsView>()) view->StartTips(content);
}

const std::vector<LogicTips::Tip>& LogicTips::Shown() {
  return Tips();
}

void LogicTips::Clear() {
  Tips().clear();
}

}  // namespace candrel
