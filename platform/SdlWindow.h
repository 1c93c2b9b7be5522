#pragma once
// The desktop window: an SDL window in portrait that shows the design resolution scaled and
// letterboxed, draws the scene's sprites through the main camera, and turns mouse and touch input
// into the engine's pointer events.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "platform/SdlText.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
class ITextMeasurer;
class Node;
}  // namespace engine

namespace platform {

inline constexpr int kDesignWidth = 1080;
inline constexpr int kDesignHeight = 1920;

class SdlUi;

class SdlWindow {
 public:
  /// Null (with `error` set) when no display can be opened.
  /// `text` names the font for UI texts (found through fontconfig by default).
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string& error, bool software = false,
                                         const SdlTextSettings& text = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Handles pending OS events; false once the window was closed.
  bool PumpEvents(engine::Engine& engine);
  /// Draws one frame of the scene and presents it.
  void Render(engine::Engine& engine);
  /// A design-resolution point (origin bottom left) in the window's pixels (origin top left).
  engine::Vec2 ToWindowPixels(engine::Vec2 design) const;
  /// Saves the last rendered frame as PNG; false (logged) on failure.
  bool SaveScreenshot(const std::string& file);
  /// A measurer reading the window's font, for EngineSettings::textMeasurer; null without a font.
  std::unique_ptr<engine::ITextMeasurer> MakeTextMeasurer() const;

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Texture* Texture(engine::Engine& engine, const std::string& sprite);
  void HandleEvent(engine::Engine& engine, const SDL_Event& event);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;  // null entries remember missing sprites
  bool open_ = true;
  std::shared_ptr<SdlFont> font_;  // null: no font, no text
  std::unique_ptr<SdlUi> ui_;
};

}  // namespace platform
