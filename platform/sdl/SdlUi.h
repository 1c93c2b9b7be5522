#pragma once
// Draws the engine's UI (engine/UiDrawList.h) with an SDL renderer, after the world's sprites:
// images from sprites or plain colours, tinted and faded by their CanvasGroups; horizontal and
// vertical fills by clipping, radial fills as a triangle fan, rounded corners as polygons; hollow
// masks around their hole; texts laid out by engine/TextLayout.h with the real font and drawn glyph
// by glyph from a texture cache; skeletons as their picture moved by the current pose (or a rounded
// box without one) and particle emitters as dots flying out. Turned or flipped nodes go through
// SDL_RenderGeometry.
// Buffers and caches are kept between frames, so a steady UI draws without allocating.

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"
#include "platform/sdl/SdlText.h"

namespace engine {
class Engine;
class HollowOutMask;
class Image;
class ParticleSystem;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace platform {

class SdlUi {
 public:
  /// Looks a sprite's texture up by resource path (null when it has none).
  using TextureLookup = std::function<SDL_Texture*(const std::string& sprite)>;

  /// `font` may be null: texts are then not drawn. `designHeight` is the renderer's logical height.
  SdlUi(SDL_Renderer* renderer, std::shared_ptr<SdlFont> font, int designHeight);
  ~SdlUi();
  SdlUi(const SdlUi&) = delete;
  SdlUi& operator=(const SdlUi&) = delete;

  void Draw(engine::Engine& engine, const TextureLookup& textures);
  /// A world-space emitter's dots around `centre` (design pixels, origin bottom left), its world
  /// units scaled by `pixelsPerUnit`.
  void DrawWorldParticles(const engine::ParticleSystem& particles, engine::Vec2 centre, float pixelsPerUnit);

 private:
  struct GlyphTexture {
    SDL_Texture* texture = nullptr;
    float width = 0, height = 0;
    float offsetX = 0;
  };
  struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };

  void DrawImage(const engine::UiItem& item, const engine::Image& image, SDL_Texture* texture);
  void DrawMask(const engine::UiItem& item, const engine::Image& image, const engine::HollowOutMask& mask);
  void DrawText(const engine::UiItem& item, const engine::Text& text);
  void DrawSkeleton(const engine::UiItem& item, const engine::SkeletonAnimation& skeleton,
                    SDL_Texture* texture);
  void DrawParticles(const engine::UiItem& item, const engine::ParticleSystem& particles);
  /// The emitter's showing dots as one mesh; `place` maps a point of the emitter's space to the screen.
  template <class Place>
  void DrawDots(const engine::ParticleSystem& particles, float alpha, Place place);
  void DrawRadial(const engine::UiMatrix& m, const engine::UiRect& rect, const engine::Image& image,
                  SDL_Color color, SDL_Texture* texture);
  /// A rect in local space; textured with the `uv` part of the texture.
  void Quad(const engine::UiMatrix& m, const engine::UiRect& r, SDL_Color color, SDL_Texture* texture, Uv uv);
  /// A convex polygon (or a fan around its first point) in local space; texture coordinates map
  /// `uvRect` onto the whole texture.
  void Fan(const engine::UiMatrix& m, const std::vector<engine::Vec2>& points, SDL_Color color,
           SDL_Texture* texture, const engine::UiRect& uvRect);
  const GlyphTexture& Glyph(uint32_t codepoint, int size, engine::FontStyle style);
  SDL_FPoint ToScreen(engine::Vec2 canvas) const {
    return {canvas.x, static_cast<float>(designHeight_) - canvas.y};
  }

  SDL_Renderer* renderer_;
  std::shared_ptr<SdlFont> font_;
  std::unique_ptr<SdlTextMeasurer> measurer_;
  int designHeight_;
  engine::UiDrawList list_;
  engine::TextLayout layout_;
  std::vector<engine::Vec2> polygon_, clipped_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::unordered_map<uint64_t, GlyphTexture> glyphs_;
};

}  // namespace platform
