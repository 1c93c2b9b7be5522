// Scene backgrounds (portrait, half the design resolution; the renderer scales them) and the board
// frames that go with them: a meadow, a desert at sunset, candy hills and a beach.

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// The scenes place their shapes with literal coordinates in this 540 by 960 space, so a new size
// means moving them too.
constexpr int kBgWidth = 540;
constexpr int kBgHeight = 960;
// BoardFrame also uses 256 and 512 as literals for the centre and the far edges, which must change
// along with this.
constexpr int kFrameSize = 512;
// The frame's opening for the board: its half size and corner radius in the frame's pixels.
constexpr float kFrameHole = 226;
// BoardDim halves both opening values, so its shape keeps matching the frame's hole.
constexpr float kFrameHoleRadius = 26;

// Land below a height profile y = h(x); the distance is scaled by the slope so edges stay crisp.
Sdf Terrain(std::function<float(float)> h) {
  return [h = std::move(h)](Vec2 p) {
    const float y = h(p.x);
    // Measured across exactly one pixel, so the difference already is the slope.
    const float slope = (h(p.x + 0.5f) - h(p.x - 0.5f));
    // Positive above the ground line and negative below it. Dividing turns the vertical gap into
    // the distance to the tangent: at slope 1, a point one pixel below gives about -0.71 instead
    // of -1.
    return (y - p.y) / std::sqrt(1 + slope * slope);
  };
}

Sdf Cloud(Vec2 at, float size) {
  // Offsets are multiples of size, so the cloud scales as a whole, from about 1.45 sizes left of
  // `at` to 1.57 sizes right. The rounded bar fills the gaps between the puffs along the base.
  std::vector<Sdf> puffs{Circle(at + Vec2{-0.9f, 0.25f} * size, 0.55f * size),
                         Circle(at + Vec2{-0.25f, -0.2f} * size, 0.75f * size),
                         Circle(at + Vec2{0.55f, 0.0f} * size, 0.6f * size),
                         Circle(at + Vec2{1.15f, 0.3f} * size, 0.42f * size),
                         RoundRect(at + Vec2{0.12f, 0.45f} * size, Vec2{1.25f, 0.3f} * size, 0.3f * size)};
  return Union(std::move(puffs));
}

void DrawCloud(Image& img, Vec2 at, float size, Rgba shade) {
  const Sdf c = Cloud(at, size);
  img.Shadow(c, WithAlpha(shade, 0.25f), size * 0.25f, {0, size * 0.12f});
  // The gradient runs from just above the top puff to the lowest one. The 0.6 stop falls slightly
  // below `at`, so the shade colour tints only the underside.
  img.Fill(c, Linear(at + Vec2{0, -size}, at + Vec2{0, size * 0.8f},
                     {{0, White(1)}, {0.6f, White(0.97f)}, {1, Mix(White(1), shade, 0.45f)}}));
}

void DrawSun(Image& img, Vec2 at, float r, Rgba core, Rgba glow) {
  // The glow goes down first and adds light to the sky; the disc then covers its middle, leaving a
  // halo.
  img.Shadow(Circle(at, r * 1.1f), WithAlpha(glow, 0.55f), r * 1.2f, {}, Blend::kAdd);
  img.Fill(Circle(at, r),
           Radial(at + Vec2{-r * 0.3f, -r * 0.3f}, r * 1.4f, {{0, Lighter(core, 0.6f)}, {1, core}}));
}

void DrawLand(Image& img, std::function<float(float)> h, Rgba top, Rgba bottom, float y0, float y1) {
  const Sdf land = Terrain(std::move(h));
  // The shadow is moved up by 4 pixels so that it shows above the ridge, on whatever lies behind.
  // Land therefore has to be drawn from back to front.
  img.Shadow(land, Black(0.12f), 10, {0, -4});
  // y0 and y1 only place the gradient. Above and below them the end colours continue, and the
  // shape itself comes from h alone.
  img.Fill(land, Linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}}));
}

