/*
 * Routes each pointer event to component handlers and tells the caller whether the UI took it. A
 * press raycasts once, looks up the handlers for its down, up, click and drag, and keeps them in
 * the pointer's slot; later moves and the release use that slot instead of searching afresh,
 * except that a click also needs the handler under the release point. Handlers can call back into
 * this object and change the list of slots, so the code copies what it needs and updates the slot
 * before it sends.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/HollowOutMask.h"

namespace engine {

UiHit EventSystem::Raycast(Vec2 screen) {
  // Built anew for each raycast, so the answer reflects the tree as it is now, including what a
  // handler has just changed.
  list_.Build(engine_);
  const std::vector<UiItem>& items = list_.items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycast) continue;
    UiMatrix inverse;
    // The point is taken into the item's own space, so a rotated rect is tested exactly; an item
    // whose matrix has no inverse, such as one scaled to zero, cannot be hit.
    if (!it->toCanvas.Invert(inverse) || !it->local.Contains(inverse.Apply(screen))) continue;
    if (it->mask != nullptr && it->mask->PassesThrough(screen)) continue;  // look below the hole
    return {it->node, it->graphic};
  }
  return {};
}

Component* EventSystem::FindHandler(Node* node, uint32_t kinds) {
  for (Node* n = node; n != nullptr; n = n->parent())
    for (size_t i = 0; i < n->componentCount(); ++i) {
      Component* c = n->GetComponentAt(i);
      // A disabled handler does not end the search: the next component, or one further up, can
      // still take the event.
      if (!c->isActiveAndEnabled()) continue;
      if (const auto* h = ComponentAs<IPointerHandler>(c);
          h != nullptr && (h->HandledPointerEvents() & kinds))
        return c;
    }
  return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  // Touches bring new ids; an idle slot is taken over so the list stays small.
  for (Pointer& p : pointers_)
    if (p.owner == Owner::None && !p.hover) {
      p = {};
      p.id = id;
      return p;
    }
  // Growing the vector can move the slots, so a Pointer reference obtained earlier must not be
  // used after this.
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

void EventSystem::Send(Component* handler, uint32_t kind, const PointerEventData& data) {
  // Checked again at sending time, since an earlier handler of the same event may have disabled
  // this one.
  if (handler == nullptr || !handler->isActiveAndEnabled()) return;
  auto* h = dynamic_cast<IPointerHandler*>(handler);
  if (h == nullptr || (h->HandledPointerEvents() & kind) == 0) return;
  try {
    switch (kind) {
      case kPointerDown:
        h->OnPointerDown(data);
        break;
      case kPointerUp:
        h->OnPointerUp(data);
        break;
      case kPointerClick:
        h->OnPointerClick(data);
        break;
      case kPointerEnter:
        h->OnPointerEnter(data);
        break;
      case kPointerExit:
        h->OnPointerExit(data);
        break;
      case kBeginDrag:
        h->OnBeginDrag(data);
        break;
      case kDrag:
        h->OnDrag(data);
        break;
      case kEndDrag:
        h->OnEndDrag(data);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    LogError(std::string(handler->TypeName()) + " pointer handler threw: " + e.what());
  } catch (...) {
    LogError(std::string(handler->TypeName()) + " pointer handler threw an unknown exception");
  }
}

void EventSystem::Hover(Pointer& p, const UiHit& hit, const PointerEventData& data) {
  const Handle<Component> now = hit ? FindHandler(hit.node, kPointerEnter | kPointerExit) : nullptr;
  const Handle<Component> before = p.hover;
  if (now.Get() == before.Get()) return;
  // Stored before sending, because the exit handler may change the slots and leave `p` dangling.
  p.hover = now;
  Send(before.Get(), kPointerExit, data);
  Send(now.Get(), kPointerEnter, data);
}

bool EventSystem::HandlePointer(const PointerEvent& e) {
  Pointer& p = PointerFor(e.pointerId);
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.screen;
  data.delta = e.screen - p.last;
  data.pressPosition = p.pressPosition;
  p.last = e.screen;
  switch (e.phase) {
    case PointerPhase::Down: {
      const UiHit hit = Raycast(e.screen);
      data.target = hit.node;
      data.pressPosition = p.pressPosition = e.screen;
      p.dragging = false;
      p.owner = hit ? Owner::Ui : Owner::World;
      // Each kind is looked up on its own, so a child can take the down while a parent takes the
      // click.
      p.down = hit ? FindHandler(hit.node, kPointerDown) : nullptr;
      p.up = hit ? FindHandler(hit.node, kPointerUp) : nullptr;
      p.click = hit ? FindHandler(hit.node, kPointerClick) : nullptr;
      p.drag = hit ? FindHandler(hit.node, kBeginDrag | kDrag | kEndDrag) : nullptr;
      // Handlers may reach back into the event system: nothing below reads `p`.
      const Handle<Component> down = p.down;
      Hover(p, hit, data);
      Send(down.Get(), kPointerDown, data);
      // The target alone decides: a picture with no handler above it still keeps the press from
      // the world.
      return static_cast<bool>(hit);
    }
    case PointerPhase::Move: {
      if (p.owner != Owner::Ui) {
        const UiHit hit = Raycast(e.screen);
        data.target = hit.node;
        Hover(p, hit, data);
        return false;
      }
      // Handlers may reach back into the event system: decide everything before sending.
      const Handle<Component> drag = p.drag;
      const Vec2 from = p.pressPosition;
      // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10
      // away and begins the drag; that same move then sends kDrag as well.
      const bool begin = !p.dragging && drag.Get() != nullptr &&
                         Distance(Vec3{e.screen.x, e.screen.y, 0}, Vec3{from.x, from.y, 0}) >= dragThreshold;
      if (begin) p.dragging = true;
      const bool dragging = p.dragging;
      if (begin) Send(drag.Get(), kBeginDrag, data);
      if (dragging) Send(drag.Get(), kDrag, data);
      return true;
    }
    case PointerPhase::Up: {
      // A press that began in the world ends there, even when it is released over the UI.
      if (p.owner == Owner::World) {
        p.owner = Owner::None;
        return false;
      }
      const UiHit hit = Raycast(e.screen);
      data.target = hit.node;
      if (p.owner != Owner::Ui) return static_cast<bool>(hit);  // a release whose press nobody saw
      const Handle<Component> up = p.up, pressed = p.click;
      // Left empty unless a drag began, so a press that stayed under the threshold gets no drag
      // end.
      const Handle<Component> drag = p.dragging ? p.drag : Handle<Component>();
      p.owner = Owner::None;
      p.dragging = false;
      p.down = p.up = p.click = p.drag = nullptr;
      Send(up.Get(), kPointerUp, data);
      Component* click = hit ? FindHandler(hit.node, kPointerClick) : nullptr;
      if (click != nullptr && click == pressed.Get()) {
        const double now = engine_.time().unscaledTime;
        // Each click is compared with the one before it, not with the first: clicks on one handler
        // at 1.0, 1.25 and 1.5 seconds count 1, 2, 3, and one at 2.0 starts again at 1.
        const bool repeat = lastClick_.Get() == click && now - lastClickTime_ <= doubleClickSeconds;
        lastClickCount_ = repeat ? lastClickCount_ + 1 : 1;
        lastClick_ = click;
        lastClickTime_ = now;
        data.clickCount = lastClickCount_;
        Send(click, kPointerClick, data);
      }
      Send(drag.Get(), kEndDrag, data);
      return true;
    }
  }
  return false;
}

}  // namespace engine
