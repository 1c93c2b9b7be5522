// Board pieces: the five colour tiles, the boosters, the red packet and the cell background.
// Light comes from the upper left everywhere, so pieces read as one set.

#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

const Rgba kWhite{1, 1, 1, 1};

// A four-pointed twinkle, used as a glint on shiny things.
Sdf Twinkle(Vec2 at, float size) {
  return Place(Offset(Polygon(StarPoints(4, 1.0f, 0.22f, -kPi / 2)), 0.02f), at, size);
}

}  // namespace

// Tones run from palest to deepest. Tile and DiscoBall both take theirs here, so a tile and its
// ball match; 5 and unlisted numbers get the purple set.
Palette ColourPalette(int colour) {
  switch (colour) {
    case 1:
      return {Hex(0xFF8E92), Hex(0xEE4550), Hex(0xC42A3A), Hex(0x86152A)};
    case 2:
      return {Hex(0x8FCBFF), Hex(0x3A8EF0), Hex(0x2064C8), Hex(0x123F8A)};
    case 3:
      return {Hex(0xA6EE8E), Hex(0x4CC75C), Hex(0x2F9A45), Hex(0x1A6430)};
    case 4:
      return {Hex(0xFFF49A), Hex(0xFCCB30), Hex(0xE39A12), Hex(0x9A5A08)};
    default:
      return {Hex(0xD8B0FF), Hex(0xA15EE8), Hex(0x7838C4), Hex(0x4A1D88)};
  }
}

// Paints back to front, so the order of the fills matters: shadow, thickness, face, gloss, then
// symbol. The base reaches down to y = 64 + 52 = 116 and the face to 60 + 50 = 110, which leaves a
// 6-pixel deep-toned lip at the bottom. Gradients use canvas coordinates, so moving a shape means
// moving its gradient as well.
Image Tile(int colour) {
  const Palette p = ColourPalette(colour);
  Image img(kTileSize, kTileSize);
  const Sdf base = RoundRect({64, 64}, {53, 52}, 24);
  img.Shadow(base, Black(0.32f), 6, {0, 4});
  img.Fill(base, Solid(p.deep));  // the thickness showing under the face
  const Sdf face = RoundRect({64, 60}, {53, 50}, 24);
  img.Fill(face, Linear({0, 10}, {0, 110}, {{0, p.light}, {0.42f, p.base}, {1, p.dark}}));
  img.Fill(Ring(Offset(face, -3.5f), 1.3f), Linear({0, 12}, {0, 80}, {{0, White(0.7f)}, {1, White(0)}}));
  // Clipping to the face inset by 5 keeps the gloss inside the bright rim line.
  img.Fill(Intersect(Ellipse({58, 32}, {38, 16}), Offset(face, -5)),
           Linear({0, 16}, {0, 48}, {{0, White(0.6f)}, {1, White(0.05f)}}));

  const Sdf symbol = Place(ColourSymbol(colour), {64, 63}, 32);
  img.Shadow(symbol, WithAlpha(p.deep, 0.6f), 3, {0, 3});
  img.Fill(Offset(symbol, 2.5f), Solid(WithAlpha(p.deep, 0.85f)));
  // ArtgenSprites.TileSymbolsDifferInShape finds the symbol by channels above 0.85, so a darker
  // paint here would shrink the area it compares.
  img.Fill(symbol, Linear({0, 34}, {0, 94}, {{0, kWhite}, {1, Lighter(p.light, 0.55f)}}));
  img.Fill(Intersect(symbol, Ellipse({56, 46}, {16, 9})), Solid(White(0.5f)));
  return img;
}

