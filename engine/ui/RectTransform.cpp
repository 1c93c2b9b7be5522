#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

Vec2 ScreenSize(const Node& node) {
  IDevice& device = node.engine().device();
  return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

// The pivot's place in the parent's space: the anchors' reference point plus the anchored position.
Vec2 PivotInParent(const RectTransform& rt, const UiRect& parent) {
  const Vec2 lo = rt.anchorMin(), hi = rt.anchorMax(), pivot = rt.pivot();
  const Vec2 reference{parent.x + parent.width * (lo.x + (hi.x - lo.x) * pivot.x),
                       parent.y + parent.height * (lo.y + (hi.y - lo.y) * pivot.y)};
  return reference + rt.anchoredPosition();
}

UiRect LocalRectIn(const RectTransform& rt, const UiRect& parent) {
  const Vec2 lo = rt.anchorMin(), hi = rt.anchorMax(), pivot = rt.pivot(), delta = rt.sizeDelta();
  const Vec2 size{(hi.x - lo.x) * parent.width + delta.x, (hi.y - lo.y) * parent.height + delta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

const Node* UiRootOf(const Node& node) {
  const Node* top = &node;
  const Node* canvas = nullptr;
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    if (n->GetComponent<Canvas>() != nullptr) canvas = n;
    top = n;
  }
  return canvas != nullptr ? canvas : top;
}

UiFrame FrameBelow(const Node& node, const Node* root) {
  if (&node == root || node.parent() == nullptr) return UiRootFrame(node);
  return UiChildFrame(FrameBelow(*node.parent(), root), node);
}

}  // namespace

bool IsUiRoot(const Node& node) {
  if (node.parent() == nullptr) return true;
  if (node.GetComponent<Canvas>() == nullptr) return false;
  for (const Node* n = node.parent(); n != nullptr; n = n->parent())
    if (n->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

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
    frame.local = parent.local;
  }
  const Vec3 scale = child.localScale();
  frame.toCanvas = parent.toCanvas * UiMatrix::FromTRS(at, child.localEulerAngles().z, {scale.x, scale.y});
  return frame;
}

UiFrame UiFrameOf(const Node& node) {
  return FrameBelow(node, UiRootOf(node));
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  SyncLocalPosition();
}

void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  SyncLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  SyncLocalPosition();
}

Vec2 RectTransform::anchoredPosition() const {
  if (node() == nullptr) return anchoredPosition_;
  const Vec3 p = node()->localPosition();
  return anchoredPosition_ + Vec2{p.x, p.y} - written_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchoredPosition_ = p;
  if (node() == nullptr) return;
  const Vec3 local = node()->localPosition();
  written_ = {local.x, local.y};  // nothing pending: the new value stands as given
  SyncLocalPosition();
}

void RectTransform::SetSize(Vec2 size) {
  const UiRect parent =
      node() == nullptr || IsUiRoot(*node()) ? UiRect{} : UiFrameOf(*node()->parent()).local;
  sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                size.y - (anchorMax_.y - anchorMin_.y) * parent.height};
  SyncLocalPosition();
}

void RectTransform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  SetAnchoredPosition({0, 0});
}

UiRect RectTransform::localRect() const {
  if (node() == nullptr) return LocalRectIn(*this, {});
  return UiFrameOf(*node()).local;
}

UiRect RectTransform::Rect() const {
  if (node() == nullptr) return LocalRectIn(*this, {});
  const UiFrame f = UiFrameOf(*node());
  return TransformRect(f.toCanvas, f.local);
}

void RectTransform::GetCanvasCorners(Vec2 (&out)[4]) const {
  const UiFrame f = node() != nullptr ? UiFrameOf(*node()) : UiFrame{{}, LocalRectIn(*this, {})};
  const UiRect& r = f.local;
  out[0] = f.toCanvas.Apply({r.x, r.y});
  out[1] = f.toCanvas.Apply({r.x, r.yMax()});
  out[2] = f.toCanvas.Apply({r.xMax(), r.yMax()});
  out[3] = f.toCanvas.Apply({r.xMax(), r.y});
}

Vec2 RectTransform::canvasPosition() const {
  if (node() == nullptr) return {};
  return UiFrameOf(*node()).toCanvas.Apply({0, 0});
}

void RectTransform::SetCanvasPosition(Vec2 point) {
  if (node() == nullptr || IsUiRoot(*node())) return;
  const UiFrame parent = UiFrameOf(*node()->parent());
  UiMatrix inverse;
  if (!parent.toCanvas.Invert(inverse)) return;
  const Vec2 want = inverse.Apply(point);
  const Vec2 now = PivotInParent(*this, parent.local);
  SetAnchoredPosition(anchoredPosition() + (want - now));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  if (node() == nullptr) return false;
  const UiFrame f = UiFrameOf(*node());
  UiMatrix inverse;
  return f.toCanvas.Invert(inverse) && f.local.Contains(inverse.Apply(screen));
}

void RectTransform::SyncLocalPosition() {
  if (node() == nullptr) return;
  Node& n = *node();
  anchoredPosition_ = anchoredPosition();
  const Vec3 p = n.localPosition();
  written_ = {p.x, p.y};  // the pending move is now part of anchoredPosition_: count it once
  Vec2 at;
  if (IsUiRoot(n)) {
    if (n.GetComponent<Canvas>() == nullptr) return;  // not (yet) in a canvas: leave it where it is
    at = UiRootFrame(n).toCanvas.Apply({0, 0});
  } else {
    at = PivotInParent(*this, UiFrameOf(*n.parent()).local);
  }
  if (p.x != at.x || p.y != at.y) n.SetLocalPosition({at.x, at.y, p.z});
  written_ = at;
}

bool RectTransform::Configure(const JsonValue& s, std::string& error) {
  constexpr float kBig = 1e6f;
  if (!uisettings::Vector2(s, "anchorMin", anchorMin_, error, 0, 1) ||
      !uisettings::Vector2(s, "anchorMax", anchorMax_, error, 0, 1) ||
      !uisettings::Vector2(s, "pivot", pivot_, error, -kBig, kBig) ||
      !uisettings::Vector2(s, "anchoredPosition", anchoredPosition_, error, -kBig, kBig) ||
      !uisettings::Vector2(s, "sizeDelta", sizeDelta_, error, -kBig, kBig))
    return false;
  if (anchorMin_.x > anchorMax_.x || anchorMin_.y > anchorMax_.y) {
    error = "anchorMin: must not exceed anchorMax on either axis";
    return false;
  }
  return true;
}

}  // namespace engine
