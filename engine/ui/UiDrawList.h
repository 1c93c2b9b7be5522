#pragma once
// The UI's graphics in draw order, rebuilt on demand: the window draws them front to back in this
// order after the world's sprites, and the event system walks them backwards to find the topmost
// raycast target. Order: canvases by (sorting layer, sorting order, scene order), then within a
// canvas hierarchy order, depth first (see engine/Canvas.h). Only active nodes and enabled graphics
// are listed; a disabled Canvas hides its tree. The list keeps its storage between builds, so a
// steady scene rebuilds without allocating.

#include <cstdint>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Engine;
class Graphic;
class HollowOutMask;
class Node;

struct UiItem {
  Node* node = nullptr;
  Graphic* graphic = nullptr;           // an Image or a Text; null for a mask without a picture
  const HollowOutMask* mask = nullptr;  // the node's hollow mask, if it has an enabled one
  UiMatrix toCanvas;                    // the node's own space to canvas space
  UiRect local;                         // the node's rect in its own space
  float alpha = 1;                      // the CanvasGroups' alphas multiplied (not the graphic's own)
  bool raycast = false;                 // takes taps: a raycast target (or a mask) not under a group
                                        // that lets taps through
  // Draw order.
  int layer = 0, order = 0;
  uint32_t canvas = 0, sequence = 0;
};

class UiDrawList {
 public:
  void Build(Engine& engine);
  const std::vector<UiItem>& items() const { return items_; }

 private:
  struct State {
    float alpha = 1;
    bool blocks = true;
    int layer = 0, order = 0;
    uint32_t canvas = 0;
  };
  void Visit(Node& node, const UiFrame* parent, State state);

  std::vector<UiItem> items_;
  uint32_t canvases_ = 0, sequence_ = 0;
};

}  // namespace engine
