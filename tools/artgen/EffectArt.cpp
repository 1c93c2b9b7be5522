// Effect sprites: bursts, beams, explosions and glows. They are light on a transparent ground so
// they can be scaled, faded and tinted freely; the hint hand is the one solid picture here.

#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// The star is built at radius 1 and then scaled, so its 0.02 rounding grows with it: 0.2 pixels at
// size 10, about 0.6 at size 29. The first point starts at -kPi / 2, which is straight up because
// y grows downwards.
Sdf Twinkle(Vec2 at, float size, float turn = 0) {
  return Place(Offset(Polygon(StarPoints(4, 1.0f, 0.2f, -kPi / 2)), 0.02f), at, size, turn);
}

// A soft wedge of light from `centre` outwards, fading with distance.
void Ray(Image& img, Vec2 centre, float angle, float halfAngle, float length, Rgba colour) {
  // The wedge is a triangle whose far corners lie at `length`, where the gradient has faded to
  // zero alpha, so its straight outer edge does not show. Additive blending makes neighbouring
  // rays brighten one another where they meet at the centre.
  const Vec2 a = centre + Rotate({length, 0}, angle - halfAngle);
  const Vec2 b = centre + Rotate({length, 0}, angle + halfAngle);
  img.Fill(Polygon({centre, a, b}),
           Radial(centre, length, {{0, White(0.95f)}, {0.25f, colour}, {1, WithAlpha(colour, 0)}}), 1,
           Blend::kAdd);
}

}  // namespace

Image BreakBurst(int colour) {
  const Palette p = ColourPalette(colour);
  Image img(kTileSize, kTileSize);
  const Vec2 c{64, 64};
  // The seed depends on the colour, so each colour has its own scatter and gets the same one on
  // every run. All the draws below share this generator: adding or removing one moves everything
  // drawn after it.
  Prng rng(SeedOf("break", static_cast<uint64_t>(colour)));
  img.Fill(Circle(c, 40),
           Radial(c, 40, {{0, WithAlpha(Lighter(p.light, 0.6f), 0.9f)}, {1, WithAlpha(p.light, 0)}}), 1,
           Blend::kAdd);
  img.Fill(Ring(Circle(c, 47), 2.2f), Solid(WithAlpha(Lighter(p.light, 0.3f), 0.8f)));
  constexpr int kShards = 9;
  for (int i = 0; i < kShards; ++i) {
    // Nine shards stand about 0.70 rad apart and the jitter is at most 0.25 either way, so
    // neighbouring directions stay at least 0.2 rad apart and the burst keeps an even spread.
    const float ang = 2 * kPi * static_cast<float>(i) / kShards + rng.Range(-0.25f, 0.25f);
    const float dist = rng.Range(26, 42);
    const float s = rng.Range(8, 12.5f);
    const Vec2 at = c + Rotate({dist, 0}, ang);
    const Sdf shard =
        Place(Polygon({{1.3f, 0}, {0, -0.55f}, {-0.6f, 0}, {0, 0.55f}}), at, s, ang + rng.Range(-0.5f, 0.5f));
    // The outline is offset after placing, so it stays 1.5 pixels wide whatever the shard's size.
    // The farthest tip reaches 42 + 1.3 * 12.5 + 1.5, just under 60 pixels from the centre and so
    // short of the edge at 64.
    img.Fill(Offset(shard, 1.5f), Solid(p.deep));
    // The gradient runs down the image and not along the shard, so all the shards look lit from
    // above however they are turned.
    img.Fill(shard, Linear(at - Vec2{0, s}, at + Vec2{0, s}, {{0, p.light}, {1, p.base}}));
  }
  for (int i = 0; i < 12; ++i) {
    const float ang = rng.Range(0, 2 * kPi);
    const Vec2 at = c + Rotate({rng.Range(18, 58), 0}, ang);
    img.Fill(Circle(at, rng.Range(1.8f, 3.6f)), Solid(i % 3 == 0 ? White(0.95f) : p.light));
  }
  img.Fill(Twinkle({44, 40}, 10), Solid(White(0.95f)));
  img.Fill(Twinkle({90, 86}, 7), Solid(White(0.9f)));
  return img;
}

