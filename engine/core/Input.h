#pragma once
// Pointer input. The platform (or a test) queues pointer events; at the start of each frame the
// engine hands them to the UI first (a handler that may consume each event) and keeps the rest as
// this frame's world pointer state, read by game code during the frame.

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 screen;  // pixels of the design resolution, origin at the bottom left
  int pointerId = 0;
};

class Input {
 public:
  /// Queues an event for the next frame.
  void Push(const PointerEvent& event) { queued_.push_back(event); }
  /// Set by the UI: returns true when it consumed the event.
  void SetUiHandler(std::function<bool(const PointerEvent&)> handler) { uiHandler_ = std::move(handler); }

  /// Called by the engine at the start of a frame.
  void BeginFrame();

  bool GetMouseButtonDown() const { return downThisFrame_; }
  bool GetMouseButtonUp() const { return upThisFrame_; }
  bool GetMouseButton() const { return held_; }
  Vec2 mousePosition() const { return position_; }

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  std::function<bool(const PointerEvent&)> uiHandler_;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  bool held_ = false;
  Vec2 position_;
};

}  // namespace engine
