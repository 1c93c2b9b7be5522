/*
 * Paints the UI with an SDL renderer, item by item in the order the built list gives. Each item
 * goes by its graphic's type to a routine that works in the item's local rect, with y growing
 * upwards; most shapes end in Quad or Fan, which apply a matrix and turn the result into screen
 * positions, while particles batch their own triangles. The polygon, vertex and index buffers are
 * scratch space shared by these routines, so their contents last only until the next shape. Glyph
 * textures are cached across calls and belong to this object; picture textures come from the
 * caller's lookup and are not destroyed here.
 */
#include "platform/sdl/SdlUi.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"

namespace platform {
namespace {

using engine::UiMatrix;
using engine::UiRect;
using engine::Vec2;

constexpr size_t kMaxGlyphTextures = 8192;
constexpr float kPi = 3.14159265358979f;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToColor(engine::Color c, float alpha) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

// Keeps the part of a convex polygon on the inner side of one edge of `r`.
void ClipEdge(const std::vector<Vec2>& in, std::vector<Vec2>& out, int edge, const UiRect& r) {
  out.clear();
  const auto inside = [&](Vec2 p) {
    switch (edge) {
      case 0:
        return p.x >= r.x;
      case 1:
        return p.x <= r.xMax();
      case 2:
        return p.y >= r.y;
      default:
        return p.y <= r.yMax();
    }
  };
  // Called only for two points on opposite sides of the edge, so the divisor cannot be zero. An
  // edge at x = 4 between points at x = 0 and x = 10 gives t = 0.4.
  const auto cut = [&](Vec2 a, Vec2 b) {
    const float t = edge < 2 ? ((edge == 0 ? r.x : r.xMax()) - a.x) / (b.x - a.x)
                             : ((edge == 2 ? r.y : r.yMax()) - a.y) / (b.y - a.y);
    return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  // Walks the closed outline, keeping inner points and adding a crossing wherever a side changes
  // over. The points stay in order, and an empty input gives an empty output.
  for (size_t i = 0; i < in.size(); ++i) {
    const Vec2 a = in[i], b = in[(i + 1) % in.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cut(a, b));
  }
}

// Traces the outline counter-clockwise with y up, as four quarter arcs; the straight sides come
// from joining one arc's last point to the next arc's first. The radius is held to half the
// shorter side, so the arcs cannot overlap.
void RoundedRect(const UiRect& r, float radius, std::vector<Vec2>& out) {
  out.clear();
  radius = std::min({radius, r.width / 2, r.height / 2});
  const int steps = std::clamp(static_cast<int>(radius / 3), 3, 16);
  const Vec2 centres[4] = {{r.xMax() - radius, r.y + radius},
                           {r.xMax() - radius, r.yMax() - radius},
                           {r.x + radius, r.yMax() - radius},
                           {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -90.0f + 90.0f * static_cast<float>(corner);
    for (int k = 0; k <= steps; ++k) {
      const float a = (start + 90.0f * static_cast<float>(k) / static_cast<float>(steps)) * kPi / 180.0f;
      out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
}

// The current animation's own picture, else the skeleton's; empty without data.
const std::string& SkeletonSprite(const engine::SkeletonAnimation& skeleton) {
  static const std::string kNone;
  const engine::SkeletonData* data = skeleton.data();
  if (data == nullptr) return kNone;
  if (const auto entry = skeleton.GetCurrent(0))
    if (const engine::SkeletonAnimationData* animation = entry->animation();
        animation && !animation->sprite.empty())
      return animation->sprite;
  return data->sprite();
}

}  // namespace

SdlUi::SdlUi(SDL_Renderer* renderer, std::shared_ptr<SdlFont> font, int designHeight)
    : renderer_(renderer), font_(std::move(font)), designHeight_(designHeight) {
  if (font_) measurer_ = std::make_unique<SdlTextMeasurer>(font_);
}

// The textures are tied to the renderer they were made with, so this object has to go before the
// renderer does.
SdlUi::~SdlUi() {
  for (auto& [key, glyph] : glyphs_)
    if (glyph.texture != nullptr) SDL_DestroyTexture(glyph.texture);
}

void SdlUi::Draw(engine::Engine& engine, const TextureLookup& textures) {
  list_.Build(engine);
  for (const engine::UiItem& item : list_.items()) {
    if (item.graphic == nullptr || item.alpha <= 0) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
      if (item.mask != nullptr) {
        DrawMask(item, *image, *item.mask);
      } else {
        DrawImage(item, *image, image->sprite.empty() ? nullptr : textures(image->sprite));
      }
    } else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
      DrawText(item, *text);
    } else if (const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(item.graphic)) {
      const std::string& sprite = SkeletonSprite(*skeleton);
      DrawSkeleton(item, *skeleton, sprite.empty() ? nullptr : textures(sprite));
    } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(item.graphic)) {
      DrawParticles(item, *particles);
    }
  }
}

void SdlUi::Quad(const UiMatrix& m, const UiRect& r, SDL_Color color, SDL_Texture* texture, Uv uv) {
  if (m.IsAxisAligned() && m.a > 0 && m.d > 0) {
    const SDL_FPoint top = ToScreen(m.Apply({r.x, r.yMax()}));
    const SDL_FRect dst{top.x, top.y, r.width * m.a, r.height * m.d};
    if (texture == nullptr) {
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const auto at = [](float f, int size) {
      return static_cast<int>(std::lround(f * static_cast<float>(size)));
    };
    const SDL_Rect src{at(uv.u0, w), at(uv.v0, h), std::max(1, at(uv.u1, w) - at(uv.u0, w)),
                       std::max(1, at(uv.v1, h) - at(uv.v0, h))};
    // Colour and alpha modulation stay on the texture after this copy, which is why Fan sets them
    // back.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return;
  }
  // Turned or flipped: two triangles; the texture coordinates span the uv part.
  polygon_.assign({{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
  const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  // Works back to the rect the full texture would cover, so Fan can read coordinates from position
  // alone. A shown part at x = 100, 75 wide, with u from 0.25 to 1 gives a whole rect starting at
  // 75, 100 wide.
  const UiRect whole{r.x - uv.u0 / du * r.width, r.y - (1 - uv.v1) / dv * r.height, r.width / du,
                     r.height / dv};
  Fan(m, polygon_, color, texture, whole);
}

// Draws triangles that all share the first point, so the outline must be convex or fully visible
// from that point, as it is from DrawRadial's centre. Texture coordinates come from where a point
// lies in uvRect before the matrix is applied; v is turned over because texture rows run
// downwards.
void SdlUi::Fan(const UiMatrix& m, const std::vector<Vec2>& points, SDL_Color color, SDL_Texture* texture,
                const UiRect& uvRect) {
  if (points.size() < 3) return;
  vertices_.clear();
  indices_.clear();
  for (const Vec2& p : points) {
    SDL_Vertex v;
    v.position = ToScreen(m.Apply(p));
    v.color = color;
    v.tex_coord = {uvRect.width != 0 ? (p.x - uvRect.x) / uvRect.width : 0,
                   uvRect.height != 0 ? 1 - (p.y - uvRect.y) / uvRect.height : 0};
    vertices_.push_back(v);
  }
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  // The tint is already in the vertices; modulation left by an earlier Quad would be multiplied in
  // as well.
  if (texture != nullptr) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void SdlUi::DrawImage(const engine::UiItem& item, const engine::Image& image, SDL_Texture* texture) {
  UiRect rect = item.local;
  if (rect.width <= 0 || rect.height <= 0) return;
  const SDL_Color color = ToColor(image.color, item.alpha);
  if (color.a == 0) return;
  if (texture != nullptr && image.preserveAspect) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (w > 0 && h > 0) {
      // The smaller ratio fits both ways: a 200 by 100 picture in a 100 by 100 rect gets 0.5 and
      // is drawn 100 by 50 about the centre.
      const float scale = std::min(rect.width / static_cast<float>(w), rect.height / static_cast<float>(h));
      const Vec2 c = rect.center();
      const float fw = static_cast<float>(w) * scale, fh = static_cast<float>(h) * scale;
      rect = {c.x - fw / 2, c.y - fh / 2, fw, fh};
    }
  }
  const float fill = image.filled() ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  if (image.filled() && image.fillMethod == engine::FillMethod::Radial360 && fill < 1) {
    DrawRadial(item.toCanvas, rect, image, color, texture);
    return;
  }
  // The rect and its uv part shrink by the same share, so a fill reveals the picture and does not
  // squeeze it. At 0.25 from the right, a rect 200 wide shows its last 50 and u runs from 0.75 to
  // 1.
  UiRect shown = rect;
  Uv uv;
  if (image.filled() && image.fillMethod == engine::FillMethod::Horizontal) {
    shown.width = rect.width * fill;
    if (image.effectiveFillOrigin() == engine::FillOrigin::Right) {
      shown.x = rect.xMax() - shown.width;
      uv.u0 = 1 - fill;
    } else {
      uv.u1 = fill;
    }
  } else if (image.filled() && image.fillMethod == engine::FillMethod::Vertical) {
    shown.height = rect.height * fill;
    if (image.effectiveFillOrigin() == engine::FillOrigin::Top) {
      shown.y = rect.yMax() - shown.height;
      uv.v1 = fill;  // texture rows run top down
    } else {
      uv.v0 = 1 - fill;
    }
  }
  if (image.cornerRadius > 0) {
    RoundedRect(rect, image.cornerRadius, polygon_);
    if (fill < 1) {  // the rounded outline cut at the fill's edge
      for (int edge = 0; edge < 4; ++edge) {
        // Only the fill's own edge really cuts; the others coincide with the outline's bounds.
        // Swapping leaves the latest result in polygon_ for the next edge and for Fan.
        ClipEdge(polygon_, clipped_, edge, shown);
        polygon_.swap(clipped_);
      }
    }
    // Passes the full rect, not the shown part, so the texture keeps its place under a partial
    // fill.
    Fan(item.toCanvas, polygon_, color, texture, rect);
    return;
  }
  Quad(item.toCanvas, shown, color, texture, uv);
}

void SdlUi::DrawRadial(const UiMatrix& m, const UiRect& rect, const engine::Image& image, SDL_Color color,
                       SDL_Texture* texture) {
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const Vec2 c = rect.center();
  const float hw = rect.width / 2, hh = rect.height / 2;
  // Angles are in degrees, counter-clockwise with y up: 0 is right, 90 is top. Top also serves
  // origins not listed below.
  float start = 90;
  switch (image.effectiveFillOrigin()) {
    case engine::FillOrigin::Right:
      start = 0;
      break;
    case engine::FillOrigin::Bottom:
      start = 270;
      break;
    case engine::FillOrigin::Left:
      start = 180;
      break;
    default:
      break;
  }
  const float sweep = 360 * fill;
  const float sign = image.fillClockwise ? -1.0f : 1.0f;
  // The ray at an angle leaves the rect where it first meets a side.
  const auto boundary = [&](float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    // A ray parallel to a pair of sides does not meet them; the huge distance lets the other pair
    // win and avoids dividing by zero.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return Vec2{c.x + dx * t, c.y + dy * t};
  };
  const float cornerAngle = std::atan2(hh, hw) * 180.0f / kPi;
  const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  float along[4];  // how far along the sweep each corner lies
  int count = 0;
  for (float corner : corners) {
    // Corners inside the sweep must be points of the outline, or the fan would cut straight across
    // them. Adding 720 keeps fmod's input positive whichever way the fill turns. On a square, half
    // filled clockwise from the top, the sweep is 180 and the corners lie at 45, 315, 225 and 135
    // along it, so 45 and 135 are kept.
    const float d = std::fmod(sign < 0 ? start - corner + 720 : corner - start + 720, 360.0f);
    if (d > 0 && d < sweep) along[count++] = d;
  }
  for (int i = 1; i < count; ++i)  // at most four: insertion order
    for (int j = i; j > 0 && along[j - 1] > along[j]; --j) std::swap(along[j - 1], along[j]);
  polygon_.clear();
  // The centre comes first as the hub of the fan, which stays correct when the sweep passes 180
  // degrees and the shape is no longer convex.
  polygon_.push_back(c);
  polygon_.push_back(boundary(start));
  for (int i = 0; i < count; ++i) polygon_.push_back(boundary(start + sign * along[i]));
  polygon_.push_back(boundary(start + sign * sweep));
  Fan(m, polygon_, color, texture, rect);
}

// Covers the item's area except the hole, in plain colour. The hole is compared in canvas space,
// so the area is taken there too and the bands are drawn without the item's matrix.
void SdlUi::DrawMask(const engine::UiItem& item, const engine::Image& image,
                     const engine::HollowOutMask& mask) {
  UiRect hole;
  if (!mask.Hole(hole)) {
    DrawImage(item, image, nullptr);
    return;
  }
  const SDL_Color color = ToColor(image.color, item.alpha);
  if (color.a == 0) return;
  const UiRect area = engine::TransformRect(item.toCanvas, item.local);
  const float x0 = std::clamp(hole.x, area.x, area.xMax()), x1 = std::clamp(hole.xMax(), area.x, area.xMax());
  const float y0 = std::clamp(hole.y, area.y, area.yMax()), y1 = std::clamp(hole.yMax(), area.y, area.yMax());
  // The bands do not overlap, as a see-through colour would show twice where they did. An area
  // from 0 to 100 with a hole from 40 to 60 both ways gives 100 by 40 below and above, and 40 by
  // 20 at each side.
  const UiRect bands[4] = {{area.x, area.y, area.width, y0 - area.y},
                           {area.x, y1, area.width, area.yMax() - y1},
                           {area.x, y0, x0 - area.x, y1 - y0},
                           {x1, y0, area.xMax() - x1, y1 - y0}};
  for (const UiRect& band : bands)
    if (band.width > 0 && band.height > 0) Quad({}, band, color, nullptr, {});
}

// Returns a reference into the cache that holds until a later call empties it, so use it before
// asking for another glyph. A glyph that could not be rendered is cached with a null texture and
// not tried again until then.
const SdlUi::GlyphTexture& SdlUi::Glyph(uint32_t codepoint, int size, engine::FontStyle style) {
  const uint64_t key = GlyphKey(codepoint, size, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (glyphs_.size() >= kMaxGlyphTextures) {
    for (auto& [k, g] : glyphs_)
      if (g.texture != nullptr) SDL_DestroyTexture(g.texture);
    glyphs_.clear();
  }
  GlyphTexture g;
  if (TTF_Font* face = font_->Face(size, style)) {
    // Rendered in white so that colour modulation can give it any colour; one texture serves text,
    // outline and colour tags.
    if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255})) {
      g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      g.width = static_cast<float>(surface->w);
      g.height = static_cast<float>(surface->h);
      SDL_FreeSurface(surface);
      if (g.texture != nullptr) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    }
    // Only a negative left bearing shifts the picture: -2 moves it two to the left, while 3 gives
    // 0.
    g.offsetX = static_cast<float>(std::min(0, font_->GlyphAt(codepoint, size, style).minX));
  }
  return glyphs_.emplace(key, g).first->second;
}

void SdlUi::DrawText(const engine::UiItem& item, const engine::Text& text) {
  if (!font_ || text.text.empty()) return;
  const UiRect& r = item.local;
  const float alpha = text.color.a * item.alpha;
  if (alpha <= 0) return;
  engine::TextLayoutSettings settings;
  // Colour tags replace the tint's colour; the tint's alpha still fades them.
  settings.base = {text.fontSize, {text.color.r, text.color.g, text.color.b, 1}, text.fontStyle};
  settings.richText = text.richText;
  settings.wrap = text.wrap;
  settings.lineSpacing = text.lineSpacing;
  settings.alignment = text.alignment;
  layout_.Build(text.text, settings, r.size(), *measurer_);
  const auto& glyphs = layout_.glyphs();
  const auto& runs = layout_.runs();
  // Every glyph at an offset, in its run's colour or in `tint` when one is given.
  const auto pass = [&](Vec2 offset, const SDL_Color* tint) {
    for (const engine::LaidLine& line : layout_.lines()) {
      const float baseline = r.yMax() - line.top - line.ascent;
      for (uint32_t k = line.first; k < line.end; ++k) {
        const engine::LaidGlyph& g = glyphs[k];
        if (g.codepoint <= 0x20 || g.codepoint == 0x7F || g.codepoint == 0xA0 || g.codepoint == 0x3000)
          continue;
        const engine::TextStyle& style = runs[g.run].style;
        const GlyphTexture& tex = Glyph(g.codepoint, style.size, style.fontStyle);
        if (tex.texture == nullptr) continue;
        // Runs of different sizes share the line's baseline. With yMax 100, line top 10 and line
        // ascent 20 the baseline is 70, and a run with ascent 12 has its top at 82.
        const float top = baseline + font_->Metrics(style.size).ascent;
        const UiRect quad{r.x + g.x + tex.offsetX + offset.x, top - tex.height + offset.y, tex.width,
                          tex.height};
        Quad(item.toCanvas, quad, tint != nullptr ? *tint : ToColor(style.color, alpha), tex.texture, {});
      }
    }
  };
  // The outline first, under all of the text: eight shifted copies in the outline colour. Where
  // they all overlap they add up to the text's alpha, so a fading text fades its outline as well.
  const float w = text.outlineWidth;
  if (w > 0 && text.outlineColor.a > 0) {
    // Solves 1 - (1 - each)^8 for the wanted alpha: 0.5 makes each copy about 0.083.
    const float each = 1 - std::pow(1 - std::clamp(text.outlineColor.a * alpha, 0.0f, 1.0f), 1.0f / 8);
    engine::Color c = text.outlineColor;
    c.a = 1;
    const SDL_Color outline = ToColor(c, each);
    constexpr float kDiagonal = 0.7071f;
    for (const Vec2 d :
         {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{kDiagonal, kDiagonal},
          Vec2{-kDiagonal, kDiagonal}, Vec2{kDiagonal, -kDiagonal}, Vec2{-kDiagonal, -kDiagonal}})
      pass(d * w, &outline);
  }
  pass({0, 0}, nullptr);
}

void SdlUi::DrawSkeleton(const engine::UiItem& item, const engine::SkeletonAnimation& skeleton,
                         SDL_Texture* texture) {
  const UiRect& rect = item.local;
  if (rect.width <= 0 || rect.height <= 0) return;
  const engine::SkeletonPose pose = engine::PoseOf(skeleton);
  const SDL_Color color = ToColor(skeleton.color, item.alpha * std::clamp(pose.alpha, 0.0f, 1.0f));
  if (color.a == 0) return;
  // The pose works in the node's own space, about the rect's centre: a flipped figure leans and
  // lunges the way it faces.
  const Vec2 c = rect.center();
  // Read from the right: the rect's centre goes to the origin, the rect is scaled and turned
  // there, then moved back with the pose's offset, and last the node's matrix applies. Without the
  // first step it would turn about the local origin.
  const UiMatrix m = item.toCanvas * UiMatrix::FromTRS(c + pose.offset, pose.rotation, pose.scale) *
                     UiMatrix::Translation({-c.x, -c.y});
  const float flash = std::clamp(pose.flash, 0.0f, 1.0f);
  if (texture != nullptr) {
    Quad(m, rect, color, texture, {});
    if (flash > 0) {  // the picture again, added on top: it brightens towards white
      // The texture may be drawn again for another item, so its own blend mode is put back
      // afterwards.
      SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
      SDL_GetTextureBlendMode(texture, &mode);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      Quad(m, rect, {255, 255, 255, Channel(static_cast<float>(color.a) / 255.0f * flash)}, texture, {});
      SDL_SetTextureBlendMode(texture, mode);
    }
    return;
  }
  // No picture: a plain rounded box, so the figure and its motion still show.
  const auto towardsWhite = [flash](Uint8 v) {
    return static_cast<Uint8>(std::lround(static_cast<float>(v) + (255.0f - static_cast<float>(v)) * flash));
  };
  const SDL_Color box{towardsWhite(color.r), towardsWhite(color.g), towardsWhite(color.b), color.a};
  RoundedRect(rect, std::min(rect.width, rect.height) * 0.25f, polygon_);
  Fan(m, polygon_, box, nullptr, rect);
}

// Gathers the visible dots into one SDL_RenderGeometry call. `place` maps an offset from the
// emitter's centre to the screen, which lets UI and world particles share the rest.
template <class Place>
void SdlUi::DrawDots(const engine::ParticleSystem& particles, float alpha, Place place) {
  if (!particles.isEmitting()) return;
  constexpr int kSides = 8;
  static const auto kRing = [] {
    std::array<Vec2, kSides> ring;
    for (int k = 0; k < kSides; ++k) {
      const float a = 2 * kPi * static_cast<float>(k) / kSides;
      ring[k] = {std::cos(a), std::sin(a)};
    }
    return ring;
  }();
  vertices_.clear();
  indices_.clear();
  engine::ParticleSample dot;
  for (int i = 0; i < particles.count; ++i) {
    if (!particles.Sample(i, dot)) continue;
    const SDL_Color color = ToColor(particles.color, alpha * dot.alpha);
    if (color.a == 0) continue;
    // Taken from the buffer and not from i, since skipped particles leave no vertices. Each dot
    // adds 9, a centre and 8 rim points, so the third one drawn starts at 18.
    const int first = static_cast<int>(vertices_.size());
    SDL_Vertex v{};
    v.color = color;
    v.position = place(dot.offset);
    vertices_.push_back(v);
    for (const Vec2& r : kRing) {
      v.position = place({dot.offset.x + r.x * dot.radius, dot.offset.y + r.y * dot.radius});
      vertices_.push_back(v);
    }
    for (int s = 0; s < kSides; ++s) {
      indices_.push_back(first);
      indices_.push_back(first + 1 + s);
      // The remainder joins the last rim point to the first: s = 7 gives first + 8 and first + 1.
      indices_.push_back(first + 1 + (s + 1) % kSides);
    }
  }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void SdlUi::DrawParticles(const engine::UiItem& item, const engine::ParticleSystem& particles) {
  if (particles.worldSpace) return;  // the world pass draws it
  const Vec2 c = item.local.center();
  DrawDots(particles, item.alpha, [&](Vec2 offset) {
    return ToScreen(item.toCanvas.Apply({c.x + offset.x, c.y + offset.y}));
  });
}

// The centre must be in the space ToScreen takes; an offset of 0.5 at 100 pixels per unit lands 50
// from it. No UI item fades these dots, hence the alpha of 1.
void SdlUi::DrawWorldParticles(const engine::ParticleSystem& particles, Vec2 centre, float pixelsPerUnit) {
  DrawDots(particles, 1, [&](Vec2 offset) {
    return ToScreen({centre.x + offset.x * pixelsPerUnit, centre.y + offset.y * pixelsPerUnit});
  });
}

}  // namespace platform
