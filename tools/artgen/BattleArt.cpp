// Battle pieces around the figures: the dog's bone, the skill cards flashed when a skill is cast,
// the level start and victory ribbons, the thunder cloud and its bolt, and the health bar frame.
// Cards and ribbons carry no text, so one picture serves every language; each card's emblem is
// drawn as a sticker (a white border round a dark outline) so it reads on any plate colour.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// The highlight is intersected with `part`, so it can hang over an edge without painting outside
// the shape. Only the ellipse takes `turn`; the gradient stays vertical in image space, fading
// over the ellipse's unturned height to a tenth of `alpha`.
void Gloss(Image& img, const Sdf& part, Vec2 at, Vec2 radii, float turn, float alpha) {
  img.Fill(
      Intersect(part, Place(Ellipse({0, 0}, radii), at, 1, turn)),
      Linear(at - Vec2{0, radii.y}, at + Vec2{0, radii.y}, {{0, White(alpha)}, {1, White(alpha * 0.1f)}}));
}

// Built at unit size and scaled by Place, so the 0.02 rounding grows with the star: a size of 20
// gives 0.4 pixels.
Sdf Twinkle(Vec2 at, float size, float turn = 0) {
  return Place(Offset(Polygon(StarPoints(4, 1.0f, 0.22f, -kPi / 2)), 0.02f), at, size, turn);
}

/// Soft rays of light from `centre`, kept inside `clip`.
void Rays(Image& img, Vec2 centre, int count, float length, float halfAngle, Rgba colour, const Sdf& clip,
          float turn = 0) {
  // The wedges are joined into one shape before the additive fill, so the light where they meet at
  // the centre is added once, not once per ray. The radial fade reaches zero alpha at `length`,
  // which hides the flat outer edge of each triangle. Gaps stay open while `halfAngle` is below pi
  // / count: the card's 16 rays sit 0.39 radians apart and are 0.18 wide.
  std::vector<Sdf> wedges;
  for (int i = 0; i < count; ++i) {
    const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    wedges.push_back(Polygon(
        {centre, centre + Rotate({length, 0}, a - halfAngle), centre + Rotate({length, 0}, a + halfAngle)}));
  }
  img.Fill(Intersect(Union(wedges), clip), Radial(centre, length, {{0, colour}, {1, WithAlpha(colour, 0)}}),
           1, Blend::kAdd);
}

/// A sword lying along +x through `at` (its middle), `scale` times its 280-pixel design length.
struct SwordParts {
  // The parts are already placed in image coordinates, so callers must not scale or turn them
  // again. `all` is the joined silhouette for outlines, borders and shadows.
  Sdf blade, grip, guard, pommel, all;
};
SwordParts SwordShape(Vec2 at, float scale, float turn) {
  // The numbers below are in the sword's own space, with the pommel end at x = -134 and the tip at
  // x = 150. One transform for all parts keeps them attached to each other at any scale or turn.
  auto place = [&](Sdf s) { return Place(std::move(s), at, scale, turn); };
  SwordParts s;
  s.blade = place(Polygon({{-66, -15}, {118, -15}, {150, 0}, {118, 15}, {-66, 15}}));
  s.grip = place(Capsule({-116, 0}, {-76, 0}, 9));
  s.guard = place(RoundRect({-72, 0}, {9, 34}, 7));
  s.pommel = place(Circle({-122, 0}, 12));
  s.all = Union({s.blade, s.grip, s.guard, s.pommel});
  return s;
}
void DrawSword(Image& img, Vec2 at, float scale, float turn) {
  const SwordParts s = SwordShape(at, scale, turn);
  // Gradients go through the same transform as the shapes, so the blade keeps its bright and dark
  // edges on the same sides when the sword is turned.
  auto paint = [&](Paint p) { return PlacePaint(std::move(p), at, scale, turn); };
  // One outline round the joined silhouette goes down first, so no ink line is left between parts
  // that merely touch. The offset is applied after placing, which keeps the outline 4 pixels wide
  // at any scale.
  img.Fill(Offset(s.all, 4), Solid(kInk));
  // The close stops at 0.48 and 0.52 make the centre ridge: across the 30-unit blade the tone
  // changes within 1.2 units, which reads as an edge between two flat faces.
  img.Fill(s.blade,
           paint(Linear(
               {0, -15}, {0, 15},
               {{0, Hex(0xFFFFFF)}, {0.48f, Hex(0xDCE6F4)}, {0.52f, Hex(0xA7B6CE)}, {1, Hex(0x7D8CA8)}})));
  img.Fill(Place(Capsule({-56, -6}, {112, -6}, 2.4f), at, scale, turn), Solid(White(0.9f)));
  img.Fill(s.grip, paint(Linear({0, -9}, {0, 9}, {{0, Hex(0xA86A3A)}, {1, Hex(0x5A3216)}})));
  for (float x : {-106.0f, -96.0f, -86.0f}) {
    img.Fill(Place(Capsule({x, -8}, {x + 6, 8}, 1.5f), at, scale, turn), Solid(Hex(0x3A200E)));
  }
  const Rgba gold = Hex(0xFFC83A);
  // The guard crosses the blade and grip, which are already painted over the first outline, so it
  // needs its own ink edge to stand apart from them.
  img.Fill(Offset(s.guard, 3), Solid(kInk));
  img.Fill(s.guard, paint(Linear({-80, 0}, {-64, 0}, {{0, Lighter(gold, 0.4f)}, {1, Darker(gold, 0.25f)}})));
  // Lit is given its centre and radius directly in image space, so the pommel's design position is
  // scaled and turned by hand here. It must follow the pommel circle in SwordShape.
  img.Fill(s.pommel, Lit(gold, at + Rotate(Vec2{-122, 0} * scale, turn), 12 * scale));
  img.Fill(Place(Circle({-72, 0}, 6), at, scale, turn), Solid(Hex(0xE8394A)));
}

