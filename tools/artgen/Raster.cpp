/*
 * Turns distance functions and paints into pixels. A shape is sampled at pixel centres and becomes
 * coverage, the paint gives a straight colour at the same point, and Put merges the two into the
 * premultiplied buffer. Shadows take a longer way: the shape becomes a Mask, is blurred,
 * optionally clipped, and then goes through FillMask. Drawing calls build on what is already in
 * the buffer, so their order is the stacking order, and ToRgba8 converts back to straight alpha at
 * the end.
 */
#include "tools/artgen/Raster.h"

#include <algorithm>
#include <cmath>

namespace candrel::artgen {

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float Length(Vec2 a) {
  return std::sqrt(Dot(a, a));
}

Vec2 Rotate(Vec2 a, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

Rgba Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

Rgba Lighter(Rgba c, float t) {
  Rgba w{1, 1, 1, c.a};
  return Mix(c, w, t);
}

Rgba Darker(Rgba c, float t) {
  Rgba k{0, 0, 0, c.a};
  return Mix(c, k, t);
}

// Finds the first stop at or beyond t and mixes from the one before it. With stops at 0, 0.42 and
// 1, t = 0.71 lands in the last span with u = 0.29 / 0.58 = 0.5. Two stops sharing a t make a hard
// edge: the earlier colour applies at t itself, the later one just past it.
Rgba Sample(const std::vector<Stop>& stops, float t) {
  if (stops.empty()) return {0, 0, 0, 0};
  if (t <= stops.front().t) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].t) {
      const float span = stops[i].t - stops[i - 1].t;
      const float u = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
      return Mix(stops[i - 1].colour, stops[i].colour, u);
    }
  }
  return stops.back().colour;
}

Paint Solid(Rgba c) {
  return [c](Vec2) { return c; };
}

Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  const Vec2 axis = to - from;
  // The floor avoids dividing by zero when both ends coincide; t is then 0 and the first stop is
  // used everywhere.
  const float len2 = std::max(Dot(axis, axis), 1e-6f);
  return [from, axis, len2, stops = std::move(stops)](Vec2 p) {
    return Sample(stops, Dot(p - from, axis) / len2);
  };
}

Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  return [centre, radius, stops = std::move(stops)](Vec2 p) {
    return Sample(stops, Length(p - centre) / radius);
  };
}

Paint Lit(Rgba base, Vec2 centre, float radius) {
  // The highlight sits about 0.64 radius from the centre, so the farthest rim is 1.64 radius away.
  // Divided by 1.75 that is t = 0.94, just short of the darkest stop.
  return Radial(centre + Vec2{-radius * 0.4f, -radius * 0.5f}, radius * 1.75f,
                {{0, Lighter(base, 0.45f)}, {0.42f, base}, {1, Darker(base, 0.38f)}});
}

Paint Supersampled(Paint paint, int n) {
  return [paint = std::move(paint), n](Vec2 p) {
    Rgba sum{0, 0, 0, 0};
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // Expects p at a pixel centre and spreads the samples evenly around it: n = 2 gives
        // offsets of -0.25 and +0.25.
        const Vec2 q{p.x - 0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                     p.y - 0.5f + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)};
        const Rgba c = paint(q);
        // Colours are weighted by alpha so transparent samples do not tint the average; the
        // division by sum.a below makes the result straight again.
        sum.r += c.r * c.a;
        sum.g += c.g * c.a;
        sum.b += c.b * c.a;
        sum.a += c.a;
      }
    }
    if (sum.a <= 0) return Rgba{0, 0, 0, 0};
    return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / static_cast<float>(n * n)};
  };
}

float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return value[static_cast<size_t>(y) * width + x];
}

Mask Coverage(int width, int height, const Sdf& shape) {
  Mask m{width, height, std::vector<float>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // An edge through the pixel centre (d = 0) gives 0.5. Half a pixel further in gives 1, half
      // a pixel out gives 0.
      m.value[static_cast<size_t>(y) * width + x] = std::clamp(0.5f - d, 0.0f, 1.0f);
    }
  }
  return m;
}