Image Rocket(bool vertical) {
  // Drawn pointing along +x around the origin; the vertical one is the same drawing turned to point
  // up, with the paints turned too, so its light still comes from the upper left.
  Image img(kTileSize, kTileSize);
  const Vec2 at{64, 64};
  const float turn = vertical ? -kPi / 2 : 0;
  // Shapes and directional paints go through the same transform. Turned by a quarter, the nose tip
  // at (52, 0) lands at (0, -52), above the centre, and the bright edge at (0, -17) lands at (-17,
  // 0), on the left. Flat colours have no direction and skip paint.
  auto place = [&](Sdf s) { return Place(std::move(s), at, 1, turn); };
  auto paint = [&](Paint pt) { return PlacePaint(std::move(pt), at, 1, turn); };

  const Rgba red = Hex(0xF0414B);
  const Rgba redDark = Hex(0xA81F2C);
  const Rgba outline = Hex(0x5A1620);

  // Reuses the symbol of tile colour 2, turned to trail behind the tail, so a change to that
  // symbol also changes the flame.
  const Sdf flameOuter = Place(ColourSymbol(2), {-43, 0}, 17, -kPi / 2);
  const Sdf flameInner = Place(ColourSymbol(2), {-39, 0}, 10, -kPi / 2);
  const Sdf finTop = Polygon({{-36, -12}, {-48, -32}, {-30, -32}, {-12, -14}});
  const Sdf finBottom = Polygon({{-36, 12}, {-48, 32}, {-30, 32}, {-12, 14}});
  const Sdf body = RoundRect({-4, 0}, {32, 17}, 13);
  std::vector<Vec2> nosePts;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24;
    // The half-height starts at 17, the same as the body's, and falls to 0 at the tip; halfway it
    // is 17 * sqrt(1 - 0.5^1.7), about 14.1. The second loop walks the lower edge back to close
    // the outline. max guards sqrt against a negative from rounding.
    nosePts.push_back({22 + 30 * t, -17 * std::sqrt(std::max(0.0f, 1 - std::pow(t, 1.7f)))});
  }
  for (int i = 24; i >= 0; --i) {
    const float t = static_cast<float>(i) / 24;
    nosePts.push_back({22 + 30 * t, 17 * std::sqrt(std::max(0.0f, 1 - std::pow(t, 1.7f)))});
  }
  const Sdf nose = Polygon(nosePts);
  // One shape for shadow and outline, so no dark seam appears where parts meet. The fins are
  // painted before the body, which covers their inner ends.
  const Sdf hull = Union({finTop, finBottom, body, nose});

  img.Shadow(place(hull), Black(0.3f), 5, {2, 4});
  img.Shadow(place(flameOuter), Hex(0xFFB020, 0.8f), 6, {}, Blend::kAdd);
  img.Fill(place(flameOuter), paint(Linear({-60, 0}, {-28, 0}, {{0, Hex(0xFF5A1E)}, {1, Hex(0xFFA726)}})));
  img.Fill(place(flameInner), Solid(Hex(0xFFF3A0)));

  img.Fill(place(Offset(hull, 2.5f)), Solid(outline));
  const Paint redShade =
      paint(Linear({0, -17}, {0, 17}, {{0, Lighter(red, 0.3f)}, {0.5f, red}, {1, redDark}}));
  img.Fill(place(Union(finTop, finBottom)), redShade);
  img.Fill(place(body),
           paint(Linear({0, -17}, {0, 17}, {{0, kWhite}, {0.45f, Hex(0xECEFF5)}, {1, Hex(0xAEB6C8)}})));
  img.Fill(place(Intersect(body, RoundRect({-24, 0}, {5, 20}, 1))), redShade);
  img.Fill(place(nose), redShade);
  img.Fill(place(Ring(Circle({4, 0}, 8.5f), 1.8f)), Solid(Hex(0x8A93A8)));
  img.Fill(place(Circle({4, 0}, 7)),
           paint(Radial({1, -3}, 10, {{0, Hex(0xB9F0FF)}, {0.6f, Hex(0x39A7E8)}, {1, Hex(0x1D5FA8)}})));
  img.Fill(place(Circle({1.5f, -2.5f}, 2.2f)), Solid(White(0.9f)));
  img.Fill(place(Intersect(body, Ellipse({-4, -10}, {28, 4}))), Solid(White(0.55f)));
  return img;
}

