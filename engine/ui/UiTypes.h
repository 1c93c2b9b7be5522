#pragma once
// Plain value types of the UI. Canvas space is the screen in design pixels with the origin at the
// bottom left and y pointing up, the same space as pointer events.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
  float x = 0, y = 0;  // the bottom-left corner
  float width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  /// Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(UiRect, UiRect) = default;
};

/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty. UI nodes turn about z only.
struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static UiMatrix Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  /// Scale, then turn counter-clockwise by `degrees`, then move by `t`.
  static UiMatrix FromTRS(Vec2 t, float degrees, Vec2 scale);
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// False when the transform collapses the plane (a zero scale); `out` is then untouched.
  bool Invert(UiMatrix& out) const;
  /// No turn or shear: rectangles stay axis-aligned.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  /// `p` after `q`.
  friend UiMatrix operator*(const UiMatrix& p, const UiMatrix& q) {
    return {p.a * q.a + p.c * q.b, p.b * q.a + p.d * q.b,          p.a * q.c + p.c * q.d,
            p.b * q.c + p.d * q.d, p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
  }
};

/// The axis-aligned bounds of `local` moved through `m`.
UiRect TransformRect(const UiMatrix& m, const UiRect& local);

/// Where a block sits inside a box: text alignment and layout groups' child alignment.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// 0, 0.5 or 1: the share of the free width left of the block.
inline float AnchorFractionX(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 0, 0.5 or 1: the share of the free height above the block.
inline float AnchorFractionFromTop(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}
/// "UpperLeft" … "LowerRight"; false for any other name.
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

/// "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace engine