void Flower(Image& img, Vec2 at, float r, Rgba petal) {
  for (int i = 0; i < 5; ++i) {
    // Petals are 72 degrees apart, starting straight up. They reach 1.75 r from the centre, and
    // the yellow middle is painted last to cover their inner ends.
    const Vec2 o = Rotate({0, -r}, 2 * kPi * static_cast<float>(i) / 5);
    img.Fill(Circle(at + o, r * 0.75f), Solid(petal));
  }
  img.Fill(Circle(at, r * 0.6f), Solid(Hex(0xFFD23A)));
}

void Tree(Image& img, Vec2 foot, float size) {
  // `foot` is the bottom of the trunk. The trunk ends one size above it and the crown, painted
  // afterwards, hides that end and tops out at nearly two sizes.
  img.Fill(RoundRect(foot + Vec2{0, -size * 0.5f}, {size * 0.12f, size * 0.5f}, size * 0.08f),
           Solid(Hex(0x8A5A2E)));
  const Sdf crown = Union({Circle(foot + Vec2{0, -size * 1.35f}, size * 0.62f),
                           Circle(foot + Vec2{-size * 0.45f, -size * 1.0f}, size * 0.45f),
                           Circle(foot + Vec2{size * 0.45f, -size * 1.0f}, size * 0.45f)});
  img.Fill(crown, Radial(foot + Vec2{-size * 0.3f, -size * 1.7f}, size * 1.6f,
                         {{0, Hex(0x8EE06A)}, {0.6f, Hex(0x4DB34A)}, {1, Hex(0x2F8A38)}}));
}

Image Meadow() {
  Image img(kBgWidth, kBgHeight);
  // The wash makes the whole picture opaque, which later layers rely on. Below y = 640 the last
  // sky colour simply continues.
  img.Wash(Linear({0, 0}, {0, 640}, {{0, Hex(0x4FAEF2)}, {0.7f, Hex(0x9ED8FB)}, {1, Hex(0xD4F1FF)}}));
  DrawSun(img, {440, 140}, 52, Hex(0xFFE45C), Hex(0xFFF3B0));
  DrawCloud(img, {110, 170}, 48, Hex(0x7FA8D8));
  DrawCloud(img, {390, 310}, 36, Hex(0x7FA8D8));
  DrawCloud(img, {180, 430}, 26, Hex(0x7FA8D8));
  DrawLand(
      img, [](float x) { return 610 + 28 * std::sin(x / 70 + 1) + 16 * std::sin(x / 31); }, Hex(0xB2E889),
      Hex(0x86CF68), 570, 760);
  // Drawn between the far and the middle hill, so the middle hill covers any part that reaches
  // below its crest.
  Tree(img, {90, 622}, 30);
  Tree(img, {150, 640}, 22);
  Tree(img, {470, 615}, 26);
  DrawLand(
      img, [](float x) { return 705 + 42 * std::sin(x / 95 + 2) + 14 * std::sin(x / 43); }, Hex(0x72CF55),
      Hex(0x4AAE40), 660, 880);
  DrawLand(
      img, [](float x) { return 850 + 18 * std::sin(x / 60 + 0.5f); }, Hex(0x5CBF4A), Hex(0x2F8A33), 830,
      960);
  Prng rng(SeedOf("meadow"));
  const Rgba petals[] = {Hex(0xFFFFFF), Hex(0xFF8FB8), Hex(0xFFB347), Hex(0xC9A0FF)};
  for (int i = 0; i < 26; ++i) {
    const float x = rng.Range(10, 530);
    // The middle crest is never lower than y = 705 + 42 + 14 = 761, so flowers starting at 770
    // always land on grass. The draws go x, y, radius; adding one changes the flowers after it.
    const float y = rng.Range(770, 950);
    Flower(img, {x, y}, rng.Range(3.5f, 6), petals[i % 4]);
  }
  return img;
}