Image LineBeam(int length, int thickness) {
  Image img(length, thickness);
  const float len = static_cast<float>(length);
  const float mid = static_cast<float>(thickness) / 2;
  const float unit = static_cast<float>(thickness) / 64;  // designed at a thickness of 64
  const Rgba glow = Hex(0xFFD35A);
  img.Wash([=](Vec2 p) {
    // `end` climbs from 0 to 1 over 70 units at either end of the beam and is capped at 1 between
    // them.
    const float end = std::min({1.0f, p.x / (70 * unit), (len - p.x) / (70 * unit)});
    // The clamp comes before the power because a negative base with a fractional exponent gives
    // NaN. `w` then both narrows the beam and fades it: halfway up the ramp, 0.5 becomes about
    // 0.66 and the core's width drops from 6 to about 4 units.
    const float w = std::pow(std::max(end, 0.0f), 0.6f);
    // `w` divides the distances below, so a zero has to leave here.
    if (w <= 0) return Rgba{0, 0, 0, 0};
    const float dy = std::abs(p.y - mid) / unit;
    const float core = std::exp(-(dy / (6.0f * w)) * (dy / (6.0f * w)));
    const float halo = std::exp(-(dy / (17.0f * w)) * (dy / (17.0f * w)));
    const Rgba c = Mix(glow, Hex(0xFFFFFF), core);
    // On the axis core and halo add up to 1.7, hence the clamp. At the upper and lower edges, 32
    // units out, the sum is about 0.02, so the beam shows no cut line.
    return WithAlpha(c, std::clamp(core + 0.7f * halo, 0.0f, 1.0f) * w);
  });
  Prng rng(SeedOf("beam", static_cast<uint64_t>(length)));
  // One streak for each full 36 pixels of length, so a shorter beam has none. The 60-unit margin
  // less the 12-unit half length keeps streaks at least 48 units from the ends, apart from their
  // round caps.
  for (int i = 0; i < length / 36; ++i) {
    const float x = rng.Range(60 * unit, len - 60 * unit);
    const float y = mid + rng.Range(-14, 14) * unit;
    img.Fill(Capsule({x - 12 * unit, y}, {x + 12 * unit, y}, 1.6f * unit), Solid(White(0.85f)));
  }
  return img;
}

Image Explosion(bool large) {
  const int size = large ? 512 : 256;
  // Shared measurements are written for a 256-pixel sprite and multiplied by `k`, which is 2 for
  // the large one. The layers go from back to front: glow, smoke, two flame stars, white core,
  // sparks.
  const float k = static_cast<float>(size) / 256.0f;
  Image img(size, size);
  const Vec2 c{static_cast<float>(size) / 2, static_cast<float>(size) / 2};
  Prng rng(SeedOf(large ? "bomb_large" : "bomb"));
  img.Fill(Circle(c, 124 * k), Radial(c, 124 * k,
                                      {{0, Hex(0xFFFBE0)},
                                       {0.35f, Hex(0xFFD24A, 0.9f)},
                                       {0.7f, Hex(0xFF7A2A, 0.45f)},
                                       {1, Hex(0xFF4A1A, 0)}}));
  if (large) {
    // These radii are not multiplied by `k`: the branch runs only at 512 pixels, so they are
    // already final sizes.
    img.Shadow(Ring(Circle(c, 226), 5), Hex(0xFFE9A0, 0.8f), 10, {}, Blend::kAdd);
    img.Fill(Ring(Circle(c, 226), 3), Solid(White(0.8f)));
  }
  // A soft smoke ring around the blast, warm and light so it never muddies the board.
  std::vector<Sdf> puffs;
  for (int i = 0; i < 12; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / 12 + rng.Range(-0.15f, 0.15f);
    puffs.push_back(Circle(c + Rotate({rng.Range(80, 92) * k, 0}, ang), rng.Range(16, 24) * k));
  }
  // The puffs are joined into one shape first, so overlapping ones do not build up into denser
  // patches. They are drawn before the flames, which then cover the inner part of the ring.
  img.Shadow(Union(puffs), Hex(0xFFE0BC, 0.7f), 9 * k);
  const int spikes = large ? 18 : 13;
  std::vector<Vec2> outer;
  std::vector<Vec2> inner;
  // Even points are tips and odd ones are notches, so the count is twice the number of spikes and
  // the angles cover one full turn: 13 spikes give 26 points.
  for (int i = 0; i < spikes * 2; ++i) {
    const float ang = kPi * static_cast<float>(i) / static_cast<float>(spikes);
    const bool tip = i % 2 == 0;
    outer.push_back(c + Rotate({(tip ? rng.Range(84, 108) : rng.Range(50, 60)) * k, 0}, ang));
    // The inner star is turned by 0.12 rad, about half the 0.24 rad between points when there are
    // 13 spikes, so its tips do not sit on the same lines as the outer ones.
    inner.push_back(c + Rotate({(tip ? rng.Range(54, 66) : rng.Range(34, 40)) * k, 0}, ang + 0.12f));
  }
  // Both star gradients end at the largest radius a tip can draw, 108 here and 66 below, so only
  // the longest tips come close to the last colour.
  img.Fill(Polygon(outer),
           Radial(c, 108 * k, {{0, Hex(0xFFB030)}, {0.8f, Hex(0xFF6A22)}, {1, Hex(0xF04A1A)}}));
  img.Fill(Polygon(inner),
           Radial(c, 66 * k, {{0, Hex(0xFFFBD0)}, {0.6f, Hex(0xFFE45A)}, {1, Hex(0xFFC22A)}}));
  img.Fill(Circle(c, 26 * k), Radial(c, 26 * k, {{0, White(1)}, {1, Hex(0xFFF6C0, 0.6f)}}));
  for (int i = 0; i < (large ? 22 : 12); ++i) {
    const float ang = rng.Range(0, 2 * kPi);
    const float d = rng.Range(96, 118) * k;
    const Vec2 a = c + Rotate({d, 0}, ang);
    const Vec2 b = c + Rotate({d + rng.Range(8, 16) * k, 0}, ang);
    img.Fill(Capsule(a, b, 2.2f * k), Solid(Hex(0xFFE36A)));
  }
  return img;
}

