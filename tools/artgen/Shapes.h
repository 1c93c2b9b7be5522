#pragma once
// Signed distance shapes for the art: primitives, their compositions, and the five colour symbols
// that tell the tile colours apart without relying on hue.

#include <cstdint>
#include <vector>

#include "tools/artgen/Raster.h"

namespace candrel::artgen {

Sdf Circle(Vec2 centre, float radius);
/// Ellipse with the given half axes; the distance is approximate but exact on the axes.
Sdf Ellipse(Vec2 centre, Vec2 radii);
/// Rectangle of half size `half` with corners rounded by `radius`.
Sdf RoundRect(Vec2 centre, Vec2 half, float radius);
/// Segment from a to b thickened by `radius`.
Sdf Capsule(Vec2 a, Vec2 b, float radius);
/// Simple polygon (either winding); exact distance.
Sdf Polygon(std::vector<Vec2> points);
/// `count` rays out of `centre`, evenly spaced from the +x axis: triangles `length` long whose far
/// edge is `halfWidth` on each side of the ray.
Sdf Rays(Vec2 centre, int count, float length, float halfWidth);
/// Open polyline thickened by `radius`.
Sdf Stroke(std::vector<Vec2> points, float radius);
/// Half plane below the line y = `y` (points with larger y are inside).
Sdf Below(float y);
/// Half plane above the line y = `y` (points with smaller y are inside).
Sdf Above(float y);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
/// Union that melts shapes together over `k` pixels.
Sdf SmoothUnion(Sdf a, Sdf b, float k);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf cut);
/// Grows a shape by `r` pixels (shrinks for negative r).
Sdf Offset(Sdf a, float r);
/// The outline band of a shape, `halfWidth` on each side of its edge.
Sdf Ring(Sdf a, float halfWidth);
/// A shape designed around the origin, rotated by `radians`, scaled by `scale` and placed at `at`.
Sdf Place(Sdf unit, Vec2 at, float scale, float radians = 0);
Paint PlacePaint(Paint unit, Vec2 at, float scale, float radians = 0);

/// The outline colour of the battle's figures and props.
inline const Rgba kInk = Hex(0x2B1D2E);
/// Fills `shape` with `paint` over an outline of kInk `rim` pixels wide.
void Inked(Image& img, const Sdf& shape, const Paint& paint, float rim = 3.5f);

/// Regular star polygon around the origin.
std::vector<Vec2> StarPoints(int spikes, float outer, float inner, float firstAngle);

/// The symbol of colour 1..5 (heart, drop, leaf, star, moon), designed to fit in the unit circle
/// around the origin.
Sdf ColourSymbol(int colour);

/// Fixed-seed generator (SplitMix64): the only randomness the generator uses.
class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  /// Uniform in [0, 1).
  float Unit();
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

/// Stable seed from a name (FNV-1a), so each asset has its own sequence.
uint64_t SeedOf(const char* name, uint64_t salt = 0);

}  // namespace candrel::artgen