Image Desert() {
  Image img(kBgWidth, kBgHeight);
  img.Wash(Linear({0, 0}, {0, 640},
                  {{0, Hex(0xFF7E6B)}, {0.45f, Hex(0xFFA86A)}, {0.8f, Hex(0xFFD08A)}, {1, Hex(0xFFE9B8)}}));
  // The disc reaches down to y = 665, and the first dune drawn later covers its lowest part.
  DrawSun(img, {280, 560}, 105, Hex(0xFFE070), Hex(0xFFC070));
  DrawCloud(img, {120, 200}, 30, Hex(0xE57A7A));
  DrawCloud(img, {420, 120}, 40, Hex(0xE57A7A));
  const Sdf mesa = Union(Polygon({{20, 660}, {60, 560}, {150, 555}, {185, 660}}),
                         Polygon({{360, 660}, {390, 585}, {470, 580}, {505, 660}}));
  img.Fill(mesa, Linear({0, 550}, {0, 660}, {{0, Hex(0xD9785A)}, {1, Hex(0xC0644E)}}));
  DrawLand(
      img, [](float x) { return 640 + 30 * std::sin(x / 110 + 0.3f) + 10 * std::sin(x / 47); }, Hex(0xFFC878),
      Hex(0xF2A75A), 610, 760);
  DrawLand(
      img, [](float x) { return 740 + 45 * std::sin(x / 130 + 2.2f); }, Hex(0xF7B563), Hex(0xE08B42), 690,
      880);
  // Cacti stand on the middle dunes.
  auto cactus = [&](Vec2 foot, float s) {
    const Rgba g = Hex(0x3F9A5C);
    const Sdf c =
        Union({Capsule(foot, foot + Vec2{0, -60 * s}, 9 * s),
               Stroke({foot + Vec2{0, -28 * s}, foot + Vec2{-20 * s, -28 * s}, foot + Vec2{-20 * s, -46 * s}},
                      6 * s),
               Stroke({foot + Vec2{0, -36 * s}, foot + Vec2{18 * s, -36 * s}, foot + Vec2{18 * s, -52 * s}},
                      6 * s)});
    img.Fill(c, Linear(foot + Vec2{-20 * s, 0}, foot + Vec2{20 * s, 0},
                       {{0, Lighter(g, 0.25f)}, {1, Darker(g, 0.2f)}}));
  };
  cactus({95, 720}, 1.0f);
  cactus({455, 735}, 0.8f);
  DrawLand(
      img, [](float x) { return 860 + 22 * std::sin(x / 80 + 1.1f); }, Hex(0xE89A4E), Hex(0xC8733A), 830,
      960);
  for (int i = 0; i < 3; ++i) {
    // Three V-shaped birds, with the middle one 25 pixels lower: y is 300, 325, 300.
    const Vec2 b{150.0f + 60 * i, 300.0f + 25 * (i % 2)};
    img.Fill(Stroke({b + Vec2{-10, -4}, b, b + Vec2{10, -4}}, 1.8f), Solid(Hex(0x7A3A3A, 0.8f)));
  }
  return img;
}

