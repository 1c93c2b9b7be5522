/*
 * A click reaches `onClick` only if the button is interactable when the click is delivered, so one
 * switched off during the press stays silent.
 */
#include "engine/ui/Button.h"

#include "engine/core/Node.h"
#include "engine/data/Settings.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*node());
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) onClick.Invoke();
}

bool Button::Configure(const JsonValue& s, std::string& error) {
  return settings::Boolean(s, "interactable", interactable, error);
}

}  // namespace engine
