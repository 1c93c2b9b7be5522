/*
 * Flattens the scene's node trees into a list of UiItems and sorts it into draw order. Build
 * clears the list and both counters, then walks the roots depth first with Visit. The parent's
 * frame goes down by pointer, and a null one means that no canvas has been met yet. Alpha, tap
 * blocking and the sort key go down by value, so what a node changes reaches its descendants but
 * not its siblings.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"

namespace engine {

void UiDrawList::Build(Engine& engine) {
  items_.clear();
  canvases_ = sequence_ = 0;
  for (size_t i = 0; i < engine.rootCount(); ++i) Visit(*engine.GetRoot(i), nullptr, {});
  // The sequence number differs for each item, so no two compare equal and the unstable sort still
  // gives one fixed order.
  std::sort(items_.begin(), items_.end(), [](const UiItem& a, const UiItem& b) {
    return std::tie(a.layer, a.order, a.canvas, a.sequence) <
           std::tie(b.layer, b.order, b.canvas, b.sequence);
  });
}

void UiDrawList::Visit(Node& node, const UiFrame* parent, State state) {
  if (!node.activeInHierarchy()) return;
  if (parent == nullptr) {  // outside every canvas: only a canvas starts UI
    const Canvas* canvas = node.GetComponent<Canvas>();
    if (canvas == nullptr) {
      for (size_t i = 0; i < node.childCount(); ++i) Visit(*node.GetChild(i), nullptr, state);
      return;
    }
  }
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Graphic* graphics[2] = {nullptr, nullptr};
  const HollowOutMask* mask = nullptr;
  for (size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    // Taken before the enabled check, so that a disabled canvas is noticed and ends the visit
    // below.
    if (auto* cv = ComponentAs<Canvas>(c)) {
      canvas = cv;
    } else if (!c->isActiveAndEnabled()) {
      continue;
    } else if (auto* g = ComponentAs<CanvasGroup>(c)) {
      group = g;
    } else if (auto* gr = ComponentAs<Graphic>(c)) {
      if (graphics[0] == nullptr)
        graphics[0] = gr;
      else if (graphics[1] == nullptr)
        graphics[1] = gr;
    } else if (auto* m = ComponentAs<HollowOutMask>(c)) {
      mask = m;
    }
  }
  if (canvas != nullptr) {
    if (!canvas->isActiveAndEnabled()) return;
    // A nested canvas without overrideSorting keeps the inherited key, so its items stay in
    // hierarchy order among the outer canvas's.
    if (parent == nullptr || canvas->overrideSorting) {
      state.layer = canvas->sortingLayer;
      state.order = canvas->sortingOrder;
      state.canvas = ++canvases_;
    }
  }
  const UiFrame frame = parent == nullptr ? UiRootFrame(node) : UiChildFrame(*parent, node);
  if (group != nullptr) {
    state.alpha *= group->alpha();
    // Cleared but never set again further down: a group inside cannot restore taps.
    if (!group->blocksRaycasts) state.blocks = false;
  }
  const auto emit = [&](Graphic* graphic) {
    UiItem item;
    item.node = &node;
    item.graphic = graphic;
    item.mask = mask;
    item.toCanvas = frame.toCanvas;
    item.local = frame.local;
    item.alpha = state.alpha;
    item.raycast = state.blocks && (mask != nullptr || (graphic != nullptr && graphic->raycastTarget));
    item.layer = state.layer;
    item.order = state.order;
    item.canvas = state.canvas;
    item.sequence = sequence_++;
    items_.push_back(item);
  };
  for (Graphic* g : graphics)
    if (g != nullptr) emit(g);
  // A mask without a graphic still needs an item to be listed.
  if (graphics[0] == nullptr && mask != nullptr) emit(nullptr);
  UiFrame childFrame = frame;
  for (Graphic* g : graphics) {
    const auto* skeleton = g != nullptr ? ComponentAs<SkeletonAnimation>(g) : nullptr;
    if (skeleton == nullptr || !skeleton->poseMovesChildren) continue;
    // The children move, turn, scale and fade with the picture, about the rect's centre as it does.
    const SkeletonPose pose = PoseOf(*skeleton);
    const Vec2 c = frame.local.center();
    // Read right to left: centre to origin, scale and turn, then back plus the offset. With centre
    // x 10 and scale 2, x 15 becomes 5, 10, then 20.
    childFrame.toCanvas = frame.toCanvas * UiMatrix::FromTRS(c + pose.offset, pose.rotation, pose.scale) *
                          UiMatrix::Translation({-c.x, -c.y});
    state.alpha *= std::clamp(pose.alpha, 0.0f, 1.0f);
  }
  for (size_t i = 0; i < node.childCount(); ++i) Visit(*node.GetChild(i), &childFrame, state);
}

}  // namespace engine
