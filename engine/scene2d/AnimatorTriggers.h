#pragma once
// The triggers of the tile animator that the renderer poses: the game fires them on a tile's
// Animator, the window reads the last one back to draw the hint pulse, the lone-tile shake and the
// landing squash. Kept here so that both sides name the same strings without the window knowing
// the board.

#include <string_view>

namespace engine::AnimatorTriggers {

/// The tile is part of the suggested group: it pulses until another trigger fires.
inline constexpr std::string_view kSuggestedMatch = "SuggestedMatch";
/// The tile was tapped but matches nothing: a short horizontal shake.
inline constexpr std::string_view kNoMatches = "NoMatches";
/// The tile has landed after a fall: a short squash.
inline constexpr std::string_view kFalling = "Falling";

}  // namespace engine::AnimatorTriggers
