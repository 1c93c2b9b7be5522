/*
 * Keeps the UI layer nodes and gives each view placed in one its sorting order. Layer() rebuilds
 * missing layers before handing one out, so callers need not run LayerInit first. The shared state
 * is lastSortingOrder_: SetLayer raises it for each dialog, and ClearLayer lowers or resets it.
 */
#include "framework/views/LayerMgr.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/ViewBase.h"

namespace candrel {
namespace {

engine::Canvas* OwnCanvas(engine::Node* node) {
  auto* canvas = node->GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = node->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayer = kUiSortingLayer;
  return canvas;
}

}  // namespace

LayerMgr* LayerMgr::GetInstance() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return nullptr;
  if (auto* mgr = e->FindObjectOfType<LayerMgr>(true)) return mgr;
  engine::Node* node = e->CreateNode("_LayerMgr");
  // The manager outlives scene loads and so does its running order; layers that died with a
  // scene's canvas are made again on the next access.
  e->DontDestroyOnLoad(node);
  return node->AddComponent<LayerMgr>();
}

bool LayerMgr::LayersAlive() const {
  // LayerInit stores an entry for each type, so a shorter map means it has not run yet.
  if (mLayerDic.size() < std::size(kLayerTypes)) return false;
  for (const auto& [type, layer] : mLayerDic)
    if (!layer || layer->destroyPending()) return false;
  return true;
}

void LayerMgr::LayerInit() {
  mParent = engine().Find("Canvas");
  if (!mParent) engine::LogError("场景中不存在Canvas ,请创建！ (the scene has no root canvas \"Canvas\")");
  for (LayerType type : kLayerTypes) {
    // A layer that is still alive keeps its node and the views in it; only dead or dying ones are
    // replaced.
    if (auto it = mLayerDic.find(type); it != mLayerDic.end() && it->second && !it->second->destroyPending())
      continue;
    engine::Node* layer = engine().CreateNode(std::string(NameOf(type)), mParent.Get());
    auto* canvas = OwnCanvas(layer);
    canvas->sortingOrder = static_cast<int>(type);
    layer->AddComponent<engine::RectTransform>()->StretchToParent();
    layer->SetLocalEulerAngles({});
    layer->SetLocalScale(engine::Vec3::One());
    mLayerDic[type] = layer;
  }
}

engine::Node* LayerMgr::Layer(LayerType type) {
  if (!LayersAlive()) LayerInit();
  return mLayerDic[type].Get();
}

void LayerMgr::SetLayer(engine::Node* node, LayerType type) {
  if (node == nullptr) return;
  node->SetParent(Layer(type), false);
  // The view's own canvas restarts from 0, so placing the same node again does not add the base
  // twice.
  OwnCanvas(node)->sortingOrder = 0;
  const int base = static_cast<int>(type);
  std::vector<engine::Canvas*> canvases = node->GetComponentsInChildren<engine::Canvas>(true);
  engine::Canvas* root = node->GetComponent<engine::Canvas>();
  for (engine::Canvas* canvas : canvases) {
    canvas->sortingOrder += base;
    if (type == LayerType::Dialog) {
      // Supposing a base of 1000 and a running order of 0: the root gets 1000, a child canvas with
      // order 2 gets 1002, and the step after the loop leaves 1012, which the next dialog's root
      // takes.
      lastSortingOrder_ = std::max(lastSortingOrder_, canvas->sortingOrder);
      // The view's own canvas comes first, so the mask sorts just below the dialog it dims.
      canvas->sortingOrder = canvas->node()->name() == kMaskName ? root->sortingOrder - 1 : lastSortingOrder_;
    }
    if (canvas->node()->GetComponent<engine::SpriteRenderer>() != nullptr)
      canvas->node()->SetSortingOrder(canvas->sortingOrder);
  }
  if (type == LayerType::Dialog) lastSortingOrder_ += 10;
}

void LayerMgr::ClearLayer(LayerType type, bool isSet) {
  if (type != LayerType::Dialog) return;
  // Never below 0: closings after a reset (all dialogs closed at once) must not leave it negative.
  lastSortingOrder_ = isSet ? 0 : std::max(0, lastSortingOrder_ - 10);
}

}  // namespace candrel
