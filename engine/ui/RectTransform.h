#pragma once
// The UI's placement of a node: a rectangle inside its parent's rectangle, set by anchors (fractions
// of the parent's rect), a pivot (a fraction of its own rect), an anchored position (the pivot's
// offset from the anchors' reference point) and a size delta (the size beyond the anchors' span).
// When the anchors differ along an axis the rect stretches with the parent.
//
// Canvas space is the screen in design pixels, origin bottom left. A root canvas (a Canvas with no
// Canvas above it) covers the whole screen, whatever its own values; a UI node without a
// RectTransform fills its parent's rect and is placed by its local position alone.
//
// The node's local position stays the pivot's place in the parent's space (relative to the parent's
// pivot), so node positions read as canvas pixels when the root canvas is a scene root. Moving the
// node directly (SetLocalPosition, a move tween) moves the anchored position by the same amount; the
// rect transform writes the local position back from its anchored position in its setters and every
// LateUpdate, so a child anchored to a corner follows its parent when the parent resizes. A
// prefab's "position" therefore adds to its "anchoredPosition".
//
// Each node's frame is cached in its rect transform and recomputed only once the node's layout is
// marked stale (engine/core/Node.h): by a change to its transform, its parent, its components or a
// rect transform setting on it or above it, or when the screen size differs from the cached one.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Node;

/// Where a node's own space sits in canvas space, and its rect in that space.
struct UiFrame {
  UiMatrix toCanvas;
  UiRect local;
};

/// True when canvas space starts at `node`: it carries a Canvas and no Canvas is above it, or it has
/// no parent.
bool IsUiRoot(const Node& node);
/// The frame of a UI root: the full screen, its pivot at the rect transform's pivot (the centre
/// without one).
UiFrame UiRootFrame(const Node& root);
/// The frame of `child` given its parent's.
UiFrame UiChildFrame(const UiFrame& parent, const Node& child);
/// The frame of any node (cached; see the top of this file).
UiFrame UiFrameOf(const Node& node);

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  /// The pivot's offset from the anchors' reference point, in design pixels.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  /// The rect's size (the anchors' span of the parent plus sizeDelta).
  Vec2 size() const { return localRect().size(); }
  /// Changes sizeDelta so that the rect has `size`, keeping the anchors.
  void SetSize(Vec2 size);
  /// Covers the parent's rect exactly: anchors 0..1, no size delta, no offset.
  void StretchToParent();
  /// The rect in the node's own space, relative to the pivot.
  UiRect localRect() const;
  /// The rect in canvas space (its bounds when the node or a parent is turned).
  UiRect Rect() const;
  /// Canvas-space corners: bottom left, top left, top right, bottom right.
  void GetCanvasCorners(Vec2 (&out)[4]) const;
  /// The pivot in canvas space.
  Vec2 canvasPosition() const;
  /// Moves the pivot to a canvas-space point (through the anchored position).
  void SetCanvasPosition(Vec2 point);
  /// True when the screen point (design pixels, origin bottom left) is inside the rect.
  bool ContainsScreenPoint(Vec2 screen) const;

  /// Writes the node's local position from the anchored position (see the top of this file).
  void SyncLocalPosition();

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  // A rect made this frame is laid out at once, so that its node's position is right before the
  // first LateUpdate (a sibling's Start may already read it).
  void Awake() override { SyncLocalPosition(); }
  void LateUpdate() override { SyncLocalPosition(); }

 private:
  friend UiFrame UiFrameOf(const Node& node);

  // A node's frame and what it was computed from; held by the node's rect transform, fresh while
  // the node's layout is.
  struct Layout {
    UiFrame frame;
    UiRect parentLocal;  // the parent's local rect (empty for a UI root)
    Vec2 screen{-1, -1};
    bool root = false;         // IsUiRoot
    bool canvas = false;       // the node carries a Canvas
    bool canvasAbove = false;  // the node or a parent carries one
  };
  /// The node's layout: its rect transform's cache, or `scratch` filled in for a node without one.
  static const Layout& LayoutOf(const Node& node, Layout& scratch);
  /// Sets the anchored position and the last written local position, marking the layout stale
  /// when either changes.
  void SetPlacement(Vec2 anchoredPosition, Vec2 written);
  void Changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_;
  Vec2 written_;  // the local position last written: a difference is a move made by someone else
  mutable Layout layout_;
};

}  // namespace engine