void CrossedSwords(Image& img, Vec2 centre, float scale, bool sticker) {
  // With y pointing down, these angles aim one blade up and right and the other up and left.
  const float a = -kPi / 4;
  const float b = -3 * kPi / 4;
  // Each sword is pulled back along its own axis by 18 design units, so the two cross at `centre`
  // on the blade, 18 units ahead of each sword's origin. At scale 1.12 the shift is about 20
  // pixels, or 14 left and 14 down for the first sword.
  const Vec2 offA = Rotate({-18 * scale, 0}, a);
  const Vec2 offB = Rotate({-18 * scale, 0}, b);
  if (sticker) {
    // The border and shadow come from both swords joined, and before either is drawn; done per
    // sword, the second one's white border would cut across the first.
    const Sdf both = Union(SwordShape(centre + offA, scale, a).all, SwordShape(centre + offB, scale, b).all);
    img.Shadow(both, Black(0.35f), 10, {0, 8});
    img.Fill(Offset(both, 12), Solid(White(1)));
  }
  DrawSword(img, centre + offA, scale, a);
  DrawSword(img, centre + offB, scale, b);
}

// --- Card emblems, each designed around `c` at about 150 pixels from the centre --------------------

void StickerBase(Image& img, const Sdf& silhouette) {
  // Painted from back to front: the white reaches 12 pixels out and the ink covers the inner 4,
  // leaving an 8-pixel white ring. Call it before painting the emblem, since the ink also fills
  // the whole silhouette.
  img.Shadow(silhouette, Black(0.35f), 10, {0, 8});
  img.Fill(Offset(silhouette, 12), Solid(White(1)));
  img.Fill(Offset(silhouette, 4), Solid(kInk));
}

Sdf Flame(Vec2 ball, float r, float k) {
  Sdf shape = Circle(ball, r * k);
  const float angles[] = {-2.55f, -2.85f, -2.2f};
  const float lengths[] = {230, 170, 150};
  for (int i = 0; i < 3; ++i) {
    const Vec2 dir = Rotate({1, 0}, angles[i]);
    const Vec2 side{-dir.y, dir.x};
    const float w = r * k * (i == 0 ? 0.85f : 0.6f);
    // The root lies a little inside the ball, so the square end of the tail is hidden. For the
    // widest tail its corners are about 0.87 radii from the centre, still within the circle.
    const Vec2 root = ball + dir * (r * k * 0.2f);
    const Vec2 tip = ball + dir * (lengths[i] * (0.45f + 0.55f * k));
    shape = SmoothUnion(shape, Polygon({root + side * w, tip, root - side * w}), 26 * k);
  }
  return shape;
}

void Fireball(Image& img, Vec2 c) {
  // The ball sits right of and below `c` to balance the tails. The longest tip lands near c +
  // (-121, -88), while the ball reaches 154 pixels to the right.
  const Vec2 ball = c + Vec2{70, 40};
  const float r = 84;
  StickerBase(img, Flame(ball, r, 1));
  // An additive shadow without an offset acts as a glow. The flame painted next covers its middle,
  // so what stays visible is the light spilling over the ink edge.
  img.Shadow(Flame(ball, r, 0.9f), Hex(0xFFB030, 0.8f), 14, {}, Blend::kAdd);
  img.Fill(Flame(ball, r, 1), Radial(ball, 240, {{0, Hex(0xFF8A2A)}, {1, Hex(0xD8301E)}}));
  img.Fill(Flame(ball, r, 0.74f), Radial(ball, 180, {{0, Hex(0xFFC23A)}, {1, Hex(0xFF8A22)}}));
  img.Fill(Flame(ball, r, 0.5f), Radial(ball, 110, {{0, Hex(0xFFFBD0)}, {1, Hex(0xFFE45A)}}));
  img.Fill(Circle(ball + Vec2{8, 6}, r * 0.3f), Solid(White(0.9f)));
  img.Fill(Twinkle(ball + Vec2{-38, -44}, 16), Solid(White(0.95f)));
}