Image DiscoRays() {
  Image img(256, 256);
  const Vec2 c{128, 128};
  const Rgba hues[] = {Hex(0xFF5A6A), Hex(0xFFA63A), Hex(0xFFE34A), Hex(0x5AE07A),
                       Hex(0x4AD6FF), Hex(0x5A8CFF), Hex(0xC07AFF)};
  constexpr int kRays = 21;
  for (int i = 0; i < kRays; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / kRays;
    // 21 rays are three rounds of the seven hues, so the sequence closes without two equal
    // neighbours. A wedge is 0.14 rad wide and the spacing is 0.30, which leaves dark gaps between
    // them.
    Ray(img, c, ang, 0.07f, i % 2 == 0 ? 124 : 100, WithAlpha(hues[i % 7], 0.85f));
  }
  img.Fill(Circle(c, 40), Radial(c, 40, {{0, White(1)}, {0.5f, White(0.6f)}, {1, White(0)}}), 1, Blend::kAdd);
  return img;
}

Image DiscoGlow() {
  // The aura round a disco ball while it works: white light with a rainbow rim.
  Image img(256, 256);
  const Vec2 c{128, 128};
  const Paint rainbow = [c](Vec2 p) {
    const Vec2 d = p - c;
    // The angle is mapped to 0..6, one unit per hue. Directly right of the centre atan2 is 0, so h
    // is 3 and the colour is hues[3]; straight up h is 1.5, halfway between hues[1] and hues[2].
    const float h = (std::atan2(d.y, d.x) / (2 * kPi) + 0.5f) * 6;
    // An angle of exactly pi gives h = 6, which the modulo folds back to the first hue. Together
    // with the wrapped second index below, this closes the rainbow without a seam.
    const int i = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const Rgba hues[] = {Hex(0xFF5A6A), Hex(0xFFC23A), Hex(0x8AE05A),
                         Hex(0x4AD6FF), Hex(0x6A7CFF), Hex(0xE06AFF)};
    return WithAlpha(Mix(hues[i], hues[(i + 1) % 6], f), 0.9f);
  };
  img.Shadow(Ring(Circle(c, 92), 9), Rgba{1, 1, 1, 0.9f}, 14);
  img.Fill(Ring(Circle(c, 92), 9), rainbow, 0.6f);
  img.Fill(Circle(c, 100), Radial(c, 100, {{0, White(0.9f)}, {0.5f, White(0.45f)}, {1, White(0)}}), 1,
           Blend::kAdd);
  for (int i = 0; i < 6; ++i) {
    const Vec2 at = c + Rotate({108, 0}, 2 * kPi * static_cast<float>(i) / 6 + 0.3f);
    img.Fill(Twinkle(at, 12), Solid(White(0.95f)));
  }
  return img;
}

