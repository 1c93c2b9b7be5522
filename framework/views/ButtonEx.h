#pragma once
// The extended button views put on "Btn_" nodes that carry no standard button: every pointer event
// of the node (its graphics and those below it) goes to one handler with the event's kind. A click
// carries its count, so that a quick second click reads as a double click.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace candrel {

class ButtonEx : public engine::Component, public engine::IPointerHandler {
  ENGINE_COMPONENT(ButtonEx)
 public:
  std::function<void(engine::PointerEventKind, const engine::PointerEventData&)> onEvent;

  uint32_t HandledPointerEvents() const override {
    return engine::kPointerDown | engine::kPointerUp | engine::kPointerClick | engine::kPointerEnter |
           engine::kPointerExit | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
  }
  void OnPointerDown(const engine::PointerEventData& d) override { Send(engine::kPointerDown, d); }
  void OnPointerUp(const engine::PointerEventData& d) override { Send(engine::kPointerUp, d); }
  void OnPointerClick(const engine::PointerEventData& d) override { Send(engine::kPointerClick, d); }
  void OnPointerEnter(const engine::PointerEventData& d) override { Send(engine::kPointerEnter, d); }
  void OnPointerExit(const engine::PointerEventData& d) override { Send(engine::kPointerExit, d); }
  void OnBeginDrag(const engine::PointerEventData& d) override { Send(engine::kBeginDrag, d); }
  void OnDrag(const engine::PointerEventData& d) override { Send(engine::kDrag, d); }
  void OnEndDrag(const engine::PointerEventData& d) override { Send(engine::kEndDrag, d); }

 private:
  void Send(engine::PointerEventKind kind, const engine::PointerEventData& d) {
    if (onEvent) onEvent(kind, d);
  }
};

}  // namespace candrel
