#pragma once
// Pointer events for the UI. The engine owns one event system and installs it as Input's UI handler,
// so every queued pointer event reaches it first, at the start of the frame:
//   - Down: the topmost raycast target under the point is found (engine/UiDrawList.h, walked
//     backwards; CanvasGroups with blocksRaycasts off skip their subtree; a HollowOutMask passes
//     taps inside its hole). With a target the event is the UI's: the world never sees it, and the
//     pointer stays the UI's until it is released. Without one, the world gets the event, and the
//     rest of that press too.
//   - Move: while the UI holds the pointer, drags (past `dragThreshold` design pixels); otherwise
//     only enter/exit for hover, and the world still gets the move.
//   - Up: while the UI holds the pointer, the up, then a click when the release is over the same
//     click handler that the press found, then the end of a drag.
// Events bubble: each kind goes to the first active, enabled component at or above the target that
// implements IPointerHandler and takes that kind. A handler that throws is logged and contained.

#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Component;
class Engine;
class Graphic;
class Node;

enum PointerEventKind : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerEnter = 1u << 3,
  kPointerExit = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
};

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;           // canvas space: design pixels, origin bottom left
  Vec2 pressPosition;      // where the press began
  Vec2 delta;              // since this pointer's previous event
  int clickCount = 0;      // clicks: 1, or more for quick repeats on the same handler
  Node* target = nullptr;  // the raycast target under the pointer, if any
};

/// Implemented by components that take pointer events (Button, and views' own buttons).
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  /// A mask of PointerEventKind: the kinds this handler takes (others bubble past it).
  virtual uint32_t HandledPointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

struct UiHit {
  Node* node = nullptr;
  Graphic* graphic = nullptr;  // null when a mask without a picture took it
  explicit operator bool() const { return node != nullptr; }
};

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  /// Input's UI handler: true when the UI took the event.
  bool HandlePointer(const PointerEvent& event);
  /// The topmost raycast target under a screen point, if any.
  UiHit Raycast(Vec2 screen);
  bool IsPointerOverUi(Vec2 screen) { return static_cast<bool>(Raycast(screen)); }
  /// The component that takes events of `kinds` (any of them) for a tap on `node`.
  static Component* FindHandler(Node* node, uint32_t kinds);
  /// Forgets the presses under way: their handlers get no up, click or drag end.
  void Reset() { pointers_.clear(); }

  float dragThreshold = 10;         // design pixels
  double doubleClickSeconds = 0.3;  // real time between clicks that count together

 private:
  enum class Owner { None, Ui, World };
  struct Pointer {
    int id = 0;
    Owner owner = Owner::None;
    bool dragging = false;
    Vec2 pressPosition, last;
    Handle<Component> down, up, click, drag, hover;
  };

  Pointer& PointerFor(int id);
  void Send(Component* handler, uint32_t kind, const PointerEventData& data);
  void Hover(Pointer& p, const UiHit& hit, const PointerEventData& data);

  Engine& engine_;
  UiDrawList list_;
  std::vector<Pointer> pointers_;
  Handle<Component> lastClick_;
  double lastClickTime_ = 0;
  int lastClickCount_ = 0;
};

}  // namespace engine
