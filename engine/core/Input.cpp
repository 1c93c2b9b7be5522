#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
  downThisFrame_ = false;
  upThisFrame_ = false;
  frame_.swap(queued_);  // both keep their capacity, so steady frames do not allocate
  queued_.clear();
  for (const PointerEvent& e : frame_) {
    if (uiHandler_ && uiHandler_(e)) continue;
    position_ = e.screen;
    switch (e.phase) {
      case PointerPhase::Down:
        downThisFrame_ = true;
        held_ = true;
        break;
      case PointerPhase::Up:
        upThisFrame_ = true;
        held_ = false;
        break;
      case PointerPhase::Move:
        break;
    }
  }
  frame_.clear();
}

}  // namespace engine