Image Candy() {
  Image img(kBgWidth, kBgHeight);
  img.Wash(Linear({0, 0}, {0, 700}, {{0, Hex(0xB89CFF)}, {0.5f, Hex(0xE3A8F0)}, {1, Hex(0xFFC6E0)}}));
  Prng rng(SeedOf("candy"));
  for (int i = 0; i < 30; ++i) {
    // Braces evaluate left to right, so x is drawn before y. The sprinkles further down use the
    // same generator, so changing the number of stars here moves them as well.
    const Vec2 at{rng.Range(10, 530), rng.Range(20, 520)};
    const float s = rng.Range(2, 5);
    // The star is rounded at unit size and then scaled, so the 0.05 becomes 0.1 to 0.25 pixels for
    // sizes 2 to 5.
    img.Fill(Place(Offset(Polygon(StarPoints(4, 1.0f, 0.3f, -kPi / 2)), 0.05f), at, s), Solid(White(0.8f)));
  }
  DrawCloud(img, {130, 230}, 44, Hex(0xC78AD8));
  DrawCloud(img, {400, 380}, 34, Hex(0xC78AD8));
  auto lollipop = [&](Vec2 at, float r, Rgba a, Rgba b) {
    img.Fill(Capsule(at, at + Vec2{0, r * 3.2f}, r * 0.12f), Solid(Hex(0xFFF6F0)));
    img.Shadow(Circle(at, r), Black(0.15f), r * 0.2f, {r * 0.08f, r * 0.1f});
    const Paint swirl = [at, r, a, b](Vec2 p) {
      const Vec2 d = p - at;
      const float ang = std::atan2(d.y, d.x);
      // Three colour pairs from centre to rim, twisted by one more per full turn. Where atan2
      // jumps from pi to -pi, t changes by exactly 1, which the floor removes, so no seam shows.
      // Halfway out to the right, t = 1.5 and the colour is b.
      const float t = Length(d) / r * 3.0f + ang / (2 * kPi);
      return (t - std::floor(t)) < 0.5f ? a : b;
    };
    // The swirl switches colour abruptly inside the disc, where the shape's own edge ramp cannot
    // smooth it, hence nine samples per pixel.
    img.Fill(Circle(at, r), Supersampled(swirl, 3));
    // The gloss circle reaches about 1.05 r from the centre, so it is cut to the disc to keep it
    // off the background.
    img.Fill(Intersect(Circle(at, r), Circle(at + Vec2{-r * 0.25f, -r * 0.25f}, r * 0.7f)),
             Solid(White(0.18f)));
  };
  DrawLand(
      img, [](float x) { return 640 + 40 * std::sin(x / 80 + 0.7f); }, Hex(0xA6F2DC), Hex(0x7ED9C2), 590,
      760);
  lollipop({90, 560}, 34, Hex(0xFF5FA2), Hex(0xFFF0F6));
  lollipop({460, 600}, 26, Hex(0x6FC8FF), Hex(0xFFFFFF));
  DrawLand(
      img, [](float x) { return 740 + 35 * std::sin(x / 70 + 2.5f) + 10 * std::sin(x / 29); }, Hex(0xFFA3CF),
      Hex(0xF27AB2), 700, 880);
  DrawLand(
      img, [](float x) { return 860 + 16 * std::sin(x / 55); }, Hex(0xC9A6FF), Hex(0x9C7CE8), 840, 960);
  const Rgba sprinkles[] = {Hex(0xFFFFFF), Hex(0xFFE066), Hex(0x6FE0FF), Hex(0xFF6FA8)};
  for (int i = 0; i < 40; ++i) {
    const Vec2 at{rng.Range(10, 530), rng.Range(880, 950)};
    // Half a turn covers every orientation of a capsule and only points sideways or down. The
    // lowest end is 950 + 7 + 2 = 959, still inside the picture, and none rises above the near
    // hill's crest.
    const float ang = rng.Range(0, kPi);
    img.Fill(Capsule(at, at + Rotate({7, 0}, ang), 2), Solid(sprinkles[i % 4]));
  }
  return img;
}

