#pragma once
// A small software rasteriser for the generated art. Shapes are signed distance functions in pixel
// units (negative inside), so every edge gets the same one-pixel anti-aliasing ramp whatever the
// shape, and unions, cut-outs, outlines and offsets are one-line compositions. Pixels are stored as
// premultiplied floats and only quantised when the picture is written out.

#include <cstdint>
#include <functional>
#include <vector>

namespace candrel::artgen {

struct Vec2 {
  float x = 0;
  float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 a);
/// Rotates by `radians` (positive turns +x towards +y, which is clockwise on screen).
Vec2 Rotate(Vec2 a, float radians);

constexpr float kPi = 3.14159265358979f;

/// Straight (not premultiplied) colour, every channel in [0, 1].
struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

Rgba Hex(uint32_t rgb, float alpha = 1);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float alpha);
Rgba Lighter(Rgba c, float t);  // towards white
Rgba Darker(Rgba c, float t);   // towards black
inline Rgba White(float alpha) {
  return {1, 1, 1, alpha};
}
inline Rgba Black(float alpha) {
  return {0, 0, 0, alpha};
}

/// Signed distance in pixels from a point in image space; negative inside.
using Sdf = std::function<float(Vec2)>;
/// Colour of a point in image space.
using Paint = std::function<Rgba(Vec2)>;

struct Stop {
  float t;
  Rgba colour;
};

Paint Solid(Rgba c);
/// Gradient along the segment from `from` to `to`, clamped at both ends.
Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
/// Gradient by distance from `centre`, 0 there and 1 at `radius`, clamped.
Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);
/// A rounded body lit from the upper left: bright towards the light, deep on the far side.
Paint Lit(Rgba base, Vec2 centre, float radius);
/// Averages `paint` over n x n points inside each pixel (for paints with hard internal edges).
Paint Supersampled(Paint paint, int n);
/// Sample of a stop list at t (stops sorted by t).
Rgba Sample(const std::vector<Stop>& stops, float t);

enum class Blend { kOver, kAdd };

/// Coverage plane: how much of each pixel a shape covers, in [0, 1].
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> value;
  float At(int x, int y) const;
};

Mask Coverage(int width, int height, const Sdf& shape);
/// Approximate Gaussian blur (three box passes) with the given radius in pixels.
Mask Blurred(const Mask& m, float radius);

class Image {
 public:
  Image(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Composites `shape` painted with `paint` over the picture.
  void Fill(const Sdf& shape, const Paint& paint, float opacity = 1, Blend blend = Blend::kOver);
  /// Composites a coverage plane shifted by (dx, dy) pixels.
  void FillMask(const Mask& mask, const Paint& paint, float opacity = 1, int dx = 0, int dy = 0,
                Blend blend = Blend::kOver);
  /// A soft shadow (or glow, with no offset) of `shape`, kept inside `clip` when one is given.
  void Shadow(const Sdf& shape, Rgba colour, float blur, Vec2 offset = {}, Blend blend = Blend::kOver,
              const Sdf& clip = {});
  /// Runs `paint` on every pixel and composites the result (for per-pixel effects like beams).
  void Wash(const Paint& paint, Blend blend = Blend::kOver);

  /// Premultiplied colour of a pixel.
  Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  /// Straight-alpha RGBA bytes, row by row.
  std::vector<uint8_t> ToRgba8() const;
  /// The picture mirrored along its main diagonal (a horizontal sprite becomes a vertical one).
  Image Transposed() const;

 private:
  void Put(int x, int y, Rgba straight, float coverage, Blend blend);

  int width_;
  int height_;
  std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace candrel::artgen