void IceCrystal(Image& img, Vec2 c) {
  // `h` and `w` are half sizes. The shoulders sit 1.2 w below the top tip but only 0.8 w above the
  // bottom one, so the crystal is sharper at the top. Keep 2 h larger than 2 w, or the shoulders
  // cross.
  auto prism = [](Vec2 at, float h, float w, float turn) {
    return Place(Polygon({{0, -h},
                          {w, -h + w * 1.2f},
                          {w, h - w * 0.8f},
                          {0, h},
                          {-w, h - w * 0.8f},
                          {-w, -h + w * 1.2f}}),
                 at, 1, turn);
  };
  struct Shard {
    Vec2 at;
    float h, w, turn;
  };
  // Drawing follows this order, so the tall centre shard must stay last to stand in front of the
  // two leaning ones.
  const Shard shards[] = {
      {c + Vec2{-92, 40}, 82, 34, -0.62f}, {c + Vec2{96, 40}, 86, 36, 0.6f}, {c + Vec2{0, -6}, 150, 56, 0}};
  std::vector<Sdf> all;
  for (const Shard& s : shards) all.push_back(prism(s.at, s.h, s.w, s.turn));
  StickerBase(img, Union(all));
  img.Shadow(Union(all), Hex(0x9AE8FF, 0.7f), 14, {}, Blend::kAdd);
  for (const Shard& s : shards) {
    const Sdf body = prism(s.at, s.h, s.w, s.turn);
    // Each shard gets its own dark edge just before its body, which separates it from the shards
    // already drawn behind it.
    img.Fill(Offset(body, 3), Solid(Hex(0x1A4A8A)));
    img.Fill(body, Solid(Hex(0x5AB8F0)));
    // Facets: the lit left face, the shaded right one, a bright ridge down the middle.
    const Sdf left = Intersect(body, Place([](Vec2 p) { return p.x; }, s.at, 1, s.turn));
    img.Fill(left, PlacePaint(Linear({0, -s.h}, {0, s.h}, {{0, Hex(0xEAFBFF)}, {1, Hex(0x9ADCFF)}}), s.at, 1,
                              s.turn));
    // Cutting this downward triangle with the body leaves a small diamond under the tip. For the
    // tall shard it runs from y = -150 to -82.8 and is widest, 28 to each side, at -116.4.
    img.Fill(
        Intersect(body, Place(Polygon({{-s.w, -s.h}, {s.w, -s.h}, {0, -s.h + s.w * 1.2f}}), s.at, 1, s.turn)),
        Solid(White(0.85f)));
    img.Fill(Place(Capsule({-s.w * 0.45f, -s.h * 0.5f}, {-s.w * 0.45f, s.h * 0.35f}, 3), s.at, 1, s.turn),
             Solid(White(0.9f)));
  }
  img.Fill(Twinkle(c + Vec2{-30, -110}, 18), Solid(White(1)));
  img.Fill(Twinkle(c + Vec2{60, -60}, 11), Solid(White(0.95f)));
}

// All offsets and radii are multiples of `size`. The cloud reaches about 1.47 left, 1.54 right,
// 0.96 up and 0.72 down from `at`, so it is not centred on it. The rounded bar closes the gaps
// between the puffs and gives a flat underside.
Sdf CloudShape(Vec2 at, float size) {
  return Union({Circle(at + Vec2{-0.95f, 0.2f} * size, 0.52f * size),
                Circle(at + Vec2{-0.3f, -0.22f} * size, 0.74f * size),
                Circle(at + Vec2{0.5f, -0.05f} * size, 0.62f * size),
                Circle(at + Vec2{1.1f, 0.25f} * size, 0.44f * size),
                RoundRect(at + Vec2{0.08f, 0.42f} * size, Vec2{1.3f, 0.3f} * size, 0.3f * size)});
}

// The design runs from y = -150 to 150, so `top` is where the middle of the bolt lands. At scale
// 0.86 and y = 150, as in Lightning, the corners span 21 to 279 before rounding.
Sdf BoltShape(Vec2 top, float s) {
  return Place(
      Offset(Polygon({{10, -150}, {-46, 10}, {-6, 10}, {-34, 150}, {50, -28}, {8, -28}, {40, -150}}), 3), top,
      s);
}

