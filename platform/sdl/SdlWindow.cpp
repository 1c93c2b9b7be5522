// Drawing: every active SpriteRenderer and world-space particle emitter in the scene, ordered by
// sorting layer, then sorting order, then scene order, placed through the main camera. A sprite whose picture
// is missing is drawn as a rounded block of its tint, so a missing asset is visible but never fatal.
// Backdrops (engine/scene2d/ScreenBackdrop.h) go first, in window pixels, so that they fill the letterbox
// bands around the design area; every other sprite is drawn in the design area, inside the clip rects
// (engine/scene2d/ClipRect2D.h) above it. The UI's canvases are drawn over the world
// (platform/sdl/SdlUi.h). The draw list and the clips keep their storage between frames.

#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene2d/Animator.h"
#include "engine/scene2d/AnimatorTriggers.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ClipRect2D.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/ScreenBackdrop.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/SdlUi.h"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string& error, bool software,
                                           const SdlTextSettings& text, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; those count only when asked for
  // by name (screenshot runs ask for "dummy").
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "no display found";
    SDL_Quit();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : kDesignWidth / 2,
      height > 0 ? height : kDesignHeight / 2, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  const Uint32 flags =
      software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (renderer == nullptr && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // The game lays out for the design size; SDL scales it into the window with letterboxing and
  // reports mouse positions in design pixels.
  SDL_RenderSetLogicalSize(renderer, kDesignWidth, kDesignHeight);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
  opened->font_ = SdlFont::Open(text);
  opened->ui_ = std::make_unique<SdlUi>(renderer, opened->font_, kDesignHeight);
  return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

SdlWindow::~SdlWindow() {
  ui_.reset();  // its glyph textures belong to the renderer
  font_.reset();
  for (auto& [name, texture] : textures_)
    if (texture != nullptr) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindow::HandleEvent(engine::Engine& engine, const SDL_Event& e) {
  const auto push = [&](engine::PointerPhase phase, float x, float y) {
    engine.input().Push({phase, {x, static_cast<float>(kDesignHeight) - y}, 0});
  };
  if (overlay_ != nullptr && overlay_->HandleEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      open_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        push(engine::PointerPhase::Down, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        push(engine::PointerPhase::Up, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        push(engine::PointerPhase::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_KEYDOWN:
      if (keyHandler_ && e.key.repeat == 0) keyHandler_(SDL_GetKeyName(e.key.keysym.sym));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      // Touch positions are normalised to the window; map them into the letterboxed design area.
      {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const float scale =
            std::min(w / static_cast<float>(kDesignWidth), h / static_cast<float>(kDesignHeight));
        const float offX = (w - kDesignWidth * scale) / 2, offY = (h - kDesignHeight * scale) / 2;
        const float x = (e.tfinger.x * w - offX) / scale, y = (e.tfinger.y * h - offY) / scale;
        push(e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down : engine::PointerPhase::Up, x, y);
      }
      break;
    default:
      break;
  }
}

bool SdlWindow::PumpEvents(engine::Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) HandleEvent(engine, e);
  return open_;
}

SDL_Texture* SdlWindow::Texture(engine::Engine& engine, const std::string& sprite) {
  auto it = textures_.find(sprite);
  if (it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const auto file = engine.resources().Locate(sprite, {".png"});
  if (!file.empty()) {
    texture = IMG_LoadTexture(renderer_, file.string().c_str());
    if (texture == nullptr)
      engine::LogError("window: cannot load '" + file.string() + "': " + IMG_GetError());
  }
  textures_.emplace(sprite, texture);
  return texture;
}

namespace {

// The board's tile animations, drawn from the animator's last trigger and the time since it:
// a pulse while hinted, a shake for a lone tile, a short squash on landing.
void Pose(const engine::Animator& animator, float pixelsPerUnit, engine::Vec2& centre, engine::Vec2& size) {
  constexpr float kPi = 3.14159265f;
  const float t = animator.stateTime();
  const std::string& trigger = animator.lastTrigger();
  if (trigger == engine::AnimatorTriggers::kSuggestedMatch) {
    const float k = 1 + 0.07f * std::sin(t * 2 * kPi * 1.6f);
    size = size * k;
  } else if (trigger == engine::AnimatorTriggers::kNoMatches && t < 0.35f) {
    centre.x += std::sin(t * 60) * 0.08f * (1 - t / 0.35f) * pixelsPerUnit;
  } else if (trigger == engine::AnimatorTriggers::kFalling && t < 0.18f) {
    const float q = std::sin(kPi * t / 0.18f);
    size = {size.x * (1 + 0.08f * q), size.y * (1 - 0.12f * q)};
  }
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void SdlWindow::Collect(const engine::Node* node, const engine::Camera& camera, int clip) {
  if (!node->activeInHierarchy()) return;
  if (const auto* c = node->GetComponent<engine::ClipRect2D>(); c != nullptr && c->enabled()) {
    // The world rect in design pixels, widened to whole pixels and cut by the clip above it.
    const engine::WorldRect r = c->worldRect();
    const engine::Vec2 a = camera.WorldToScreenPoint({r.min.x, r.min.y, 0});
    const engine::Vec2 b = camera.WorldToScreenPoint({r.max.x, r.max.y, 0});
    int x0 = static_cast<int>(std::floor(a.x)), x1 = static_cast<int>(std::ceil(b.x));
    int y0 = static_cast<int>(std::floor(kDesignHeight - b.y)),
        y1 = static_cast<int>(std::ceil(kDesignHeight - a.y));
    bool empty = !(r.max.x > r.min.x && r.max.y > r.min.y);
    if (clip >= 0) {
      const Clip& outer = clips_[clip];
      x0 = std::max(x0, outer.x);
      y0 = std::max(y0, outer.y);
      x1 = std::min(x1, outer.x + outer.w);
      y1 = std::min(y1, outer.y + outer.h);
      empty = empty || outer.empty;
    }
    clips_.push_back({x0, y0, x1 - x0, y1 - y0, empty || x1 <= x0 || y1 <= y0});
    clip = static_cast<int>(clips_.size()) - 1;
  }
  if (const auto* s = node->GetComponent<engine::SpriteRenderer>(); s != nullptr && s->enabled())
    items_.push_back({s, node->sortingLayer(), node->sortingOrder(), static_cast<uint32_t>(items_.size()),
                      clip, node->GetComponent<engine::ScreenBackdrop>() != nullptr});
  if (const auto* p = node->GetComponent<engine::ParticleSystem>();
      p != nullptr && p->enabled() && p->worldSpace && p->isEmitting())
    items_.push_back({nullptr, node->sortingLayer(), node->sortingOrder(),
                      static_cast<uint32_t>(items_.size()), clip, false, p});
  for (size_t i = 0; i < node->childCount(); ++i) Collect(node->GetChild(i), camera, clip);
}

SDL_FRect SdlWindow::Place(const DrawItem& item, const engine::Camera& camera, float pixelsPerUnit) const {
  const engine::Node& n = *item.sprite->node();
  engine::Vec2 centre = camera.WorldToScreenPoint(n.position());
  engine::Vec2 size = item.sprite->boundsSize();
  if (const auto* animator = n.GetComponent<engine::Animator>()) Pose(*animator, pixelsPerUnit, centre, size);
  return {centre.x - size.x * pixelsPerUnit / 2, kDesignHeight - centre.y - size.y * pixelsPerUnit / 2,
          size.x * pixelsPerUnit, size.y * pixelsPerUnit};
}

void SdlWindow::DrawSprite(engine::Engine& engine, const engine::SpriteRenderer& s, const SDL_FRect& dst) {
  if (dst.w < 0.5f || dst.h < 0.5f || s.color.a <= 0) return;
  const engine::Node& n = *s.node();
  const engine::Vec3 scale = n.lossyScale();
  int flip = SDL_FLIP_NONE;
  if (s.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (s.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
  if (SDL_Texture* texture = Texture(engine, s.sprite)) {
    SDL_SetTextureColorMod(texture, Channel(s.color.r), Channel(s.color.g), Channel(s.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(s.color.a));
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -n.eulerAngles().z, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_SetRenderDrawColor(renderer_, Channel(s.color.r), Channel(s.color.g), Channel(s.color.b),
                           Channel(s.color.a));
    const SDL_FRect inner{dst.x + dst.w * 0.06f, dst.y + dst.h * 0.06f, dst.w * 0.88f, dst.h * 0.88f};
    SDL_RenderFillRectF(renderer_, &inner);
  }
}

void SdlWindow::DrawBackdrops(engine::Engine& engine, const engine::Camera& camera, float pixelsPerUnit) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const float scale = std::min(w / static_cast<float>(kDesignWidth), h / static_cast<float>(kDesignHeight));
  const float offX = (w - kDesignWidth * scale) / 2, offY = (h - kDesignHeight * scale) / 2;
  // Without a logical size SDL draws in window pixels over the whole window, bands included.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  for (const DrawItem& item : items_) {
    if (!item.backdrop) continue;
    const SDL_FRect d = Place(item, camera, pixelsPerUnit);
    if (!(d.w > 0 && d.h > 0)) continue;
    const float cx = offX + (d.x + d.w / 2) * scale, cy = offY + (d.y + d.h / 2) * scale;
    const float fw = d.w * scale, fh = d.h * scale;
    // Grown about its centre until each edge reaches past the window's edge on its side.
    const float k = std::max({1.0f, 2 * std::max(cx, w - cx) / fw, 2 * std::max(cy, h - cy) / fh});
    DrawSprite(engine, *item.sprite, {cx - fw * k / 2, cy - fh * k / 2, fw * k, fh * k});
  }
  SDL_RenderSetLogicalSize(renderer_, kDesignWidth, kDesignHeight);
}

void SdlWindow::Render(engine::Engine& engine) {
  SDL_SetRenderDrawColor(renderer_, 34, 30, 52, 255);
  SDL_RenderClear(renderer_);
  const engine::Camera* camera = engine::Camera::main();
  if (camera != nullptr && camera->orthographicSize > 0) {
    items_.clear();
    clips_.clear();
    for (size_t i = 0; i < engine.rootCount(); ++i) Collect(engine.GetRoot(i), *camera, -1);
    // Scene order breaks ties, so the unstable sort (which needs no buffer) keeps it.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.sequence < b.sequence;
    });
    const float pixelsPerUnit = kDesignHeight / (2 * camera->orthographicSize);
    if (std::any_of(items_.begin(), items_.end(), [](const DrawItem& i) { return i.backdrop; }))
      DrawBackdrops(engine, *camera, pixelsPerUnit);
    int clip = -1;  // the clip SDL draws in now
    for (const DrawItem& item : items_) {
      if (item.backdrop) continue;
      if (item.clip >= 0 && clips_[item.clip].empty) continue;
      if (item.clip != clip) {
        clip = item.clip;
        if (clip < 0) {
          SDL_RenderSetClipRect(renderer_, nullptr);
        } else {
          const Clip& c = clips_[clip];
          const SDL_Rect rect{c.x, c.y, c.w, c.h};  // design pixels: SDL scales them with the logical size
          SDL_RenderSetClipRect(renderer_, &rect);
        }
      }
      if (item.particles != nullptr) {
        if (ui_)
          ui_->DrawWorldParticles(
              *item.particles, camera->WorldToScreenPoint(item.particles->node()->position()), pixelsPerUnit);
        continue;
      }
      DrawSprite(engine, *item.sprite, Place(item, *camera, pixelsPerUnit));
    }
    if (clip >= 0) SDL_RenderSetClipRect(renderer_, nullptr);
  }
  if (ui_) ui_->Draw(engine, [&](const std::string& sprite) { return Texture(engine, sprite); });
  if (overlay_ != nullptr) overlay_->Draw(renderer_);
  SDL_RenderPresent(renderer_);
}

std::unique_ptr<engine::ITextMeasurer> SdlWindow::MakeTextMeasurer() const {
  if (!font_) return nullptr;
  return std::make_unique<SdlTextMeasurer>(font_);
}

engine::Vec2 SdlWindow::ToWindowPixels(engine::Vec2 design) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const float scale = std::min(w / static_cast<float>(kDesignWidth), h / static_cast<float>(kDesignHeight));
  const float offX = (w - kDesignWidth * scale) / 2, offY = (h - kDesignHeight * scale) / 2;
  return {offX + design.x * scale, offY + (kDesignHeight - design.y) * scale};
}

bool SdlWindow::SaveScreenshot(const std::string& file) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  // SDL reads the viewport: without the logical size that is the whole window, bands included.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  SDL_RenderSetLogicalSize(renderer_, kDesignWidth, kDesignHeight);
  ok = ok && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) engine::LogError("window: cannot save a screenshot to '" + file + "': " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace platform
