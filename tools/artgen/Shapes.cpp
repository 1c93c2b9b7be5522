/*
 * Builds the shapes as closures that map a point to a signed distance, negative inside. Primitives
 * capture their numbers by value, and combinators such as Union, Offset and Place wrap other
 * closures, so a finished shape owns everything it needs and nothing is evaluated until it is
 * called with a point. The symbols are built from the same pieces in a unit-sized space, to be
 * scaled with Place. Seeded random numbers at the end give repeatable variation.
 */
#include "tools/artgen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace candrel::artgen {

Sdf Circle(Vec2 centre, float radius) {
  return [centre, radius](Vec2 p) { return Length(p - centre) - radius; };
}

// An approximation: the outline is exact, but distances along the longer axis come out short. With
// radii {220, 170}, a point 22 px beyond the right end gives (1.1 - 1) * 170 = 17, so offsets look
// thicker there. Both radii must be non-zero.
Sdf Ellipse(Vec2 centre, Vec2 radii) {
  const float minR = std::min(radii.x, radii.y);
  return [centre, radii, minR](Vec2 p) {
    const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return (Length(q) - 1.0f) * minR;
  };
}

// `half` includes the rounded corners, so `radius` should not exceed its smaller side.
Sdf RoundRect(Vec2 centre, Vec2 half, float radius) {
  return [centre, half, radius](Vec2 p) {
    const Vec2 d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
}

namespace {

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  const float len2 = Dot(ba, ba);
  // Clamping keeps the nearest point on the segment; a zero-length segment falls back to the
  // distance from `a`.
  const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * h);
}

}  // namespace

