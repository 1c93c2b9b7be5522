/*
 * Canvas and CanvasGroup answer questions about a node by walking its parent chain on each call,
 * with no cached result, so a moved node or a toggled group counts at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  if (node() == nullptr) return true;
  for (const Node* n = node()->parent(); n != nullptr; n = n->parent())
    if (n->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

bool Canvas::Configure(const JsonValue& s, std::string& error) {
  return settings::Integer(s, "sortingLayer", sortingLayer, error) &&
         settings::Integer(s, "sortingOrder", sortingOrder, error) &&
         settings::Boolean(s, "overrideSorting", overrideSorting, error);
}

void Canvas::LateUpdate() {
  // A RectTransform writes its node's position itself, so only a canvas without one is centred
  // here.
  if (node()->GetComponent<RectTransform>() != nullptr || !isRootCanvas()) return;
  const Vec3 p = node()->localPosition();
  const Vec2 screen = engine().ScreenSize();
  const float x = screen.x / 2, y = screen.y / 2;
  if (p.x != x || p.y != y) node()->SetLocalPosition({x, y, p.z});
}

void CanvasGroup::SetAlpha(float a) {
  // std::clamp would let a NaN through, and one NaN spoils the whole product in AlphaAt; a value
  // that is not finite becomes fully opaque.
  alpha_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
}

float CanvasGroup::AlphaAt(const Node& node) {
  float alpha = 1;
  // The node's own group counts too: 0.5 here under a group of 0.5 gives 0.25.
  for (const Node* n = &node; n != nullptr; n = n->parent())
    if (const auto* g = n->GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) alpha *= g->alpha();
  return alpha;
}

bool CanvasGroup::InteractableAt(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent())
    if (const auto* g = n->GetComponent<CanvasGroup>(); g != nullptr && g->enabled() && !g->interactable)
      return false;
  return true;
}

bool CanvasGroup::Configure(const JsonValue& s, std::string& error) {
  // Read into a local, so a failed read leaves alpha_ as it was.
  float a = alpha_;
  if (!uisettings::Number(s, "alpha", a, error, 0, 1)) return false;
  alpha_ = a;
  return settings::Boolean(s, "interactable", interactable, error) &&
         settings::Boolean(s, "blocksRaycasts", blocksRaycasts, error);
}

}  // namespace engine
