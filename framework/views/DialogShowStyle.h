#pragma once
// The opening and closing animations of the dialogs' show styles. Every tween acts on the dialog's
// skin and lasts the dialog's OpenDuration: a move from the style's start offset to (0, 0) with an
// in-out sine ease, a scale from 0 to 1 (linear), a whole turn about the view axis (in-out
// sine, clockwise unless the dialog says otherwise) and a fade of the skin's canvas group from 0 to
// 1 (out-quad). Opening plays them forwards; closing jumps them to their end and plays them
// backwards. The finishing tween's end calls `done` once; tweens die with the skin, so `done` never
// runs after the dialog is gone. Normal finishes at once; Custom is the dialog's own business.

#include <functional>

#include "engine/core/Math.h"
#include "framework/views/ViewTypes.h"

namespace engine {
class Node;
}

namespace candrel {

class DialogBase;

/// What a show style animates.
struct ShowStyleTweens {
  bool move = false;
  engine::Vec2 from;  // start offset; with `randomStart` drawn inside the skin's rect instead
  bool randomStart = false;
  bool scale = false;
  bool rotate = false;
  bool fade = false;
};
/// The tweens of `style` (none for Normal and Custom). The finishing tween is the move when there
/// is one, else the scale, else the fade.
ShowStyleTweens TweensOf(DialogShowStyle style);

/// Plays `style` on `skin` forwards (`open`) or backwards, then calls `done` (at once for Normal).
/// Tweens already running on the skin are stopped first, their callbacks dropped.
void StartShowDialog(engine::Node* skin, DialogShowStyle style, float duration, bool isClockwise, bool open,
                     std::function<void()> done);

}  // namespace candrel
