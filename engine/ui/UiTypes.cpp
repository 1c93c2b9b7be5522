/*
 * Does the arithmetic behind UI placement and the parsing of anchor names and hex colours. FromTRS
 * builds a node's transform, Invert gives the way back from transformed to local coordinates, and
 * TransformRect bounds a rectangle after a transform. The functions share no state, and those that
 * can fail return false before touching `out`.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiMatrix UiMatrix::FromTRS(Vec2 t, float degrees, Vec2 scale) {
  // Without a turn, b and c are exact zeros, which IsAxisAligned tests for. A turn of 180 degrees
  // goes through the sine, which comes out tiny but not zero, so that matrix doesn't count as
  // axis-aligned.
  if (degrees == 0) return {scale.x, 0, 0, scale.y, t.x, t.y};
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y};
}

bool UiMatrix::Invert(UiMatrix& out) const {
  const float det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  const float k = 1.0f / det;
  const UiMatrix inv{d * k, -b * k, -c * k, a * k, 0, 0};
  out = inv;
  // Undoing x' = L·x + t gives x = L⁻¹·x' − L⁻¹·t, hence the negated product. With scale 2 and a
  // move of 10 along x, inv.a is 0.5 and tx is −5, so 12 maps back to 1.
  out.tx = -(inv.a * tx + inv.c * ty);
  out.ty = -(inv.b * tx + inv.d * ty);
  return true;
}

// Takes the extremes of all four corners, since a turn or negative scale can make any of them the
// lowest. A 2 by 1 rectangle at the origin turned by 90 degrees becomes x −1, y 0, width 1, height
// 2.
UiRect TransformRect(const UiMatrix& m, const UiRect& local) {
  const Vec2 corners[4] = {m.Apply(local.min()), m.Apply({local.x, local.yMax()}), m.Apply(local.max()),
                           m.Apply({local.xMax(), local.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
  // The index is cast to TextAnchor, so this order must match the enum's.
  static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
  for (int i = 0; i < 9; ++i)
    if (kNames[i] == name) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}

bool ParseHexColor(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Each pair of digits fills one channel: "#FF8000" gives 1, 128/255 and 0, and alpha stays 1
  // without a fourth pair.
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char ch = text[j];
      int digit = -1;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    channels[k] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace engine