Image Bomb() {
  Image img(kTileSize, kTileSize);
  const Vec2 c{60, 72};
  const float r = 40;
  const Sdf sphere = Circle(c, r);
  img.Shadow(Ellipse({62, 113}, {32, 6}), Black(0.35f), 4);
  // Cap and fuse share the angle 0.72. The cap's centre is 38 from the ball's and its half-height
  // is 8, so it reaches from 30 to 46; the ball, painted later, covers it up to 40 and 6 pixels
  // show. The fuse starts at 45, just within the cap.
  const Vec2 capAt = c + Rotate({0, -r + 2}, 0.72f);
  const Sdf cap = Place(RoundRect({0, 0}, {12, 8}, 3), capAt, 1, 0.72f);
  img.Fill(Offset(Union(sphere, cap), 2.5f), Solid(Hex(0x0B0E18)));
  img.Fill(cap, Linear(capAt + Vec2{-8, -8}, capAt + Vec2{8, 8},
                       {{0, Hex(0xE3E7EF)}, {0.5f, Hex(0x9AA3B5)}, {1, Hex(0x5D6678)}}));
  img.Fill(sphere, Radial({46, 56}, 62, {{0, Hex(0x6A7BA0)}, {0.4f, Hex(0x34405F)}, {1, Hex(0x10141F)}}));
  // Taking away a slightly smaller circle moved up and left leaves a crescent at the lower right:
  // 40 - (39 - 7.07), about 8 pixels at its thickest.
  img.Fill(Subtract(sphere, Circle(c + Vec2{-5, -5}, r - 1)), Solid(Hex(0x6F9BE8, 0.45f)));
  img.Fill(Place(Ellipse({0, 0}, {13, 7}), {45, 52}, 1, -0.6f),
           Linear({36, 45}, {54, 60}, {{0, White(0.85f)}, {1, White(0.1f)}}));
  img.Fill(Circle({61, 44}, 3), Solid(White(0.6f)));

  const Vec2 fuseStart = capAt + Rotate({0, -7}, 0.72f);
  const Sdf fuse = Stroke(
      {fuseStart, fuseStart + Vec2{6, -8}, fuseStart + Vec2{14, -11}, fuseStart + Vec2{22, -10}}, 3.0f);
  img.Fill(Offset(fuse, 1.5f), Solid(Hex(0x4A2E14)));
  img.Fill(fuse, Solid(Hex(0xD9A45A)));
  const Vec2 tip = fuseStart + Vec2{23, -10};
  img.Shadow(Circle(tip, 7), Hex(0xFFB030, 0.9f), 6, {}, Blend::kAdd);
  img.Fill(Place(Polygon(StarPoints(8, 1.0f, 0.45f, 0)), tip, 11), Solid(Hex(0xFF9A1E)));
  // Turned by 0.4, close to half the 45-degree spacing of eight points, so these rays fall between
  // the orange ones.
  img.Fill(Place(Polygon(StarPoints(8, 1.0f, 0.45f, 0.4f)), tip, 6.5f), Solid(Hex(0xFFF2A0)));
  return img;
}

Image DiscoBall(int colour) {
  const Palette p = ColourPalette(colour);
  Image img(kTileSize, kTileSize);
  const Vec2 c{64, 64};
  const float r = 50;
  const Sdf ball = Circle(c, r);
  img.Shadow(ball, Black(0.3f), 6, {0, 5});
  img.Fill(Offset(ball, 2.5f), Solid(p.deep));

  // Mirror tiles: latitude bands and longitude columns on a slightly tilted sphere, each tile with
  // its own brightness so the ball glitters; grout lines in the deepest tone.
  const Paint mirrors = [c, r, p](Vec2 px) {
    const float x = (px.x - c.x) / r;
    const float y = (px.y - c.y) / r;
    // Samples on the soft edge can fall just outside the circle, where 1 - rr would be negative.
    const float rr = std::min(1.0f, x * x + y * y);
    const float z = std::sqrt(1 - rr);
    const float tilt = 0.35f;
    // Rotates the sphere about the horizontal axis, tipping its upper pole towards the viewer. The
    // ball's centre then shows latitude 0.35, not 0.
    const float y2 = y * std::cos(tilt) - z * std::sin(tilt);
    const float z2 = y * std::sin(tilt) + z * std::cos(tilt);
    const float lat = std::asin(std::clamp(-y2, -1.0f, 1.0f));
    // Without the 0.2 the centre would fall at fu = 9, right on a grout line; with it fu is about
    // 9.57.
    const float lon = std::atan2(x, z2) + 0.2f;
    constexpr int kRows = 9;
    constexpr int kCols = 18;
    const float fv = (lat + kPi / 2) / kPi * kRows;
    const float fu = (lon + kPi) / (2 * kPi) * kCols;
    const int row = static_cast<int>(std::floor(fv));
    const int col = static_cast<int>(std::floor(fu));
    const float gu = fu - std::floor(fu);
    const float gv = fv - std::floor(fv);
    // Columns narrow towards the poles, so the line takes a larger share of each there; the 0.25
    // floor stops that share at 0.36.
    const float grout = 0.09f / std::max(0.25f, std::cos(lat));
    const float light = std::max(0.0f, -0.45f * x - 0.55f * y + 0.7f * z);
    const float shade = 0.35f + 0.75f * light;
    if (gu < grout || gu > 1 - grout * 0.2f || gv < 0.1f || gv > 0.98f) return Darker(p.deep, 0.2f);
    // Seeded from row and column alone, so all samples within one mirror agree on its brightness.
    // The centre mirror, row 5 and column 9, has key 5 * 131 + 9 * 7 + 3 = 721, and since col * 7
    // stays at or below 126, no two mirrors share a key.
    Prng rng(SeedOf("mirror", static_cast<uint64_t>(row * 131 + col * 7 + 3)));
    const float b = rng.Unit();
    Rgba t = b < 0.45f ? Mix(p.dark, p.base, b / 0.45f) : Mix(p.base, p.light, (b - 0.45f) / 0.55f);
    if (b > 0.9f) t = Lighter(p.light, 0.7f);
    t = {std::min(1.0f, t.r * shade), std::min(1.0f, t.g * shade), std::min(1.0f, t.b * shade), 1};
    return t;
  };
  // The grout lines are hard thresholds inside the paint, so smoothing the ball's outline would
  // not soften them; sampling the paint several times per pixel does.
  img.Fill(ball, Supersampled(mirrors, 3));
  img.Fill(Subtract(ball, Circle(c + Vec2{-4, -4}, r - 2)), Solid(WithAlpha(p.light, 0.35f)));
  img.Fill(Place(Ellipse({0, 0}, {16, 9}), {45, 37}, 1, -0.6f),
           Linear({34, 28}, {56, 46}, {{0, White(0.75f)}, {1, White(0.0f)}}));
  img.Shadow(Circle({42, 38}, 4), White(0.9f), 4, {}, Blend::kAdd);
  img.Fill(Twinkle({42, 38}, 13), Solid(kWhite));
  img.Fill(Twinkle({84, 52}, 7), Solid(White(0.9f)));
  img.Fill(Twinkle({70, 92}, 5), Solid(White(0.8f)));
  return img;
}