Image DiscoTrail() {
  Image img(64, 64);
  const Vec2 c{32, 32};
  img.Fill(Circle(c, 31), Radial(c, 31,
                                 {{0, White(1)},
                                  {0.3f, Hex(0xFFE0FF, 0.85f)},
                                  {0.65f, Hex(0x9AD8FF, 0.35f)},
                                  {1, Hex(0x6AB8FF, 0)}}));
  img.Fill(Twinkle(c, 20), Solid(White(0.9f)));
  return img;
}

Image DiscoBeam() {
  // The disco ball's line to a tile of its colour: a white-hot core in a pink and sky-blue glow, soft
  // at both ends so that it can be stretched to any length.
  Image img(256, 48);
  const Rgba pink = Hex(0xFF7AE6), sky = Hex(0x7AD8FF);
  img.Wash([=](Vec2 p) {
    const float end = std::min({1.0f, p.x / 20, (256 - p.x) / 20});
    // Leaving here keeps a negative `end` from becoming a negative alpha.
    if (end <= 0) return Rgba{0, 0, 0, 0};
    const float dy = std::abs(p.y - 24);
    const float core = std::exp(-(dy / 3.5f) * (dy / 3.5f));
    const float halo = std::exp(-(dy / 11.0f) * (dy / 11.0f));
    // One full sine period spans the strip: pink at x = 64, sky blue at x = 192, and an even mix
    // in the middle and at both ends.
    const Rgba glow = Mix(sky, pink, 0.5f + 0.5f * std::sin(p.x / 256 * 2 * kPi));
    return WithAlpha(Mix(glow, Hex(0xFFFFFF), core), std::clamp(core + 0.85f * halo, 0.0f, 1.0f) * end);
  });
  return img;
}

Image BlastRing() {
  // The bomb's shock wave: a bright thin ring with a warm glow on both sides, hollow inside.
  Image img(256, 256);
  const Vec2 c{128, 128};
  // Three rings share radius 112 and get narrower from back to front, so the warmer layers show on
  // both sides of the white line. The 16 pixels left to the image edge give the glow room.
  img.Shadow(Ring(Circle(c, 112), 6), Hex(0xFFB040, 0.85f), 10, {}, Blend::kAdd);
  img.Fill(Ring(Circle(c, 112), 4), Solid(Hex(0xFFF2C0, 0.95f)));
  img.Fill(Ring(Circle(c, 112), 1.5f), Solid(White(1)));
  return img;
}

Image DiscoSwap() {
  // Drawn large because it covers the whole board: many long rainbow rays and a bright heart.
  Image img(512, 512);
  const Vec2 c{256, 256};
  const Rgba hues[] = {Hex(0xFF5A6A), Hex(0xFFA63A), Hex(0xFFE34A), Hex(0x5AE07A),
                       Hex(0x4AD6FF), Hex(0x5A8CFF), Hex(0xC07AFF)};
  constexpr int kRays = 35;
  for (int i = 0; i < kRays; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / kRays;
    // 35 rays are five rounds of the seven hues, so the colours close evenly here too. The wedges
    // are 0.09 rad wide at a spacing of 0.18, so light and gap are about equal.
    Ray(img, c, ang, 0.045f, i % 2 == 0 ? 250 : 200, WithAlpha(hues[i % 7], 0.8f));
  }
  img.Fill(Ring(Circle(c, 150), 3), Solid(White(0.5f)), 1, Blend::kAdd);
  img.Fill(Circle(c, 90), Radial(c, 90, {{0, White(1)}, {0.5f, White(0.6f)}, {1, White(0)}}), 1, Blend::kAdd);
  Prng rng(SeedOf("disco_swap"));
  for (int i = 0; i < 16; ++i) {
    const Vec2 at = c + Rotate({rng.Range(110, 230), 0}, rng.Range(0, 2 * kPi));
    img.Fill(Twinkle(at, rng.Range(7, 14)), Solid(White(0.95f)));
  }
  return img;
}

