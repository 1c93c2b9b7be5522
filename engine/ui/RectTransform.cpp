/*
 * Turns anchors, pivot, size and anchored position into a rect and a matrix to canvas space, and
 * keeps the node's local position in step with them. LayoutOf is the centre: it caches a layout in
 * each rect transform and recomputes it from the parent's when the node is stale or the screen
 * size differs. The setters store a changed value, mark the layout stale through Changed and then
 * call SyncLocalPosition, which moves the node. Other code may move the node directly; the gap
 * between its local position and written_ then counts as a move of the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

Vec2 ScreenSize(const Node& node) {
  return node.engine().ScreenSize();
}

// The pivot's place in the parent's space: the anchors' reference point plus the anchored position.
Vec2 PivotInParent(const RectTransform& rt, const UiRect& parent) {
  const Vec2 lo = rt.anchorMin(), hi = rt.anchorMax(), pivot = rt.pivot();
  // The pivot picks a point between the anchors: with a parent from x = -50, 100 wide, anchors
  // 0.25 and 0.75 and pivot 0, the reference is -50 + 100 * 0.25 = -25.
  const Vec2 reference{parent.x + parent.width * (lo.x + (hi.x - lo.x) * pivot.x),
                       parent.y + parent.height * (lo.y + (hi.y - lo.y) * pivot.y)};
  return reference + rt.anchoredPosition();
}

UiRect LocalRectIn(const RectTransform& rt, const UiRect& parent) {
  const Vec2 lo = rt.anchorMin(), hi = rt.anchorMax(), pivot = rt.pivot(), delta = rt.sizeDelta();
  // The size delta is added to the span between the anchors: a parent 200 wide, anchors 0 and 1
  // and a delta of -20 give 180. The pivot is the rect's origin, so with pivot 0.5 it starts at x
  // = -90.
  const Vec2 size{(hi.x - lo.x) * parent.width + delta.x, (hi.y - lo.y) * parent.height + delta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Bit for bit: a setter that leaves every bit as it was changes no frame.
bool Same(Vec2 a, Vec2 b) {
  // A NaN equals itself here, unlike with ==, so it does not count as a new change every frame.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

bool IsUiRoot(const Node& node) {
  if (node.parent() == nullptr) return true;
  if (node.GetComponent<Canvas>() == nullptr) return false;
  for (const Node* n = node.parent(); n != nullptr; n = n->parent())
    if (n->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

// A root fills the screen whatever its anchors, size, scale or rotation say; only its pivot
// counts. On a 1000 by 2000 screen a pivot of (0.5, 0.5) puts the origin at (500, 1000) and starts
// the rect at (-500, -1000).
UiFrame UiRootFrame(const Node& root) {
  const Vec2 screen = ScreenSize(root);
  const auto* rt = root.GetComponent<RectTransform>();
  const Vec2 pivot = rt != nullptr ? rt->pivot() : Vec2{0.5f, 0.5f};
  const Vec2 at{pivot.x * screen.x, pivot.y * screen.y};
  return {UiMatrix::Translation(at), {-at.x, -at.y, screen.x, screen.y}};
}

UiFrame UiChildFrame(const UiFrame& parent, const Node& child) {
  UiFrame frame;
  Vec2 at;
  if (const auto* rt = child.GetComponent<RectTransform>()) {
    at = PivotInParent(*rt, parent.local);
    frame.local = LocalRectIn(*rt, parent.local);
  } else {
    const Vec3 p = child.localPosition();
    at = {p.x, p.y};
    // A plain node passes its parent's rect on, so anchored children below it still have a size to
    // refer to, now around this node's own position.
    frame.local = parent.local;
  }
  const Vec3 scale = child.localScale();
  // The child's matrix is on the right: a point goes into the parent's space first, then on to the
  // canvas.
  frame.toCanvas = parent.toCanvas * UiMatrix::FromTRS(at, child.localEulerAngles().z, {scale.x, scale.y});
  return frame;
}

UiFrame UiFrameOf(const Node& node) {
  RectTransform::Layout scratch;
  // The layout may live in `scratch`; returning the frame by value copies it before `scratch` goes
  // away.
  return RectTransform::LayoutOf(node, scratch).frame;
}

// A fresh node has fresh parents, so a fresh rect transform answers at once; a stale one (or a node
// without a rect transform) recomputes from its parent's layout, which recurses only as far as the
// first fresh rect transform above. The chain above a UI root is refreshed too, so that marking the
// layout of a node stale always reaches everything below it.
const RectTransform::Layout& RectTransform::LayoutOf(const Node& node, Layout& scratch) {
  const RectTransform* rt = node.GetComponent<RectTransform>();
  const Vec2 screen = ScreenSize(node);
  // The screen size is stored with the layout and compared, so a resize is noticed even on a node
  // that is not marked stale.
  if (rt != nullptr && !node.layoutStale() && rt->layout_.screen == screen) return rt->layout_;
  // Holds the parent's layout when the parent has no rect transform to cache it, so it must live
  // until `parent` is last read.
  Layout above;
  const Layout* parent = node.parent() != nullptr ? &LayoutOf(*node.parent(), above) : nullptr;
  Layout& out = rt != nullptr ? rt->layout_ : scratch;
  out.canvas = node.GetComponent<Canvas>() != nullptr;
  out.canvasAbove = out.canvas || (parent != nullptr && parent->canvasAbove);
  out.root = parent == nullptr || (out.canvas && !parent->canvasAbove);
  out.screen = screen;
  if (out.root) {
    out.parentLocal = {};
    out.frame = UiRootFrame(node);
  } else {
    out.parentLocal = parent->frame.local;
    out.frame = UiChildFrame(parent->frame, node);
  }
  node.MarkLayoutFresh();
  return out;
}

void RectTransform::Changed() {
  if (node() != nullptr) node()->InvalidateLayout();
}

// Stores both values in one step, because anchoredPosition() depends on their difference and would
// jump if only one changed.
void RectTransform::SetPlacement(Vec2 anchoredPosition, Vec2 written) {
  if (Same(anchoredPosition, anchoredPosition_) && Same(written, written_)) return;
  anchoredPosition_ = anchoredPosition;
  written_ = written;
  Changed();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  SetAnchors(v, anchorMax_);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  if (!Same(anchorMin, anchorMin_) || !Same(anchorMax, anchorMax_)) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    Changed();
  }
  // Runs even when the anchors did not change, since the node may have been moved since the last
  // sync.
  SyncLocalPosition();
}

void RectTransform::SetPivot(Vec2 v) {
  if (!Same(v, pivot_)) {
    pivot_ = v;
    Changed();
  }
  SyncLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (!Same(v, sizeDelta_)) {
    sizeDelta_ = v;
    Changed();
  }
  SyncLocalPosition();
}

Vec2 RectTransform::anchoredPosition() const {
  if (node() == nullptr) return anchoredPosition_;
  const Vec3 p = node()->localPosition();
  // A move made on the node itself shows up here before any sync: stored (10, 0), written (60, 0)
  // and a node now at (65, 0) read as (15, 0).
  return anchoredPosition_ + Vec2{p.x, p.y} - written_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (node() == nullptr) {
    anchoredPosition_ = p;
    return;
  }
  const Vec3 local = node()->localPosition();
  SetPlacement(p, {local.x, local.y});  // nothing pending: the new value stands as given
  SyncLocalPosition();
}

void RectTransform::SetSize(Vec2 size) {
  UiRect parent;
  if (node() != nullptr) {
    Layout scratch;
    if (const Layout& layout = LayoutOf(*node(), scratch); !layout.root) parent = layout.parentLocal;
  }
  // LocalRectIn solved for the size delta: to be 150 wide in a parent 200 wide with anchors 0 and
  // 1, the delta is -50.
  SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                size.y - (anchorMax_.y - anchorMin_.y) * parent.height});
}

void RectTransform::StretchToParent() {
  // The fields are set directly rather than through their setters, so the node is placed once, by
  // SetAnchoredPosition, and not in between with half of the new values.
  if (!Same(anchorMin_, {0, 0}) || !Same(anchorMax_, {1, 1}) || !Same(sizeDelta_, {0, 0})) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    Changed();
  }
  SetAnchoredPosition({0, 0});
}

UiRect RectTransform::localRect() const {
  if (node() == nullptr) return LocalRectIn(*this, {});
  Layout scratch;
  return LayoutOf(*node(), scratch).frame.local;
}

UiRect RectTransform::Rect() const {
  if (node() == nullptr) return LocalRectIn(*this, {});
  Layout scratch;
  const UiFrame& f = LayoutOf(*node(), scratch).frame;
  return TransformRect(f.toCanvas, f.local);
}

void RectTransform::GetCanvasCorners(Vec2 (&out)[4]) const {
  Layout scratch;
  const UiFrame f =
      node() != nullptr ? LayoutOf(*node(), scratch).frame : UiFrame{{}, LocalRectIn(*this, {})};
  const UiRect& r = f.local;
  // From the rect's lower left corner by way of the upper left to the lower right, each
  // transformed on its own, so the corners follow a rotation.
  out[0] = f.toCanvas.Apply({r.x, r.y});
  out[1] = f.toCanvas.Apply({r.x, r.yMax()});
  out[2] = f.toCanvas.Apply({r.xMax(), r.yMax()});
  out[3] = f.toCanvas.Apply({r.xMax(), r.y});
}

Vec2 RectTransform::canvasPosition() const {
  if (node() == nullptr) return {};
  Layout scratch;
  return LayoutOf(*node(), scratch).frame.toCanvas.Apply({0, 0});
}

void RectTransform::SetCanvasPosition(Vec2 point) {
  if (node() == nullptr) return;
  Layout scratch;
  // The screen alone decides where a root stands, so there is nothing to move.
  if (LayoutOf(*node(), scratch).root) return;
  const UiFrame parent = UiFrameOf(*node()->parent());
  UiMatrix inverse;
  if (!parent.toCanvas.Invert(inverse)) return;
  const Vec2 want = inverse.Apply(point);
  const Vec2 now = PivotInParent(*this, parent.local);
  // Only the difference is added, which leaves the anchors' part out of it: a pivot at (30, 0)
  // wanted at (50, 0) takes an anchored position of (10, 0) to (30, 0).
  SetAnchoredPosition(anchoredPosition() + (want - now));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  if (node() == nullptr) return false;
  Layout scratch;
  const UiFrame& f = LayoutOf(*node(), scratch).frame;
  UiMatrix inverse;
  return f.toCanvas.Invert(inverse) && f.local.Contains(inverse.Apply(screen));
}

// Runs every LateUpdate: with nothing changed it only reads this node's cached layout.
void RectTransform::SyncLocalPosition() {
  if (node() == nullptr) return;
  Node& n = *node();
  const Vec3 p = n.localPosition();
  // Nothing moved it and nothing above changed since the last sync: it stands where it was written.
  if (!n.layoutStale() && Same({p.x, p.y}, written_) && layout_.screen == ScreenSize(n)) return;
  SetPlacement(anchoredPosition(), {p.x, p.y});  // the pending move is now part of it: count it once
  Layout scratch;
  const Layout& layout = LayoutOf(n, scratch);
  Vec2 at;
  if (layout.root) {
    if (!layout.canvas) return;  // not (yet) in a canvas: leave it where it is
    at = layout.frame.toCanvas.Apply({0, 0});
  } else {
    at = PivotInParent(*this, layout.parentLocal);
  }
  if (p.x != at.x || p.y != at.y) n.SetLocalPosition({at.x, at.y, p.z});
  // Passes the field, not anchoredPosition(): the node already stands at `at` while written_ holds
  // the old place. If a wider parent took it from x = 60 to 80, the getter would turn a stored 10
  // into 30.
  SetPlacement(anchoredPosition_, at);
}

bool RectTransform::Configure(const JsonValue& s, std::string& error) {
  constexpr float kBig = 1e6f;
  // Marked stale before reading, because a bad key returns early when the keys before it may
  // already be stored.
  Changed();
  if (!uisettings::Vector2(s, "anchorMin", anchorMin_, error, 0, 1) ||
      !uisettings::Vector2(s, "anchorMax", anchorMax_, error, 0, 1) ||
      !uisettings::Vector2(s, "pivot", pivot_, error, -kBig, kBig) ||
      !uisettings::Vector2(s, "anchoredPosition", anchoredPosition_, error, -kBig, kBig) ||
      !uisettings::Vector2(s, "sizeDelta", sizeDelta_, error, -kBig, kBig))
    return false;
  // Equal anchors are allowed: they pin the rect to a point, and the size delta is then its whole
  // size.
  if (anchorMin_.x > anchorMax_.x || anchorMin_.y > anchorMax_.y) {
    error = "anchorMin: must not exceed anchorMax on either axis";
    return false;
  }
  return true;
}

}  // namespace engine