void BoltOverCloud(Image& img, Vec2 c) {
  const Sdf cloud = CloudShape(c + Vec2{0, -60}, 100);
  // Relative to `c` the bolt spans about -62 to 166 while the cloud ends at 12, so the bolt starts
  // in front of the cloud and hangs well below it.
  const Sdf bolt = BoltShape(c + Vec2{14, 52}, 0.76f);
  StickerBase(img, Union(cloud, bolt));
  img.Fill(cloud, Linear(c + Vec2{0, -150}, c + Vec2{0, 20},
                         {{0, Hex(0xFFFFFF)}, {0.6f, Hex(0xE4E8F2)}, {1, Hex(0xA8B0C8)}}));
  Gloss(img, cloud, c + Vec2{-60, -110}, {50, 14}, -0.2f, 0.8f);
  img.Shadow(bolt, Hex(0xFFE45A, 0.9f), 14, {}, Blend::kAdd);
  // The bolt's ink goes on after the cloud is painted, since the cloud covers the part of the
  // sticker outline that lies under it.
  img.Fill(Offset(bolt, 4), Solid(kInk));
  img.Fill(bolt, Linear(c + Vec2{0, -80}, c + Vec2{0, 200},
                        {{0, Hex(0xFFF8B0)}, {0.5f, Hex(0xFFE04A)}, {1, Hex(0xFFA820)}}));
  img.Fill(Intersect(Offset(bolt, -10), Above(c.y + 120)), Solid(White(0.7f)));
}

void PawPrint(Image& img, Vec2 c) {
  const Sdf pad =
      Offset(Polygon({c + Vec2{-62, 96}, c + Vec2{62, 96}, c + Vec2{34, 10}, c + Vec2{-34, 10}}), 26);
  // The pad is entry 0 and the toes follow, so toe i of the arrays below is entry i + 1 here.
  std::vector<Sdf> toes{pad};
  const Vec2 toeAt[] = {{-104, -8}, {-44, -72}, {44, -72}, {104, -8}};
  const float toeTurn[] = {-0.5f, -0.15f, 0.15f, 0.5f};
  for (int i = 0; i < 4; ++i) toes.push_back(Place(Ellipse({0, 0}, {30, 40}), c + toeAt[i], 1, toeTurn[i]));
  StickerBase(img, Union(toes));
  for (const Sdf& part : toes) {
    // The gradient is anchored to the paw's centre, not to each part, so the pad and toes look lit
    // by one light.
    img.Fill(part, Radial(c + Vec2{-40, -60}, 260,
                          {{0, Hex(0xFFE0EE)}, {0.5f, Hex(0xFFA8CC)}, {1, Hex(0xE0709E)}}));
  }
  Gloss(img, pad, c + Vec2{-24, 34}, {30, 12}, -0.3f, 0.7f);
  for (int i = 0; i < 4; ++i) {
    img.Fill(Place(Ellipse({0, 0}, {9, 13}), c + toeAt[i] + Vec2{-8, -14}, 1, toeTurn[i]),
             Solid(White(0.75f)));
  }
}

void SkullAndClaws(Image& img, Vec2 c) {
  std::vector<Sdf> slashes;
  for (int i = 0; i < 3; ++i) {
    // The step between slashes is turned by the same 0.55 as the slashes, so they stay parallel
    // and 64 pixels apart across their width. The first lands near (-55, -33), the middle one at
    // `c`.
    const Vec2 o = Rotate({static_cast<float>(i - 1) * 64, 0}, 0.55f);
    slashes.push_back(Place(Polygon({{0, -150}, {15, 0}, {0, 150}, {-15, 0}}), c + o, 1, 0.55f));
  }
  // The round cranium and the jaw box overlap, and the smooth union melts the corner between them
  // into a cheek.
  const Sdf skull = SmoothUnion(Circle(c + Vec2{0, -22}, 92), RoundRect(c + Vec2{0, 68}, {54, 32}, 20), 30);
  StickerBase(img, Union(Union(slashes), skull));
  for (const Sdf& s : slashes)
    img.Fill(s, Linear(c + Vec2{0, -150}, c + Vec2{0, 150}, {{0, Hex(0xFF8A6A)}, {1, Hex(0xC81E2A)}}));
  // The slashes are finished by now, so the skull's own ink separates it from the claws it covers.
  img.Fill(Offset(skull, 4), Solid(kInk));
  img.Fill(skull, Lit(Hex(0xF2EEDC), c + Vec2{0, -10}, 110));
  Gloss(img, skull, c + Vec2{-34, -86}, {40, 16}, -0.4f, 0.7f);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at = c + Vec2{side * 42, -12};
    img.Fill(Place(Ellipse({0, 0}, {30, 26}), at, 1, side * 0.25f), Solid(Hex(0x2A1018)));
    img.Shadow(Circle(at + Vec2{0, 4}, 10), Hex(0xFF3A3A, 0.9f), 10, {}, Blend::kAdd);
    img.Fill(Circle(at + Vec2{0, 4}, 7), Solid(Hex(0xFFD0C0)));
  }
  img.Fill(Offset(Polygon({c + Vec2{-12, 40}, c + Vec2{12, 40}, c + Vec2{0, 24}}), 3), Solid(Hex(0x2A1018)));
  // These lines run to 104, past the jaw's lower edge at 100, so the gaps between the teeth meet
  // the ink outline.
  for (float x : {-36.0f, -12.0f, 12.0f, 36.0f})
    img.Fill(Capsule(c + Vec2{x, 70}, c + Vec2{x, 104}, 3), Solid(Hex(0x5A4A4A)));
}