Image RedBagGlow() {
  // The red packet's burst: warm gold light with coin glints.
  Image img(256, 256);
  const Vec2 c{128, 128};
  for (int i = 0; i < 10; ++i)
    Ray(img, c, 2 * kPi * static_cast<float>(i) / 10, 0.1f, 124, Hex(0xFFD04A, 0.45f));
  img.Fill(Circle(c, 110),
           Radial(c, 110, {{0, Hex(0xFFF6D0, 0.95f)}, {0.45f, Hex(0xFFC83A, 0.5f)}, {1, Hex(0xFF9A2A, 0)}}),
           1, Blend::kAdd);
  Prng rng(SeedOf("redbag_glow"));
  for (int i = 0; i < 7; ++i) {
    const Vec2 at =
        c + Rotate({rng.Range(60, 100), 0}, 2 * kPi * static_cast<float>(i) / 7 + rng.Range(-0.3f, 0.3f));
    const float r = rng.Range(7, 10);
    img.Fill(Offset(Circle(at, r), 1.2f), Solid(Hex(0xB8760C)));
    // The highlight sits up and to the left by 0.3 of the radius each way. The opposite edge is
    // then about 1.42 radii from it, so a gradient of 1.5 radii just about reaches its darkest
    // colour there.
    img.Fill(Circle(at, r), Radial(at + Vec2{-r * 0.3f, -r * 0.3f}, r * 1.5f,
                                   {{0, Hex(0xFFF2A6)}, {0.5f, Hex(0xFFCB38)}, {1, Hex(0xD18A12)}}));
  }
  img.Fill(Twinkle({96, 84}, 12), Solid(White(0.95f)));
  img.Fill(Twinkle({170, 150}, 9), Solid(White(0.9f)));
  return img;
}

Image Trail() {
  Image img(64, 64);
  const Vec2 c{32, 32};
  img.Fill(
      Circle(c, 31),
      Radial(
          c, 31,
          {{0, White(1)}, {0.3f, Hex(0xFFF2B0, 0.8f)}, {0.7f, Hex(0xFFC84A, 0.3f)}, {1, Hex(0xFFB030, 0)}}));
  return img;
}

Image Spark() {
  Image img(64, 64);
  const Vec2 c{32, 32};
  img.Fill(Circle(c, 30),
           Radial(c, 30, {{0, Hex(0xFFF6C8, 0.9f)}, {0.5f, Hex(0xFFD35A, 0.35f)}, {1, Hex(0xFFB030, 0)}}));
  img.Fill(Twinkle(c, 29), Radial(c, 29, {{0, White(1)}, {1, Hex(0xFFF0A0, 0.7f)}}));
  // A smaller star turned by 45 degrees puts its points between those of the large one, which
  // makes eight points of alternating length.
  img.Fill(Twinkle(c, 15, kPi / 4), Solid(White(0.85f)));
  img.Fill(Circle(c, 5), Solid(White(1)));
  return img;
}

Image EnergyDone() {
  Image img(256, 256);
  const Vec2 c{128, 128};
  img.Fill(Circle(c, 100),
           Radial(c, 100, {{0, Hex(0xFFF6D0, 0.55f)}, {0.8f, Hex(0xFFD86A, 0.2f)}, {1, Hex(0xFFC040, 0)}}));
  img.Shadow(Ring(Circle(c, 92), 5), Hex(0xFFD45A, 0.95f), 9, {}, Blend::kAdd);
  img.Fill(Ring(Circle(c, 92), 2.6f), Solid(White(0.95f)));
  for (int i = 0; i < 8; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / 8 + kPi / 8;
    // The glints alternate between outside and inside the ring at 92. The outer ones reach 112 +
    // 12 = 124 pixels, still within the half width of 128.
    const Vec2 at = c + Rotate({i % 2 == 0 ? 112.0f : 70.0f, 0}, ang);
    img.Fill(Twinkle(at, i % 2 == 0 ? 12.0f : 8.0f), Solid(White(0.95f)));
  }
  return img;
}