Image Beach() {
  Image img(kBgWidth, kBgHeight);
  img.Wash(Linear({0, 0}, {0, 560}, {{0, Hex(0x2FB6F0)}, {0.7f, Hex(0x86DDFA)}, {1, Hex(0xCDF5FF)}}));
  DrawSun(img, {110, 130}, 46, Hex(0xFFE761), Hex(0xFFF6B8));
  DrawCloud(img, {380, 190}, 44, Hex(0x6FB4E0));
  DrawCloud(img, {200, 360}, 28, Hex(0x6FB4E0));
  // The sea covers everything from y = 560 down; the ring on the same edge draws the bright
  // horizon line.
  img.Fill(Below(560),
           Linear({0, 560}, {0, 840}, {{0, Hex(0x2CC3DC)}, {0.5f, Hex(0x149FCB)}, {1, Hex(0x0B7DB5)}}));
  img.Fill(Ring(Below(560), 1.0f), Solid(White(0.6f)));
  Prng rng(SeedOf("beach"));
  for (int i = 0; i < 18; ++i) {
    const Vec2 at{rng.Range(20, 520), rng.Range(590, 800)};
    const float w = rng.Range(10, 22);
    // A shallow W of five points. One near the side may run off the picture, which is harmless
    // because Fill visits only pixels inside it.
    img.Fill(Stroke({at + Vec2{-w, 2}, at + Vec2{-w * 0.5f, -1.5f}, at, at + Vec2{w * 0.5f, -1.5f},
                     at + Vec2{w, 2}},
                    1.6f),
             Solid(White(0.55f)));
  }
  // A small island with a palm.
  img.Fill(Ellipse({420, 585}, {90, 30}),
           Linear({0, 560}, {0, 600}, {{0, Hex(0xFFE6A6)}, {1, Hex(0xF0C880)}}));
  const Sdf trunk = Stroke({{425, 575}, {430, 540}, {440, 505}, {455, 475}}, 5);
  img.Fill(trunk, Solid(Hex(0x9A6A3A)));
  for (int i = 0; i < 6; ++i) {
    // Fronds fan out from the crown and droop under their own weight.
    const float a = -kPi * 1.0f + static_cast<float>(i) * kPi * 0.2f;
    const Vec2 top{455, 475};
    const Vec2 dir = Rotate({1, 0}, a);
    // The middle is lifted by 10 and the tip dropped by 12, which bends the frond. The level one
    // on the right goes from (455, 475) through (483, 465) to (509, 487).
    const Vec2 mid = top + dir * 28 + Vec2{0, -10};
    const Vec2 end = top + dir * 54 + Vec2{0, 12};
    const Sdf frond = Union(Capsule(top, mid, 6), Capsule(mid, end, 3.5f));
    img.Fill(SmoothUnion(frond, Circle(top, 5), 4), Solid(i % 2 == 0 ? Hex(0x3FAE52) : Hex(0x2E9244)));
  }
  // Painted after the fronds to cover the point where they meet.
  img.Fill(Circle({455, 477}, 6), Solid(Hex(0x7A5230)));
  DrawLand(
      img, [](float x) { return 835 + 18 * std::sin(x / 75 + 0.4f) + 6 * std::sin(x / 23); }, Hex(0xFFE7A8),
      Hex(0xF0C378), 810, 960);
  // The foam follows the shore only while this height formula equals the one passed to DrawLand
  // above; change both together.
  img.Fill(
      Ring(Terrain([](float x) { return 835 + 18 * std::sin(x / 75 + 0.4f) + 6 * std::sin(x / 23); }), 2.5f),
      Solid(White(0.75f)));
  auto starfish = [&](Vec2 at, float s, float ang) {
    // Arm tips end at about 1.12 s after rounding, just inside the gradient's radius of 1.2 s.
    const Sdf st = Place(Offset(Polygon(StarPoints(5, 1.0f, 0.42f, ang)), 0.12f), at, s);
    img.Fill(st, Radial(at, s * 1.2f, {{0, Hex(0xFFB070)}, {1, Hex(0xF06A3A)}}));
  };
  starfish({120, 900}, 14, -1.2f);
  starfish({400, 925}, 10, -0.6f);
  img.Fill(Ellipse({270, 915}, {14, 9}), Solid(Hex(0xFFF4E6)));
  for (int i = 0; i < 3; ++i) {
    const Vec2 b{300.0f + 45 * i, 270.0f + 18 * (i % 2)};
    img.Fill(Stroke({b + Vec2{-9, -4}, b, b + Vec2{9, -4}}, 1.6f), Solid(Hex(0x335C80, 0.8f)));
  }
  return img;
}

// What varies between board frames. BoardFrame builds a vertical gradient from top to bottom,
// passes it through texture, and calls stud for the ornaments once the band is finished.
struct FrameStyle {
  Rgba top;
  Rgba bottom;
  Rgba edge;                                       // the dark line at both edges of the band
  std::function<Rgba(Vec2, float, Rgba)> texture;  // (point, distance into the band, base) -> colour
  // Takes the centre and the radius in pixels; it is called with 10 at the corners and 7 at the
  // middles of the sides.
  std::function<void(Image&, Vec2, float)> stud;
};

