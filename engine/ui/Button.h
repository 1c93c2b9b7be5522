#pragma once
// A button: a tap is a pointer down and a pointer up over the same button (over any raycast target
// at or below its node, the nearest button above the target taking it). Skins name their buttons
// "Btn_..." so views can find them by name; the button component is what takes the click. With a
// `pressedSprite` the Image on the button's node shows it while the button is held down.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Component, public IPointerHandler {
  ENGINE_COMPONENT(Button)
 public:
  bool interactable = true;
  UiEvent<> onClick;
  /// The picture while held down (a resource path); empty: the picture does not change.
  std::string pressedSprite;

  /// Held down right now.
  bool pressed() const { return pressed_; }

  /// Interactable, active and enabled, and no CanvasGroup above it switches interaction off.
  bool IsInteractable() const;

  uint32_t HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void OnDisable() override { Release(); }

 private:
  void Release();

  bool pressed_ = false;
  std::string normalSprite_;
};

}  // namespace engine