Image Light() {
  Image img(256, 256);
  const Vec2 c{128, 128};
  for (int i = 0; i < 12; ++i) {
    Ray(img, c, 2 * kPi * static_cast<float>(i) / 12, 0.09f, 126, Hex(0xFFF0B0, 0.3f));
  }
  img.Fill(Circle(c, 110),
           Radial(c, 110, {{0, White(0.95f)}, {0.35f, Hex(0xFFF4C8, 0.55f)}, {1, Hex(0xFFE080, 0)}}), 1,
           Blend::kAdd);
  return img;
}

Image HintHand() {
  // A cartoon glove pointing up: the fingertip is the top-centre of the sprite.
  Image img(kTileSize, kTileSize);
  const Sdf index = Capsule({58, 66}, {55, 16}, 10.5f);
  const Sdf palm = Place(RoundRect({0, 0}, {25, 23}, 13), {70, 82}, 1, 0.12f);
  const Sdf f1 = Capsule({70, 62}, {88, 63}, 9);
  const Sdf f2 = Capsule({72, 77}, {92, 79}, 9);
  const Sdf f3 = Capsule({72, 92}, {89, 95}, 8);
  const Sdf thumb = Capsule({52, 92}, {40, 74}, 8.5f);
  // The fingers are joined with a plain union, which keeps them distinct, and then blended into
  // the palm so that the joints have no sharp notches. The cuff stays separate because it has its
  // own colour.
  const Sdf hand = SmoothUnion(Union({index, f1, f2, f3, thumb}), palm, 4);
  const Sdf cuff = Place(RoundRect({0, 0}, {24, 10}, 5), {76, 112}, 1, 0.12f);
  const Sdf all = Union(hand, cuff);
  img.Shadow(all, Black(0.35f), 5, {3, 4});
  // One dark shape, 3 pixels larger than hand and cuff together, goes down first, and the fills
  // leave just its border visible. The hand is filled after the cuff and covers the cuff's upper
  // edge.
  img.Fill(Offset(all, 3), Solid(Hex(0x3A2A30)));
  img.Fill(cuff, Linear({0, 100}, {0, 124}, {{0, Hex(0x5AA8FF)}, {1, Hex(0x2A6AD8)}}));
  img.Fill(hand,
           Linear({40, 10}, {96, 110}, {{0, Hex(0xFFFFFF)}, {0.6f, Hex(0xF2F0F6)}, {1, Hex(0xCFCBDC)}}));
  const Rgba crease = Hex(0x9A90A8);
  // The hand is a single fill, so nothing separates the folded fingers by itself. These two lines
  // follow the places where the neighbouring finger capsules overlap.
  img.Fill(Capsule({76, 70}, {88, 71}, 1.0f), Solid(crease));
  img.Fill(Capsule({77, 85}, {89, 87}, 1.0f), Solid(crease));
  img.Fill(Capsule({60, 58}, {63, 50}, 1.0f), Solid(WithAlpha(crease, 0.6f)));
  img.Fill(Capsule({51, 22}, {50, 46}, 2.2f), Solid(White(0.8f)));
  return img;
}

Image BoosterSpawn() {
  Image img(256, 256);
  const Vec2 c{128, 128};
  img.Fill(Place(Polygon(StarPoints(8, 1.0f, 0.42f, -kPi / 2)), c, 118),
           Radial(c, 118, {{0, Hex(0xFFF8D8, 0.9f)}, {0.5f, Hex(0xFFD860, 0.5f)}, {1, Hex(0xFFB030, 0)}}), 1,
           Blend::kAdd);
  img.Fill(Circle(c, 60), Radial(c, 60, {{0, White(0.9f)}, {1, White(0)}}), 1, Blend::kAdd);
  img.Fill(Ring(Circle(c, 84), 2.4f), Solid(Hex(0xFFF2B0, 0.85f)));
  for (int i = 0; i < 10; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / 10;
    // Both glint radii, 104 and 92, lie outside the ring at 84.
    const Vec2 at = c + Rotate({i % 2 == 0 ? 104.0f : 92.0f, 0}, ang);
    img.Fill(Twinkle(at, i % 2 == 0 ? 11.0f : 7.0f), Solid(White(0.95f)));
  }
  return img;
}

}  // namespace candrel::artgen
