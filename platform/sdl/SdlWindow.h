#pragma once
// The desktop window: an SDL window in portrait that shows the design resolution scaled and
// letterboxed, draws the scene's sprites through the main camera, and turns mouse and touch input
// into the engine's pointer events.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "platform/sdl/SdlText.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Camera;
class Engine;
class ITextMeasurer;
class Node;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace platform {

inline constexpr int kDesignWidth = 1080;
inline constexpr int kDesignHeight = 1920;

class SdlUi;

class SdlWindow {
 public:
  /// Null (with `error` set) when no display can be opened.
  /// `text` names the font for UI texts (found through fontconfig by default). `width` × `height` is
  /// the window's size in screen points (0: half the design size).
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string& error, bool software = false,
                                         const SdlTextSettings& text = {}, int width = 0, int height = 0);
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
  /// Draws `overlay` above the scene and gives it the events it takes (null: none). Not owned.
  void SetOverlay(class AdOverlay* overlay) { overlay_ = overlay; }
  /// Called with the key's name ("F12", "A", as SDL names it) when a key goes down (empty: none).
  void SetKeyHandler(std::function<void(const std::string& key)> handler) {
    keyHandler_ = std::move(handler);
  }
  /// A measurer reading the window's font, for EngineSettings::textMeasurer; null without a font.
  std::unique_ptr<engine::ITextMeasurer> MakeTextMeasurer() const;

 private:
  /// A world sprite or particle emitter to draw this frame, with its sort keys and the clip it is
  /// drawn in.
  struct DrawItem {
    const engine::SpriteRenderer* sprite;  // null for an emitter
    int layer;
    int order;
    uint32_t sequence;  // scene order, the last sort key
    int clip;           // index into clips_, or -1 for none
    bool backdrop;      // drawn first, covering the whole window (engine/scene2d/ScreenBackdrop.h)
    const engine::ParticleSystem* particles = nullptr;  // instead of a sprite
  };
  /// A clip in design pixels (origin top left), or `empty` when nothing below it shows.
  struct Clip {
    int x, y, w, h;
    bool empty;
  };

  SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Texture* Texture(engine::Engine& engine, const std::string& sprite);
  void HandleEvent(engine::Engine& engine, const SDL_Event& event);
  /// Lists the active sprites of `node`'s tree in items_, and the clips they are drawn in in clips_.
  void Collect(const engine::Node* node, const engine::Camera& camera, int clip);
  /// The sprite's rect in design pixels (origin top left), posed by its animator.
  SDL_FRect Place(const DrawItem& item, const engine::Camera& camera, float pixelsPerUnit) const;
  void DrawSprite(engine::Engine& engine, const engine::SpriteRenderer& sprite, const SDL_FRect& dst);
  /// Draws the backdrops in window pixels, scaled up to cover the letterbox bands too.
  void DrawBackdrops(engine::Engine& engine, const engine::Camera& camera, float pixelsPerUnit);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;  // null entries remember missing sprites
  std::vector<DrawItem> items_;                   // kept between frames, so drawing does not allocate
  std::vector<Clip> clips_;
  bool open_ = true;
  std::shared_ptr<SdlFont> font_;  // null: no font, no text
  std::unique_ptr<SdlUi> ui_;
  class AdOverlay* overlay_ = nullptr;
  std::function<void(const std::string& key)> keyHandler_;
};

}  // namespace platform