namespace {

// One running-sum box pass along rows (or columns when `vertical`), edges treated as empty.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool vertical) {
  const int lines = vertical ? w : h;
  const int len = vertical ? h : w;
  const float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float {
      if (i < 0 || i >= len) return 0;
      return vertical ? in[static_cast<size_t>(i) * w + l] : in[static_cast<size_t>(l) * w + i];
    };
    double sum = 0;
    // Primes the window for i = 0; each later step adds the entering value and drops the leaving
    // one. With r = 1 the row 0, 3, 0 becomes 1, 1, 1.
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < len; ++i) {
      const float v = static_cast<float>(sum) * norm;
      if (vertical) {
        out[static_cast<size_t>(i) * w + l] = v;
      } else {
        out[static_cast<size_t>(l) * w + i] = v;
      }
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

Mask Blurred(const Mask& m, float radius) {
  // Three box passes of width about radius approximate a Gaussian of that spread.
  const int r = std::max(1, static_cast<int>(std::lround(radius * 0.58f)));
  Mask out = m;
  std::vector<float> tmp(out.value.size());
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(out.value, tmp, m.width, m.height, r, false);
    BoxPass(tmp, out.value, m.width, m.height, r, true);
  }
  return out;
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Takes a straight colour and premultiplies it by alpha times coverage: opaque white at half
// coverage on an empty pixel stores 0.5 in all four channels. Coordinates are not checked, so
// callers must stay inside the image.
void Image::Put(int x, int y, Rgba c, float coverage, Blend blend) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  if (blend == Blend::kOver) {
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
  } else {
    // Light adds colour; alpha grows as if composited so the sprite stays blendable.
    d.r = std::min(1.0f, d.r + c.r * a);
    d.g = std::min(1.0f, d.g + c.g * a);
    d.b = std::min(1.0f, d.b + c.b * a);
    d.a = a + d.a * (1 - a);
    // Premultiplied colour may not exceed alpha, or the division in ToRgba8 would go above 1 and
    // be clipped.
    d.r = std::min(d.r, d.a);
    d.g = std::min(d.g, d.a);
    d.b = std::min(d.b, d.a);
  }
}

void Image::Fill(const Sdf& shape, const Paint& paint, float opacity, Blend blend) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cov <= 0) continue;
      Put(x, y, paint(p), cov * opacity, blend);
    }
  }
}

void Image::FillMask(const Mask& mask, const Paint& paint, float opacity, int dx, int dy, Blend blend) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // At returns 0 outside the mask, so a shifted mask needs no bounds handling here.
      const float cov = mask.At(x - dx, y - dy);
      if (cov <= 0) continue;
      Put(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), cov * opacity, blend);
    }
  }
}

void Image::Shadow(const Sdf& shape, Rgba colour, float blur, Vec2 offset, Blend blend, const Sdf& clip) {
  const Sdf shifted = [shape, offset](Vec2 p) { return shape(p - offset); };
  Mask m = Blurred(Coverage(width_, height_, shifted), blur);
  if (clip) {
    const Mask keep = Coverage(width_, height_, clip);
    // Clipping comes after the blur, which keeps the clip edge crisp. Both masks have the image's
    // size, so their indices match.
    for (size_t i = 0; i < m.value.size(); ++i) m.value[i] *= keep.value[i];
  }
  FillMask(m, Solid(colour), 1, 0, 0, blend);
}

void Image::Wash(const Paint& paint, Blend blend) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Put(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1, blend);
    }
  }
}

std::vector<uint8_t> Image::ToRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    const uint8_t a = q(p.a);
    if (a == 0) continue;  // fully transparent pixels are written as zero so they compress well
    // Half-transparent white, stored as 0.5 throughout, comes out as 255, 255, 255, 128.
    out[i * 4 + 0] = q(p.r / p.a);
    out[i * 4 + 1] = q(p.g / p.a);
    out[i * 4 + 2] = q(p.b / p.a);
    out[i * 4 + 3] = a;
  }
  return out;
}

Image Image::Transposed() const {
  Image t(height_, width_);
  for (int y = 0; y < height_; ++y) {
    // Pixel (x, y) moves to row x, column y, and the new rows are height_ pixels long.
    for (int x = 0; x < width_; ++x) t.pixels_[static_cast<size_t>(x) * height_ + y] = At(x, y);
  }
  return t;
}

}  // namespace candrel::artgen
