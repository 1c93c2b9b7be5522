// The energy meter: a round glass gauge that fills with the colour's liquid, the colour badge laid
// over it, and the wavy surface strip that rides on the liquid.

#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

constexpr Vec2 kCentre{80, 80};
constexpr float kGlass = 60;  // inner radius of the glass
constexpr float kRim = 70;    // outer radius of the rim

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Land-like half plane under a wavy line, used for the liquid surface.
Sdf UnderWave(float level, float amplitude, float period, float phase) {
  return [=](Vec2 p) {
    const float k = 2 * kPi / period;
    const float y = level + amplitude * std::sin(p.x * k + phase);
    const float slope = amplitude * k * std::cos(p.x * k + phase);
    return (y - p.y) / std::sqrt(1 + slope * slope);
  };
}

}  // namespace

Image EnergyFrame(int colour, int frame) {
  const Palette p = ColourPalette(colour);
  Image img(kGaugeSize, kGaugeSize);
  const Sdf rim = Circle(kCentre, kRim);
  const Sdf glass = Circle(kCentre, kGlass);
  img.Shadow(rim, {0, 0, 0, 0.35f}, 6, {0, 4});
  img.Fill(Offset(rim, 1.5f), Solid(Hex(0x1A2350)));
  img.Fill(rim, Linear({0, 10}, {0, 150}, {{0, Hex(0xFFFFFF)}, {0.5f, Hex(0xDDE4F4)}, {1, Hex(0x95A3C6)}}));
  img.Fill(Offset(glass, 2), Solid(Hex(0x121936)));
  img.Fill(glass, Radial(kCentre + Vec2{0, -20}, 80, {{0, Hex(0x34427A)}, {1, Hex(0x161D40)}}));

  const float level = static_cast<float>(frame - 1) / static_cast<float>(kEnergyFrames - 1);
  if (level > 0) {
    const float top = kCentre.y + kGlass - level * 2 * kGlass;
    const Sdf liquidArea = Circle(kCentre, kGlass - 1);
    const Sdf surface = UnderWave(top, level < 1 ? 2.5f : 0.0f, 36, static_cast<float>(frame));
    const Sdf liquid = Intersect(liquidArea, surface);
    img.Fill(liquid, Linear({0, top}, {0, kCentre.y + kGlass},
                            {{0, Lighter(p.light, 0.2f)}, {0.35f, p.base}, {1, p.dark}}));
    if (level < 1) img.Fill(Intersect(Ring(surface, 1.3f), liquidArea), Solid(White(0.75f)));
    Prng rng(SeedOf("bubbles", static_cast<uint64_t>(colour)));
    for (int i = 0; i < 9; ++i) {
      const Vec2 at{rng.Range(36, 124), rng.Range(60, 136)};
      const float r = rng.Range(2.0f, 4.5f);
      if (at.y - r < top + 4 || liquidArea(at) > -r - 2) continue;
      img.Fill(Ring(Circle(at, r), 0.8f), Solid(White(0.55f)));
      img.Fill(Circle(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.3f), Solid(White(0.7f)));
    }
  }
  img.Fill(Intersect(glass, Place(Ellipse({0, 0}, {36, 17}), {62, 44}, 1, -0.45f)),
           Linear({40, 28}, {70, 62}, {{0, White(0.5f)}, {1, White(0.0f)}}));
  img.Fill(Intersect(Ring(Circle(kCentre, 52), 2.2f), Intersect(Below(98), [](Vec2 q) { return 96 - q.x; })),
           Solid(White(0.3f)));
  img.Fill(Ring(Offset(rim, -2.5f), 1), Linear({0, 10}, {0, 90}, {{0, White(0.9f)}, {1, White(0)}}));
  return img;
}

Image EnergyForeground(int colour) {
  // The colour's badge sits on the rim at the bottom of the gauge, drawn on the gauge's canvas so
  // both line up without offsets.
  const Palette p = ColourPalette(colour);
  Image img(kGaugeSize, kGaugeSize);
  const Vec2 at{80, 140};
  const Sdf badge = Circle(at, 17);
  img.Shadow(badge, {0, 0, 0, 0.4f}, 4, {0, 2});
  img.Fill(Offset(badge, 3.5f), Solid(Hex(0xFFFFFF)));
  img.Fill(Offset(badge, 1), Solid(p.deep));
  img.Fill(badge, Linear({0, 123}, {0, 157}, {{0, p.light}, {0.5f, p.base}, {1, p.dark}}));
  const Sdf symbol = Place(ColourSymbol(colour), at + Vec2{0, 0.5f}, 11);
  img.Fill(Offset(symbol, 1.2f), Solid(WithAlpha(p.deep, 0.8f)));
  img.Fill(symbol, Solid(Hex(0xFFFFFF)));
  img.Fill(Intersect(badge, Ellipse(at + Vec2{-3, -9}, {11, 5})), Solid(White(0.35f)));
  return img;
}

Image EnergyWater(int colour) {
  // A strip as wide as the glass whose top is one whole number of waves, so it can also scroll.
  const Palette p = ColourPalette(colour);
  Image img(128, 24);
  const Sdf surface = UnderWave(9, 3, 32, 0);
  const Paint body = [p](Vec2 q) {
    const float edge = SmoothStep(0, 14, q.x) * SmoothStep(0, 14, 128 - q.x);
    const float depth = std::clamp((q.y - 6) / 18, 0.0f, 1.0f);
    const Rgba c = Mix(Lighter(p.light, 0.25f), p.base, depth);
    return WithAlpha(c, edge * (1 - 0.85f * depth));
  };
  img.Fill(surface, body);
  const Paint crest = [](Vec2 q) {
    return White(0.85f * SmoothStep(0, 14, q.x) * SmoothStep(0, 14, 128 - q.x));
  };
  img.Fill(Ring(surface, 1.2f), crest);
  return img;
}

}  // namespace candrel::artgen