void GoldStud(Image& img, Vec2 at, float r) {
  img.Shadow(Circle(at, r), Black(0.4f), 3, {0, 2});
  // A dark disc 1.5 pixels larger than the stud, left visible as its rim.
  img.Fill(Circle(at, r + 1.5f), Solid(Hex(0x7A4A08)));
  img.Fill(Circle(at, r), Radial(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 1.5f,
                                 {{0, Hex(0xFFF4B0)}, {0.5f, Hex(0xFFC83A)}, {1, Hex(0xC07A10)}}));
}

void Gem(Image& img, Vec2 at, float r) {
  img.Shadow(Circle(at, r), Black(0.4f), 3, {0, 2});
  // The inner radius of 0.92 is close to the outer one, so the star reads as an eight-cornered cut
  // stone.
  const Sdf g = Place(Polygon(StarPoints(4, 1.0f, 0.92f, 0)), at, r * 1.2f);
  // Widened after scaling, so the rim is 1.5 pixels at either gem size.
  img.Fill(Offset(g, 1.5f), Solid(Hex(0x6A0E1E)));
  img.Fill(g, Radial(at + Vec2{-r * 0.3f, -r * 0.4f}, r * 1.5f,
                     {{0, Hex(0xFFB0C0)}, {0.4f, Hex(0xF03A5A)}, {1, Hex(0x9A1030)}}));
  img.Fill(Circle(at + Vec2{-r * 0.3f, -r * 0.35f}, r * 0.25f), Solid(White(0.85f)));
}

void SugarBall(Image& img, Vec2 at, float r) {
  img.Shadow(Circle(at, r), Black(0.3f), 3, {0, 2});
  img.Fill(Circle(at, r), Radial(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 1.5f,
                                 {{0, Hex(0xFFFFFF)}, {0.6f, Hex(0xFFE3F0)}, {1, Hex(0xE8A8C8)}}));
}

void Pearl(Image& img, Vec2 at, float r) {
  img.Shadow(Circle(at, r), Black(0.35f), 3, {0, 2});
  img.Fill(Circle(at, r), Radial(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 1.6f,
                                 {{0, Hex(0xFFFFFF)}, {0.45f, Hex(0xF0E8FF)}, {1, Hex(0xA8A0D0)}}));
  img.Fill(Circle(at + Vec2{-r * 0.3f, -r * 0.35f}, r * 0.22f), Solid(White(0.9f)));
}

FrameStyle StyleOf(int scene) {
  switch (scene) {
    case 1:  // wood with gold studs
      return {Hex(0xC98545), Hex(0x8E5026), Hex(0x4A2610),
              [](Vec2 p, float d, Rgba base) {
                // Lines follow the depth d, and the inner sine bends them along the frame. The
                // darkening stays between 0 and 0.16.
                const float grain = std::sin(d * 1.1f + 2.5f * std::sin((p.x + p.y) * 0.021f));
                return Darker(base, 0.08f + 0.08f * grain);
              },
              GoldStud};
    case 2:  // polished gold with red gems
      return {Hex(0xFFE07A), Hex(0xE0952A), Hex(0x7A4A0A),
              [](Vec2, float d, Rgba base) {
                // A full wave is about 22 pixels and the straight band is 24 wide, so the inner
                // half is lightened and most of the outer half darkened.
                const float band = std::sin(d * 0.28f);
                // band is zero or negative in the second case, and the minus sign keeps the amount
                // positive.
                return band > 0 ? Lighter(base, 0.18f * band) : Darker(base, -0.1f * band);
              },
              Gem};
    case 3:  // candy stripes with sugar balls
      return {Hex(0xFF9CCB), Hex(0xE9559C), Hex(0x8A1F56),
              [](Vec2 p, float, Rgba base) {
                // Diagonal stripes: moving along x, 18 pixels are lightened and the next 18 keep
                // the base colour.
                const float t = (p.x + p.y) / 36.0f;
                return (t - std::floor(t)) < 0.5f ? Lighter(base, 0.55f) : base;
              },
              SugarBall};
    default:  // sea glass with pearls
      return {Hex(0x5FE0E8), Hex(0x1A92B8), Hex(0x0C4C6A),
              [](Vec2 p, float d, Rgba base) {
                const float wave = std::sin(d * 0.5f + std::sin(p.x * 0.05f) * 2 + std::sin(p.y * 0.05f) * 2);
                return Lighter(base, 0.1f + 0.1f * wave);
              },
              Pearl};
  }
}

}  // namespace

