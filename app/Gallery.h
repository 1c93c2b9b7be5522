#pragma once
// The developer gallery (candrel --gallery): every dialog skin under the data folder's Dialog/ is
// opened over the game, laid out, checked and closed with its show style; then every show style is
// played opening and closing on one dialog. Each step is checked (the skin opened and came to rest,
// its texts fit their boxes, its pictures stay on the screen, the animation moved and ended, the
// dialog was gone after closing) and reported in one line.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace candrel {

struct GalleryHooks {
  /// After every frame (the window draws it); may be empty.
  std::function<void()> afterFrame;
  /// Saves the frame on show under a name such as "DialogChallenge.png"; empty: no pictures.
  std::function<bool(const std::string&)> screenshot;
};

/// Runs the gallery at fixed steps of `step` seconds; returns the number of failed checks. Each
/// step's line goes to `report`.
int RunGallery(engine::Engine& engine, float step, const GalleryHooks& hooks, std::string& report);

}  // namespace candrel
