/*
 * Shows the pressed picture while a press is held and invokes onClick for a click; pointer up and
 * disabling both end the press through Release.
 */
#include "engine/ui/Button.h"

#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*node());
}

void Button::OnPointerDown(const PointerEventData& /*data*/) {
  // A second pointer on a held button stops here; otherwise it would save the pressed picture as
  // the normal one.
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  if (auto* image = GetComponent<Image>(); image != nullptr && !pressedSprite.empty()) {
    // Saved at each press, so a sprite changed between presses is the one that comes back.
    normalSprite_ = image->sprite;
    image->sprite = pressedSprite;
  }
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
  Release();
}

void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  if (auto* image = GetComponent<Image>(); image != nullptr && !pressedSprite.empty())
    image->sprite = normalSprite_;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) onClick.Invoke();
}

bool Button::Configure(const JsonValue& s, std::string& error) {
  return settings::Boolean(s, "interactable", interactable, error) &&
         settings::String(s, "pressedSprite", pressedSprite, error);
}

}  // namespace engine
