/*
 * Passes a click on to onClick only while the button accepts input, which is worked out afresh
 * from its flag, its activity and CanvasGroup's answer for its node.
 */
#include "engine/Button.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Settings.h"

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
