#pragma once
// A Canvas marks a UI tree. A root canvas (no Canvas above it) covers the screen and draws after the
// world's sprites, canvases ordered by (sortingLayer, sortingOrder) and then by scene order; inside
// one canvas graphics draw in hierarchy order, depth first, parents before children. A nested
// canvas with overrideSorting sorts on its own with its own layer and order; without it, it draws
// as part of the canvas above. A disabled Canvas hides its tree.
//
// A CanvasGroup fades everything below it (alphas multiply down the tree), can make the buttons
// below it non-interactable, and with blocksRaycasts off lets taps through its whole subtree.

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Node;

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool overrideSorting = false;

  /// No Canvas above this one.
  bool isRootCanvas() const;

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  /// A root canvas without a RectTransform keeps its node at the screen centre, so node positions
  /// below it read as canvas pixels.
  void LateUpdate() override;
};

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  bool interactable = true;
  bool blocksRaycasts = true;

  float alpha() const { return alpha_; }
  /// Clamped to 0..1 (a fade tween may overshoot).
  void SetAlpha(float a);

  /// The product of the alphas of the enabled groups on `node` and above it.
  static float AlphaAt(const Node& node);
  /// False when an enabled group on `node` or above it is not interactable.
  static bool InteractableAt(const Node& node);

  bool Configure(const JsonValue& settings, std::string& error) override;

 private:
  float alpha_ = 1;
};

}  // namespace engine