// --- Ribbons --------------------------------------------------------------------------------------

struct Ribbon {
  float left, right;  // band ends
  float top;          // top edge in the middle
  float sag;          // how much lower the ends sit than the middle
  // Measured straight down at each x, so the lower edge is the same curve as the upper one.
  float height;
  float TopAt(float x) const {
    // `u` runs from -1 at the left end through 0 in the middle to 1 at the right, giving a
    // symmetric parabola. With 110, 790, top 196 and sag 34, the edge is at 196 in the middle,
    // 204.5 at x = 620 and 230 at the ends. `left` and `right` must differ.
    const float u = (x - (left + right) / 2) / ((right - left) / 2);
    return top + sag * u * u;
  }
};

Sdf RibbonBand(const Ribbon& r) {
  std::vector<Vec2> pts;
  constexpr int kSteps = 40;
  for (int i = 0; i <= kSteps; ++i) {
    const float x = r.left + (r.right - r.left) * static_cast<float>(i) / kSteps;
    pts.push_back({x, r.TopAt(x)});
  }
  // The lower edge is walked back from right to left, so the 82 points form one closed outline
  // that doesn't cross itself.
  for (int i = kSteps; i >= 0; --i) {
    const float x = r.left + (r.right - r.left) * static_cast<float>(i) / kSteps;
    pts.push_back({x, r.TopAt(x) + r.height});
  }
  return Polygon(std::move(pts));
}

void DrawRibbon(Image& img, const Ribbon& r, const Palette& p) {
  // Notched tails tucked behind each end, joined to the band by a dark fold.
  for (float side : {-1.0f, 1.0f}) {
    const float end = side < 0 ? r.left : r.right;
    // The tail hangs 26 pixels below the band's end, and the fold fills that step. Tails reach 96
    // pixels beyond the band, so the canvas needs that room: a left end at 110 puts the tip at 14.
    const float y = r.TopAt(end) + 26;
    const float outer = end + side * 96;
    const float inner = end - side * 34;
    const Sdf tail = Polygon({{inner, y},
                              {outer, y},
                              {outer - side * 34, y + r.height / 2},
                              {outer, y + r.height},
                              {inner, y + r.height}});
    img.Shadow(tail, Black(0.3f), 8, {0, 6});
    img.Fill(Offset(tail, 4), Solid(kInk));
    img.Fill(tail, Linear({0, y}, {0, y + r.height}, {{0, p.dark}, {1, p.deep}}));
    // The fold starts 2 pixels above the band's lower edge, so the band drawn later covers the
    // seam.
    const Sdf fold =
        Polygon({{end, r.TopAt(end) + r.height - 2}, {inner, y + r.height}, {end, y + r.height}});
    img.Fill(Offset(fold, 3), Solid(kInk));
    img.Fill(fold, Solid(Darker(p.deep, 0.3f)));
  }
  const Sdf band = RibbonBand(r);
  img.Shadow(band, Black(0.3f), 10, {0, 8});
  img.Fill(Offset(band, 4), Solid(kInk));
  const std::vector<Stop> stops{{0, p.light}, {0.35f, p.base}, {1, p.dark}};
  // The gradient is measured from the curved top edge, so the tones bend with the ribbon. At the
  // end of the start ribbon, where the top is 230, y = 259.4 gives 0.35, the pure base tone. The
  // lambda holds copies, so it doesn't depend on this function's locals.
  img.Fill(band, [r, stops](Vec2 q) { return Sample(stops, (q.y - r.TopAt(q.x)) / r.height); });
  // Gold trim just inside both edges.
  for (float inset : {10.0f, r.height - 10}) {
    std::vector<Vec2> line;
    for (int i = 0; i <= 40; ++i) {
      const float x = r.left + 14 + (r.right - r.left - 28) * static_cast<float>(i) / 40;
      line.push_back({x, r.TopAt(x) + inset});
    }
    img.Fill(Stroke(line, 2.5f), Solid(Hex(0xFFD257)));
  }
  std::vector<Vec2> shine;
  for (int i = 0; i <= 40; ++i) {
    const float x = r.left + 30 + (r.right - r.left - 60) * static_cast<float>(i) / 40;
    shine.push_back({x, r.TopAt(x) + 22});
  }
  img.Fill(Stroke(shine, 5), Solid(White(0.3f)));
}

