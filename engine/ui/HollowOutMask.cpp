/*
 * Decides whether a canvas point falls into the mask's hole. PassesThrough asks Hole, which takes
 * the target's current rect or else the fixed one, while target() looks the path up when it has no
 * live handle.
 */
#include "engine/ui/HollowOutMask.h"

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

// `target_` is left empty so that the copy looks up the path from its own node.
HollowOutMask::HollowOutMask(const HollowOutMask& other)
    : Component(other),
      targetPath(other.targetPath),
      padding(other.padding),
      hasHole_(other.hasHole_),
      hole_(other.hole_) {}

void HollowOutMask::SetTarget(RectTransform* target) {
  target_ = target;
}

RectTransform* HollowOutMask::target() const {
  if (RectTransform* t = target_.Get()) return t;
  if (targetPath.empty() || node() == nullptr) return nullptr;
  Node* n = node()->Find(targetPath);
  if (n == nullptr) n = node()->engine().Find(targetPath);
  // A failed lookup is not remembered, so each call searches again until the node exists.
  target_ = n != nullptr ? n->GetComponent<RectTransform>() : nullptr;
  return target_.Get();
}

void HollowOutMask::SetHole(UiRect canvasRect) {
  hole_ = canvasRect;
  hasHole_ = true;
}

// The path has to go too, or target() would find the target again and reopen the hole.
void HollowOutMask::ClearHole() {
  hasHole_ = false;
  target_.Reset();
  targetPath.clear();
}

bool HollowOutMask::Hole(UiRect& out) const {
  UiRect r;
  if (const RectTransform* t = target()) {
    // An inactive target closes the hole; the fixed rect is not used instead.
    if (!t->isActiveAndEnabled()) return false;
    r = t->Rect();
  } else if (hasHole_) {
    r = hole_;
  } else {
    return false;
  }
  // Padding counts on both sides: x 100 and width 50 with padding 10 become x 90 and width 70.
  out = {r.x - padding.x, r.y - padding.y, r.width + 2 * padding.x, r.height + 2 * padding.y};
  return true;
}

bool HollowOutMask::PassesThrough(Vec2 canvasPoint) const {
  UiRect hole;
  return Hole(hole) && hole.Contains(canvasPoint);
}

bool HollowOutMask::Configure(const JsonValue& s, std::string& error) {
  if (!settings::String(s, "target", targetPath, error) ||
      !uisettings::Vector2(s, "padding", padding, error, -1e5f, 1e5f))
    return false;
  if (const JsonValue* v = s.Find("hole"); v != nullptr && !v->IsNull()) {
    float p[4] = {0, 0, 0, 0};
    bool ok = v->IsArray() && v->Size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) {
      const auto d = v->Items()[i].AsDouble();
      ok = d.has_value() && *d > -1e6 && *d < 1e6 && (i < 2 || *d >= 0);
      if (ok) p[i] = static_cast<float>(*d);
    }
    if (!ok) {
      error = "hole: expected [x, y, width, height] in canvas pixels, with no negative size";
      return false;
    }
    SetHole({p[0], p[1], p[2], p[3]});
  }
  return true;
}

}  // namespace engine