Image RedPacket() {
  Image img(kTileSize, kTileSize);
  const Sdf body = RoundRect({64, 66}, {40, 52}, 10);
  img.Shadow(body, Black(0.32f), 6, {0, 4});
  img.Fill(Offset(body, 2), Solid(Hex(0x7A0E16)));
  img.Fill(body, Linear({0, 14}, {0, 118}, {{0, Hex(0xF24A50)}, {0.5f, Hex(0xE22A34)}, {1, Hex(0xB3131F)}}));
  // The circle's centre lies above the canvas, so only its lower arc shows, dipping to y = -8 + 64
  // = 56. The coin, from 39 to 77, sits across that edge and so has to be painted later.
  const Sdf flap = Intersect(body, Circle({64, -8}, 64));
  img.Shadow(flap, Black(0.35f), 4, {0, 3}, Blend::kOver, body);
  img.Fill(flap, Linear({0, 14}, {0, 56}, {{0, Hex(0xF65A5E)}, {1, Hex(0xCF2330)}}));
  img.Fill(Ring(Offset(body, -4.5f), 1.1f), Solid(Hex(0xFFD257, 0.75f)));
  img.Fill(Intersect(Ring(Circle({64, -8}, 64), 1.1f), Offset(body, -4.5f)), Solid(Hex(0xFFD257, 0.75f)));

  const Vec2 coinAt{64, 58};
  const Sdf coin = Circle(coinAt, 19);
  img.Shadow(coin, Black(0.4f), 3, {0, 3});
  img.Fill(Offset(coin, 1.5f), Solid(Hex(0x8C5208)));
  img.Fill(coin, Radial({58, 51}, 26, {{0, Hex(0xFFF2A6)}, {0.45f, Hex(0xFFCB38)}, {1, Hex(0xD18A12)}}));
  img.Fill(Ring(Circle(coinAt, 14.5f), 1.2f), Solid(Hex(0xB8760C, 0.9f)));
  const Sdf hole = RoundRect(coinAt, {5.5f, 5.5f}, 1.5f);
  img.Fill(Offset(hole, 1.5f), Solid(Hex(0xB8760C)));
  // Painted, not cut out: the fill is the lowest red of the packet's gradient.
  img.Fill(hole, Solid(Hex(0xB3131F)));
  img.Fill(Intersect(coin, Place(Ellipse({0, 0}, {10, 4}), {57, 47}, 1, -0.5f)), Solid(White(0.6f)));
  img.Fill(Twinkle({88, 40}, 9), Solid(White(0.95f)));
  return img;
}

Image Cell() {
  // A dark, see-through well so the bright tiles stand out on every background.
  Image img(kTileSize, kTileSize);
  const Sdf cell = RoundRect({64, 64}, {60, 60}, 18);
  img.Fill(cell, Linear({0, 4}, {0, 124}, {{0, Hex(0x1E2A55, 0.62f)}, {1, Hex(0x2E3D72, 0.55f)}}));
  // Casts the surroundings' shadow into the well. The frame's outer rectangle spans -16 to 144,
  // past the canvas, so its far edge stays out of the picture, and confining the result to cell
  // keeps the corners transparent, as ArtgenSprites.SizesAndTransparencyFollowTheirUse expects.
  img.Shadow(Subtract(RoundRect({64, 64}, {80, 80}, 18), cell), Hex(0x0A1030, 0.55f), 8, {0, 6}, Blend::kOver,
             cell);
  img.Fill(Ring(Offset(cell, -1.5f), 1.0f), Linear({0, 56}, {0, 124}, {{0, White(0)}, {1, White(0.22f)}}));
  return img;
}

}  // namespace candrel::artgen