Sdf StarShape(Vec2 at, float r, float turn = 0) {
  return Place(Offset(Polygon(StarPoints(5, 1.0f, 0.46f, -kPi / 2)), 0.1f), at, r, turn);
}

void BigStar(Image& img, Vec2 at, float r, float turn) {
  const Sdf star = StarShape(at, r, turn);
  img.Shadow(star, Black(0.35f), 8, {0, 6});
  img.Fill(Offset(star, 5), Solid(kInk));
  img.Fill(star, Radial(at + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.5f,
                        {{0, Hex(0xFFFBD0)}, {0.45f, Hex(0xFFD23A)}, {1, Hex(0xE8900E)}}));
  img.Fill(Intersect(star, StarShape(at + Vec2{-r * 0.08f, -r * 0.1f}, r * 0.55f, turn)),
           Solid(White(0.35f)));
}

}  // namespace

Image Bone() {
  Image img(128, 64);
  // The two knobs at each end have centres 20 pixels apart and radii of 12, so they overlap
  // slightly and leave the notch of a bone end.
  const Sdf bone = Union({Capsule({30, 32}, {98, 32}, 10), Circle({24, 22}, 12), Circle({24, 42}, 12),
                          Circle({104, 22}, 12), Circle({104, 42}, 12)});
  img.Shadow(bone, Black(0.3f), 4, {0, 3});
  Inked(img, bone, Linear({0, 8}, {0, 56}, {{0, Hex(0xFFFDF4)}, {0.55f, Hex(0xF4EBD2)}, {1, Hex(0xCDBF9A)}}),
        3);
  Gloss(img, bone, {60, 26}, {30, 4}, 0, 0.8f);
  img.Fill(Circle({20, 17}, 4), Solid(White(0.8f)));
  return img;
}

Image Card(SkillCard card) {
  Image img(760, 420);
  Palette p;
  // Neither this switch nor the emblem one below has a default, so a new SkillCard value needs a
  // case in both. The yellow card has its own orange tones instead of tile colour 4.
  switch (card) {
    case SkillCard::kRed:
      p = ColourPalette(1);
      break;
    case SkillCard::kYellow:
      p = {Hex(0xFFE27A), Hex(0xFFB52E), Hex(0xE0801A), Hex(0x8A4A08)};
      break;
    case SkillCard::kBlue:
      p = ColourPalette(2);
      break;
    case SkillCard::kGreen:
      p = ColourPalette(3);
      break;
    case SkillCard::kPurple:
      p = ColourPalette(5);
      break;
    case SkillCard::kEnemy:
      p = {Hex(0x9A2A36), Hex(0x6A1222), Hex(0x480A18), Hex(0x22040C)};
      break;
  }
  const Vec2 c{380, 212};

  // Ribbon tails behind the plate make it a banner.
  for (float side : {-1.0f, 1.0f}) {
    // Tails begin 300 pixels from the centre while the plate reaches 318, so their inner ends are
    // hidden when the plate is drawn over them.
    const float x0 = c.x + side * 300;
    const float x1 = c.x + side * 366;
    const Sdf tail = Polygon({{x0, 130}, {x1, 130}, {x1 - side * 34, 214}, {x1, 298}, {x0, 298}});
    img.Shadow(tail, Black(0.3f), 8, {0, 6});
    img.Fill(Offset(tail, 4), Solid(kInk));
    img.Fill(tail, Linear({0, 130}, {0, 298}, {{0, p.dark}, {1, p.deep}}));
  }
  const Sdf plate = RoundRect(c, {318, 176}, 54);
  img.Shadow(plate, Black(0.4f), 12, {0, 10});
  img.Fill(Offset(plate, 5), Solid(kInk));
  img.Fill(plate, Linear({0, 36}, {0, 388}, {{0, p.light}, {0.4f, p.base}, {1, p.dark}}));
  // The rays are clipped 12 pixels inside the plate's edge, and must come after the plate's fill,
  // which would cover them.
  Rays(img, c, 16, 330, 0.09f, WithAlpha(Lighter(p.light, 0.5f), 0.35f), Offset(plate, -12), 0.1f);
  img.Fill(Intersect(plate, Ellipse({340, 70}, {280, 56})),
           Linear({0, 14}, {0, 126}, {{0, White(0.4f)}, {1, White(0)}}));
  img.Fill(Ring(Offset(plate, -14), 3), Solid(Hex(0xFFE07A, 0.9f)));
  img.Fill(Ring(Offset(plate, -2), 1.5f), Solid(WithAlpha(Lighter(p.light, 0.5f), 0.8f)));
  for (Vec2 at : {Vec2{c.x - 270, c.y - 126}, Vec2{c.x + 270, c.y - 126}, Vec2{c.x - 270, c.y + 126},
                  Vec2{c.x + 270, c.y + 126}}) {
    img.Fill(Offset(Circle(at, 8), 2), Solid(Darker(p.deep, 0.2f)));
    img.Fill(Circle(at, 8), Lit(Hex(0xFFD257), at, 8));
  }

  switch (card) {
    case SkillCard::kRed:
      CrossedSwords(img, c, 1.12f, true);
      break;
    case SkillCard::kYellow:
      Fireball(img, c);
      break;
    case SkillCard::kBlue:
      IceCrystal(img, c);
      break;
    case SkillCard::kGreen:
      BoltOverCloud(img, c);
      break;
    case SkillCard::kPurple:
      PawPrint(img, c);
      break;
    case SkillCard::kEnemy:
      SkullAndClaws(img, c);
      break;
  }
  for (const auto& [at, size] : {std::pair{Vec2{150, 120}, 16.0f}, std::pair{Vec2{610, 300}, 20.0f},
                                 std::pair{Vec2{600, 110}, 11.0f}, std::pair{Vec2{170, 300}, 12.0f}}) {
    img.Fill(Twinkle(at, size), Solid(White(0.95f)));
  }
  return img;
}

