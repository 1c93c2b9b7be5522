#include "engine/core/Math.h"

#include <numbers>

namespace engine {
namespace {

// Column-major 3×3 product.
void Mul3(const float* a, const float* b, float* out) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      out[c * 3 + r] =
          a[0 * 3 + r] * b[c * 3 + 0] + a[1 * 3 + r] * b[c * 3 + 1] + a[2 * 3 + r] * b[c * 3 + 2];
}

}  // namespace

Affine Affine::FromTRS(Vec3 position, Vec3 euler, Vec3 scale) {
  constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
  const float cx = std::cos(euler.x * kRad), sx = std::sin(euler.x * kRad);
  const float cy = std::cos(euler.y * kRad), sy = std::sin(euler.y * kRad);
  const float cz = std::cos(euler.z * kRad), sz = std::sin(euler.z * kRad);
  const float rx[9] = {1, 0, 0, 0, cx, sx, 0, -sx, cx};
  const float ry[9] = {cy, 0, -sy, 0, 1, 0, sy, 0, cy};
  const float rz[9] = {cz, sz, 0, -sz, cz, 0, 0, 0, 1};
  float yx[9], r[9];
  Mul3(ry, rx, yx);
  Mul3(yx, rz, r);  // applied to a point: z first, then x, then y
  Affine out;
  for (int c = 0; c < 3; ++c) {
    const float k = c == 0 ? scale.x : c == 1 ? scale.y : scale.z;
    for (int row = 0; row < 3; ++row) out.m[c * 3 + row] = r[c * 3 + row] * k;
  }
  out.t = position;
  return out;
}

Vec3 Affine::ApplyLinear(Vec3 v) const {
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Vec3 Affine::Apply(Vec3 p) const {
  return ApplyLinear(p) + t;
}

Affine Affine::Inverse() const {
  const float a = m[0], b = m[3], c = m[6], d = m[1], e = m[4], f = m[7], g = m[2], h = m[5], i = m[8];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Affine out;
  if (det == 0) {  // a zero scale collapses the space; map everything onto the origin
    for (float& v : out.m) v = 0;
    out.t = {};
    return out;
  }
  const float k = 1.0f / det;
  // Row-major inverse entries, stored column-major.
  const float inv[9] = {A * k,
                        B * k,
                        C * k,
                        -(b * i - c * h) * k,
                        (a * i - c * g) * k,
                        -(a * h - b * g) * k,
                        (b * f - c * e) * k,
                        -(a * f - c * d) * k,
                        (a * e - b * d) * k};
  // inv holds columns of the inverse: entry (row r, col c) of the inverse is cofactor(c, r) / det.
  for (int idx = 0; idx < 9; ++idx) out.m[idx] = inv[idx];
  out.t = -out.ApplyLinear(t);
  return out;
}

Affine operator*(const Affine& a, const Affine& b) {
  Affine out;
  Mul3(a.m, b.m, out.m);
  out.t = a.Apply(b.t);
  return out;
}

}  // namespace engine