// Uses the same scene numbers as StyleOf, with the beach for any other value; keep the two
// switches in step.
Image Background(int scene) {
  switch (scene) {
    case 1:
      return Meadow();
    case 2:
      return Desert();
    case 3:
      return Candy();
    default:
      return Beach();
  }
}

Image BoardFrame(int scene) {
  const FrameStyle style = StyleOf(scene);
  Image img(kFrameSize, kFrameSize);
  const Vec2 c{256, 256};
  // Leaves 6 pixels around the frame for the edge line and the shadow. Against the opening's 226
  // this makes the band 24 pixels wide.
  const Sdf outer = RoundRect(c, {250, 250}, 44);
  const Sdf hole = RoundRect(c, {kFrameHole, kFrameHole}, kFrameHoleRadius);
  const Sdf band = Subtract(outer, hole);
  // Negating the distance swaps inside and outside. As a clip it keeps the frame's drop shadow out
  // of the opening, while the shade after it is clipped to `hole` for the opposite effect.
  const Sdf outsideHole = [hole](Vec2 p) { return -hole(p); };

  img.Shadow(band, Black(0.35f), 6, {0, 4}, Blend::kOver, outsideHole);
  // A faint shade just inside the opening; the rest of the middle stays empty for the grid.
  img.Shadow(Subtract(RoundRect(c, {300, 300}, 44), hole), Black(0.28f), 10, {0, 5}, Blend::kOver, hole);
  // Grown by 2 pixels on both sides. The textured band then covers the middle and leaves the dark
  // edge lines.
  img.Fill(Offset(band, 2), Solid(style.edge));
  const Paint base = Linear({0, 6}, {0, 506}, {{0, style.top}, {1, style.bottom}});
  // The minus makes the depth 0 at the opening and 24 at the outer edge. Capturing by reference
  // works because the paint is used only during this call.
  img.Fill(band, Supersampled([&](Vec2 p) { return style.texture(p, -hole(p), base(p)); }, 2));
  // This highlight on the outer edge is strongest at the top; the next, near the opening, is
  // strongest at the bottom, which gives the band a raised look.
  img.Fill(Ring(Offset(outer, -3), 1.4f), Linear({0, 0}, {0, 300}, {{0, White(0.65f)}, {1, White(0.1f)}}));
  img.Fill(Ring(Offset(hole, 4), 1.2f), Linear({0, 300}, {0, 500}, {{0, White(0.1f)}, {1, White(0.5f)}}));
  img.Fill(Ring(hole, 1.6f), Solid(WithAlpha(style.edge, 0.9f)));

  // At (28, 28) a stud is about 13 pixels from both the outer curve and the opening's curve, so
  // radius 10 with its rim fits.
  const float corner = 28;
  for (Vec2 at : {Vec2{corner, corner}, Vec2{512 - corner, corner}, Vec2{corner, 512 - corner},
                  Vec2{512 - corner, 512 - corner}}) {
    style.stud(img, at, 10);
  }
  // 18 is halfway between the outer edge at 6 and the opening at 30; 494 is its mirror on the far
  // side.
  for (Vec2 at : {Vec2{256, 18}, Vec2{256, 494}, Vec2{18, 256}, Vec2{494, 256}}) style.stud(img, at, 7);
  return img;
}

Image BoardDim() {
  // Half the opening's pixels: a flat shape the window scales up without losing anything.
  constexpr float kHalf = kFrameHole / 2;
  Image img(static_cast<int>(2 * kHalf), static_cast<int>(2 * kHalf));
  // The rectangle fills the 226 pixel picture up to its border. Border pixel centres lie half a
  // pixel inside, so they get full coverage and only the rounded corners are transparent.
  img.Fill(RoundRect({kHalf, kHalf}, {kHalf, kHalf}, kFrameHoleRadius / 2), Solid(White(1)));
  return img;
}

}  // namespace candrel::artgen