Image StartBanner() {
  Image img(900, 360);
  const Ribbon ribbon{110, 790, 196, 34, 84};
  DrawRibbon(img, ribbon, {Hex(0x8FCBFF), Hex(0x3A8EF0), Hex(0x2064C8), Hex(0x123F8A)});

  // A medallion on the ribbon with the crossed swords across it.
  const Vec2 c{450, 158};
  // The disc spans y from 46 to 270 and the ribbon's middle starts at 196, so drawing it after the
  // ribbon makes it overlap the band.
  const Sdf medal = Circle(c, 112);
  img.Shadow(medal, Black(0.4f), 12, {0, 8});
  img.Fill(Offset(medal, 5), Solid(kInk));
  img.Fill(medal, Lit(Hex(0xFFC83A), c, 112));
  const Sdf inner = Circle(c, 90);
  img.Fill(Offset(inner, 3), Solid(Hex(0x8A5208)));
  img.Fill(inner,
           Radial(c + Vec2{-30, -30}, 150, {{0, Hex(0xFF6A6A)}, {0.5f, Hex(0xD8303A)}, {1, Hex(0x8A1422)}}));
  Rays(img, c, 12, 90, 0.12f, White(0.2f), inner);
  Gloss(img, medal, c + Vec2{-40, -70}, {50, 16}, -0.5f, 0.6f);
  // Without the sticker border the swords keep just their ink outlines. At scale 0.78 the tips end
  // about 103 pixels from the centre, beyond the red disc's 90 and on the gold rim.
  CrossedSwords(img, c, 0.78f, false);
  for (const auto& [at, size] : {std::pair{Vec2{270, 96}, 20.0f}, std::pair{Vec2{640, 80}, 16.0f},
                                 std::pair{Vec2{320, 40}, 11.0f}, std::pair{Vec2{600, 150}, 10.0f}}) {
    img.Fill(Twinkle(at, size), Solid(Hex(0xFFF6C0)));
  }
  return img;
}