Sdf Capsule(Vec2 a, Vec2 b, float radius) {
  return [a, b, radius](Vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

Sdf Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    const size_t n = v.size();
    // Too few points to enclose an area: report far outside, so nothing is drawn.
    if (n < 3) return 1e6f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    // `j` trails `i` and starts at the last point, which closes the outline.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const Vec2 e = v[j] - v[i];
      const Vec2 w = p - v[i];
      const float len2 = Dot(e, e);
      const float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
      const Vec2 b = w - e * h;
      d = std::min(d, Dot(b, b));
      const bool c1 = p.y >= v[i].y;
      const bool c2 = p.y < v[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a horizontal line from p flips the sign, so winding direction doesn't
      // matter. Pairing >= with < counts a vertex shared by two edges once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Rays(Vec2 centre, int count, float length, float halfWidth) {
  std::vector<Sdf> rays;
  for (int i = 0; i < count; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 n{-d.y, d.x};
    // A triangle with its tip at the centre, widening to twice `halfWidth` at the far end.
    rays.push_back(
        Polygon({centre, centre + d * length + n * halfWidth, centre + d * length - n * halfWidth}));
  }
  return Union(std::move(rays));
}

Sdf Stroke(std::vector<Vec2> pts, float radius) {
  return [pts = std::move(pts), radius](Vec2 p) {
    float d = 1e6f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
    // A single point has no segment, so it becomes a round dot.
    if (pts.size() == 1) d = Length(p - pts[0]);
    return d - radius;
  };
}

// y grows downwards, so "below" means a larger p.y.
Sdf Below(float y) {
  return [y](Vec2 p) { return y - p.y; };
}

Sdf Above(float y) {
  return [y](Vec2 p) { return p.y - y; };
}

void Inked(Image& img, const Sdf& shape, const Paint& paint, float rim) {
  // The grown ink shape goes first and the paint covers its middle, leaving only the rim;
  // translucent paint would let the ink show through.
  img.Fill(Offset(shape, rim), Solid(kInk));
  img.Fill(shape, paint);
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes) {
  return [shapes = std::move(shapes)](Vec2 p) {
    float d = 1e6f;
    for (const Sdf& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Sdf SmoothUnion(Sdf a, Sdf b, float k) {
  return [a = std::move(a), b = std::move(b), k](Vec2 p) {
    const float da = a(p);
    const float db = b(p);
    // h is 1 where only `a` matters and 0 where only `b` does. Where both distances are equal the
    // result drops by k / 4, which fills the seam. k must be above zero.
    const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
    return db + (da - db) * h - k * h * (1 - h);
  };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf cut) {
  return [a = std::move(a), cut = std::move(cut)](Vec2 p) { return std::max(a(p), -cut(p)); };
}

Sdf Offset(Sdf a, float r) {
  return [a = std::move(a), r](Vec2 p) { return a(p) - r; };
}

Sdf Ring(Sdf a, float halfWidth) {
  // The band straddles the outline: a circle of radius 104 with halfWidth 4 covers 100 to 108.
  return [a = std::move(a), halfWidth](Vec2 p) { return std::abs(a(p)) - halfWidth; };
}

Sdf Place(Sdf unit, Vec2 at, float scale, float radians) {
  return [unit = std::move(unit), at, scale, radians](Vec2 p) {
    // The point is moved into unit space by the inverse transform. Multiplying the result by
    // `scale` restores pixel units, which the one-pixel edge ramp relies on.
    return unit(Rotate(p - at, -radians) * (1.0f / scale)) * scale;
  };
}

Paint PlacePaint(Paint unit, Vec2 at, float scale, float radians) {
  return [unit = std::move(unit), at, scale, radians](Vec2 p) {
    return unit(Rotate(p - at, -radians) * (1.0f / scale));
  };
}

std::vector<Vec2> StarPoints(int spikes, float outer, float inner, float firstAngle) {
  std::vector<Vec2> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    const float a = firstAngle + kPi * static_cast<float>(i) / static_cast<float>(spikes);
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return pts;
}

namespace {

Sdf Heart() {
  // The classic parametric heart, scaled into the unit circle.
  std::vector<Vec2> pts;
  constexpr int kSteps = 96;
  for (int i = 0; i < kSteps; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / kSteps;
    const float s = std::sin(t);
    const float x = 16 * s * s * s;
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y points up, so it is negated; adding 2.5 centres its height.
    pts.push_back({x / 17.0f, -(y + 2.5f) / 17.0f});
  }
  return Polygon(std::move(pts));
}

Sdf Drop() {
  // A round bottom with a pointed top: the tip joined to the circle along its two tangents.
  const Vec2 c{0, 0.28f};
  const float r = 0.62f;
  const Vec2 tip{0, -0.95f};
  const float alpha = std::acos(r / Length(c - tip));  // angle at the centre between tip and tangent point
  std::vector<Vec2> pts{tip};
  constexpr int kSteps = 64;
  // Starts at the right-hand tangent point and runs round the bottom to the left one; Polygon
  // closes the last side back to the tip.
  const float start = -kPi / 2 + alpha;
  const float sweep = 2 * kPi - 2 * alpha;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = start + sweep * static_cast<float>(i) / kSteps;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Polygon(std::move(pts));
}

Sdf Leaf() {
  // Two arcs meeting at pointed ends along a diagonal, with a vein cut down the middle.
  std::vector<Vec2> pts;
  constexpr int kSteps = 48;
  const float half = 0.95f;
  const float bulge = 0.52f;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kSteps; ++i) {
      const float u = static_cast<float>(i) / kSteps;
      const float x = side == 0 ? -half + 2 * half * u : half - 2 * half * u;
      // The max keeps a rounding error at the ends from giving pow a negative base, which would
      // yield NaN.
      const float w = bulge * std::pow(std::max(0.0f, 1 - (x / half) * (x / half)), 0.8f);
      pts.push_back({x, side == 0 ? -w : w});
    }
  }
  Sdf body = Place(Polygon(std::move(pts)), {0, 0}, 1.0f, -kPi / 4);
  const Vec2 a = Rotate({-0.62f, 0}, -kPi / 4);
  const Vec2 b = Rotate({0.7f, 0}, -kPi / 4);
  Sdf vein = Capsule(a, b, 0.055f);
  Sdf stem = Capsule(Rotate({-0.9f, 0}, -kPi / 4), Rotate({-1.08f, 0.12f}, -kPi / 4), 0.07f);
  return Union(Subtract(body, vein), stem);
}

Sdf Star() {
  // Shrunk to 0.86 so that the 0.08 offset rounds the tips and still ends at 0.94.
  return Offset(Polygon(StarPoints(5, 0.86f, 0.4f, -kPi / 2)), 0.08f);
}

Sdf Moon() {
  return Subtract(Circle({0, 0}, 0.9f), Circle({0.42f, -0.3f}, 0.72f));
}

}  // namespace

// Colours outside 1 to 4, including 0, get the moon.
Sdf ColourSymbol(int colour) {
  switch (colour) {
    case 1:
      return Heart();
    case 2:
      return Drop();
    case 3:
      return Leaf();
    case 4:
      return Star();
    default:
      return Moon();
  }
}

uint64_t Prng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Prng::Unit() {
  // Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and can't round
  // up to 1.
  return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

uint64_t SeedOf(const char* name, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (const char* c = name; *c != 0; ++c) {
    // The cast gives the same seed whether plain char is signed or not.
    h ^= static_cast<unsigned char>(*c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace candrel::artgen
