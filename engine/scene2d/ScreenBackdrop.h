#pragma once
// Marks the world sprite on this node as the scene's backdrop. The window draws it before every
// other sprite (whatever its sorting), and where the display is taller or wider than the design
// screen it scales the sprite up about its centre, keeping its proportions, until it covers the
// letterbox bands as well; it is never scaled down. Without bands it is drawn as it is.

#include "engine/core/Component.h"

namespace engine {

class ScreenBackdrop : public Component {
  ENGINE_COMPONENT(ScreenBackdrop)
};

}  // namespace engine