Image WinBanner() {
  Image img(900, 420);
  const Vec2 c{450, 150};
  Rays(img, c, 18, 150, 0.1f, Hex(0xFFE07A, 0.6f), Circle(c, 150), 0.05f);
  // The glow fades to zero alpha at its own radius, so the circle shows no edge.
  img.Fill(Circle(c, 148), Radial(c, 148, {{0, Hex(0xFFF6D0, 0.8f)}, {1, Hex(0xFFD060, 0)}}), 1, Blend::kAdd);

  BigStar(img, {232, 196}, 62, -0.25f);
  BigStar(img, {668, 196}, 62, 0.25f);

  // The trophy: a gold cup with two handles on a stepped base.
  const Sdf bowl = Union(Intersect(Circle({450, 80}, 92), [](Vec2 p) { return 80 - p.y; }),
                         RoundRect({450, 80}, {92, 12}, 8));
  // Each ring is cut at an x slightly inside the bowl's outline, 372 on the left and 528 on the
  // right, mirrored about 450. The cut ends are hidden because the bowl is painted after the
  // handles.
  const Sdf handles = Union(Intersect(Ring(Circle({362, 118}, 32), 8), [](Vec2 p) { return p.x - 372; }),
                            Intersect(Ring(Circle({538, 118}, 32), 8), [](Vec2 p) { return 528 - p.x; }));
  const Sdf stem = Union(RoundRect({450, 190}, {14, 24}, 6), Circle({450, 168}, 20));
  const Sdf base = Union(RoundRect({450, 226}, {52, 14}, 6), RoundRect({450, 250}, {70, 14}, 6));
  const Sdf trophy = Union({bowl, handles, stem, base});
  img.Shadow(trophy, Black(0.35f), 10, {0, 8});
  img.Fill(Offset(trophy, 5), Solid(kInk));
  const Rgba gold = Hex(0xFFC83A);
  for (const Sdf& part : {handles, stem, base}) {
    img.Fill(part,
             Linear({360, 0}, {540, 0}, {{0, Lighter(gold, 0.4f)}, {0.5f, gold}, {1, Darker(gold, 0.3f)}}));
  }
  img.Fill(bowl,
           Linear({358, 0}, {542, 0}, {{0, Lighter(gold, 0.5f)}, {0.35f, gold}, {1, Darker(gold, 0.35f)}}));
  img.Fill(Ring(RoundRect({450, 80}, {92, 12}, 8), 1.5f), Solid(Hex(0x9A5A08)));
  img.Fill(Ring(RoundRect({450, 226}, {52, 14}, 6), 1.2f), Solid(Hex(0x9A5A08)));
  Gloss(img, bowl, {404, 110}, {14, 40}, 0.1f, 0.7f);
  const Sdf star = StarShape({450, 126}, 34);
  img.Fill(Offset(star, 3), Solid(Hex(0x9A5A08)));
  img.Fill(star, Lit(Hex(0xFFE890), {450, 126}, 34));

  const Ribbon ribbon{110, 790, 252, 40, 88};
  // Drawn after the trophy, so the ribbon, whose middle starts at y = 252, covers the lower part
  // of the base that ends at 264.
  DrawRibbon(img, ribbon, ColourPalette(1));
  for (const auto& [at, size] :
       {std::pair{Vec2{330, 40}, 18.0f}, std::pair{Vec2{580, 30}, 14.0f}, std::pair{Vec2{140, 110}, 12.0f},
        std::pair{Vec2{770, 100}, 16.0f}, std::pair{Vec2{560, 200}, 9.0f}}) {
    img.Fill(Twinkle(at, size), Solid(Hex(0xFFFBE0)));
  }
  return img;
}

Image ThunderCloud() {
  Image img(420, 220);
  const Sdf cloud = CloudShape({210, 118}, 100);
  img.Shadow(cloud, Black(0.35f), 12, {0, 10});
  img.Fill(Offset(cloud, 4), Solid(Hex(0x1A1A2A)));
  img.Fill(cloud, Linear({0, 20}, {0, 200}, {{0, Hex(0x7A80A0)}, {0.5f, Hex(0x50556E)}, {1, Hex(0x2E3148)}}));
  // A lighter copy moved up and left and shrunk by 8 pixels leaves a dark rim, thickest at the
  // lower right, which gives the cloud its volume.
  img.Fill(Intersect(cloud, Offset(CloudShape({204, 108}, 100), -8)),
           Linear({0, 10}, {0, 150}, {{0, Hex(0x9AA0C0, 0.9f)}, {1, Hex(0x5A6080, 0)}}));
  Gloss(img, cloud, {160, 62}, {50, 11}, -0.2f, 0.35f);
  return img;
}

Image Lightning() {
  Image img(120, 300);
  const Sdf bolt = BoltShape({60, 150}, 0.86f);
  img.Shadow(bolt, Hex(0xFFE45A, 0.95f), 12, {}, Blend::kAdd);
  img.Fill(Offset(bolt, 2.5f), Solid(Hex(0xE08A10)));
  img.Fill(bolt, Linear({0, 10}, {0, 290}, {{0, Hex(0xFFFBD0)}, {0.5f, Hex(0xFFE45A)}, {1, Hex(0xFFB020)}}));
  // The inset of 10 pixels keeps the pale core away from the edge; where the bolt is narrower than
  // 20 pixels, as at its tip, the core vanishes.
  img.Fill(Offset(bolt, -10), Solid(White(0.7f)));
  return img;
}

Image HpFrame() {
  Image img(220, 36);
  const Sdf outer = RoundRect({110, 18}, {108, 16}, 14);
  const Sdf inner = RoundRect({110, 18}, {100, 10}, 9);
  // The opening runs from (10, 8) to (210, 28), leaving a rim 8 pixels wide at the sides and 6
  // above and below. The later fills are cut to `rim` too, so nothing is painted in the opening
  // and the bar can show through.
  const Sdf rim = Subtract(outer, inner);
  img.Fill(rim, Linear({0, 2}, {0, 34}, {{0, Hex(0x5A4A66)}, {0.5f, Hex(0x33263C)}, {1, Hex(0x1E1424)}}));
  // The edge light fades out at y = 20, so it shows on the upper part of the rim and not along the
  // bottom.
  img.Fill(Intersect(rim, Ring(Offset(outer, -1.5f), 1)),
           Linear({0, 2}, {0, 20}, {{0, White(0.55f)}, {1, White(0)}}));
  img.Fill(Intersect(rim, Ring(inner, 1.2f)), Solid(Hex(0x120A16)));
  return img;
}

}  // namespace candrel::artgen
