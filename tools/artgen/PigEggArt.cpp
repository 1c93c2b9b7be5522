// The piggy bank and the golden egg: the pink pig with its coin slot and the coins it spills, its
// fill bar; the eggs whole (gold, and gold with a red sash), cracking, and broken into a cup of shell,
// the halo behind a chosen egg and the glow under each, and the three prize looks the pools dress a
// result in (a few coins, a red packet, a gold ingot). They share the battle figures' ink outline
// and the dialogs' gold, drawn at the 1080 × 1920 canvas's size.

#include <cmath>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

Sdf Glint(Vec2 at, float size) {
  return Place(Offset(Polygon(StarPoints(4, 1.0f, 0.22f, -kPi / 2)), 0.02f), at, size);
}

void GoldCoin(Image& img, Vec2 c, float r) {
  img.Shadow(Circle(c, r), Black(0.3f), r * 0.15f, {0, r * 0.1f});
  Inked(img, Circle(c, r), Lit(Hex(0xFFC531), c + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.4f), r * 0.1f);
  img.Fill(Ring(Circle(c, r * 0.7f), r * 0.06f), Solid(Hex(0xB86A12)));
  img.Fill(RoundRect(c, {r * 0.22f, r * 0.22f}, r * 0.05f), Solid(Hex(0xB86A12)));
}

/// The egg's outline: wider below than above.
Sdf EggShape(Vec2 c, float w, float h) {
  return SmoothUnion(Ellipse(c + Vec2{0, h * 0.12f}, {w, h * 0.86f}),
                     Ellipse(c - Vec2{0, h * 0.2f}, {w * 0.8f, h * 0.8f}), w * 0.3f);
}

/// The zig-zag crack line across an egg at height y.
std::vector<Vec2> CrackLine(Vec2 c, float w, float y) {
  std::vector<Vec2> points;
  const int teeth = 7;
  for (int i = 0; i <= teeth; ++i) {
    const float x = c.x - w + 2 * w * static_cast<float>(i) / teeth;
    points.push_back({x, y + (i % 2 == 0 ? -22.0f : 22.0f)});
  }
  return points;
}

constexpr int kEggW = 300, kEggH = 380;
const Vec2 kEggC{kEggW / 2.0f, kEggH / 2.0f + 6};

void EggBody(Image& img, bool sash) {
  const Sdf egg = EggShape(kEggC, 118, 160);
  img.Shadow(egg, Black(0.35f), 12, {0, 10});
  Inked(img, egg, Lit(Hex(0xFFC531), kEggC + Vec2{-40, -70}, 230), 5);
  if (sash) {
    const Sdf band = Intersect(egg, RoundRect(kEggC + Vec2{0, 30}, {140, 26}, 4));
    img.Fill(band, Linear({0, kEggC.y + 4}, {0, kEggC.y + 56}, {{0, Hex(0xF0503C)}, {1, Hex(0xB3202C)}}));
    img.Fill(Intersect(egg, Ring(RoundRect(kEggC + Vec2{0, 30}, {140, 26}, 4), 2)), Solid(Hex(0x8A0F16)));
    Inked(img, Place(Polygon(StarPoints(5, 1, 0.45f, -kPi / 2)), kEggC + Vec2{0, 30}, 34),
          Lit(Hex(0xFFF1A0), kEggC + Vec2{-8, 20}, 40), 3);
  } else {
    img.Fill(Intersect(egg, Stroke(CrackLine(kEggC, 130, kEggC.y + 40), 5)), Solid(Hex(0xD9822B, 0.8f)));
  }
  img.Fill(Ellipse(kEggC + Vec2{-46, -86}, {26, 40}), Solid(White(0.45f)));
  img.Fill(Glint(kEggC + Vec2{66, -96}, 20), Solid(White(0.9f)));
}

}  // namespace

Image PiggyBank() {
  Image img(560, 460);
  const Vec2 c{280, 250};
  const Rgba pink = Hex(0xFF9EB5);
  // Legs, then ears and tail behind the body.
  for (float dx : {-120.0f, -50.0f, 50.0f, 120.0f})
    Inked(img, RoundRect(c + Vec2{dx, 150}, {26, 40}, 14), Solid(Darker(pink, 0.12f)), 5);
  const Sdf ears = Union(Polygon({c + Vec2{-150, -110}, c + Vec2{-110, -200}, c + Vec2{-60, -130}}),
                         Polygon({c + Vec2{150, -110}, c + Vec2{110, -200}, c + Vec2{60, -130}}));
  Inked(img, Offset(ears, 6), Solid(Hex(0xF57A98)), 5);
  img.Fill(Stroke({c + Vec2{-230, 0}, c + Vec2{-262, -20}, c + Vec2{-250, -50}, c + Vec2{-226, -34}}, 6),
           Solid(kInk));
  const Sdf body = Ellipse(c, {220, 170});
  img.Shadow(body, Black(0.35f), 14, {0, 12});
  Inked(img, body, Lit(pink, c + Vec2{-70, -80}, 300), 6);
  img.Fill(Ellipse(c + Vec2{-90, -100}, {60, 26}), Solid(White(0.35f)));
  // The snout, the eyes, the cheeks and the coin slot on the back.
  const Vec2 snout = c + Vec2{120, 30};
  Inked(img, Ellipse(snout, {62, 46}), Solid(Hex(0xF57A98)), 5);
  img.Fill(Ellipse(snout + Vec2{-20, 0}, {9, 14}), Solid(kInk));
  img.Fill(Ellipse(snout + Vec2{20, 0}, {9, 14}), Solid(kInk));
  img.Fill(Circle(c + Vec2{60, -50}, 15), Solid(kInk));
  img.Fill(Circle(c + Vec2{160, -50}, 15), Solid(kInk));
  img.Fill(Circle(c + Vec2{55, -56}, 5), Solid(White(0.9f)));
  img.Fill(Circle(c + Vec2{155, -56}, 5), Solid(White(0.9f)));
  img.Fill(Ellipse(c + Vec2{20, 30}, {26, 16}), Solid(Hex(0xFF6F8F, 0.5f)));
  img.Fill(RoundRect(c + Vec2{-40, -150}, {60, 10}, 8), Solid(kInk));
  // A coin on its way into the slot.
  GoldCoin(img, c + Vec2{-40, -190}, 34);
  return img;
}

Image PigFillBar(bool fill) {
  Image img(600, 64);
  const Sdf bar = RoundRect({300, 32}, {290, 24}, 24);
  if (!fill) {
    img.Fill(Offset(bar, 4), Solid(kInk));
    img.Fill(bar, Solid(Hex(0x7A3B10, 0.85f)));
    return img;
  }
  img.Fill(bar, Linear({0, 8}, {0, 56}, {{0, Hex(0xFFF1A0)}, {0.5f, Hex(0xFFC531)}, {1, Hex(0xD9822B)}}));
  img.Fill(RoundRect({300, 20}, {276, 5}, 5), Solid(White(0.5f)));
  return img;
}

Image GoldenEgg(bool sash) {
  Image img(kEggW, kEggH);
  EggBody(img, sash);
  return img;
}

Image CrackingEgg() {
  Image img(kEggW, kEggH);
  EggBody(img, false);
  const Sdf egg = EggShape(kEggC, 118, 160);
  img.Fill(Intersect(egg, Stroke({kEggC + Vec2{-10, -150}, kEggC + Vec2{10, -100}, kEggC + Vec2{-18, -60},
                                  kEggC + Vec2{16, -20}, kEggC + Vec2{-8, 20}},
                                 6)),
           Solid(kInk));
  img.Fill(Intersect(egg, Stroke({kEggC + Vec2{16, -20}, kEggC + Vec2{60, -8}, kEggC + Vec2{90, 24}}, 5)),
           Solid(kInk));
  return img;
}

Image EggShell() {
  Image img(kEggW, kEggH);
  const Sdf egg = EggShape(kEggC, 118, 160);
  // The lower cup, its rim broken in a zig-zag, with the inside showing above it.
  const float rim = kEggC.y + 20;
  std::vector<Vec2> cut = CrackLine(kEggC, 140, rim);
  cut.push_back({kEggC.x + 160, kEggH + 10.0f});
  cut.push_back({kEggC.x - 160, kEggH + 10.0f});
  const Sdf cup = Intersect(egg, Polygon(cut));
  img.Shadow(cup, Black(0.35f), 10, {0, 8});
  img.Fill(Intersect(Offset(egg, -14), Below(rim - 30)), Solid(Hex(0xFFF3D6)));
  Inked(img, cup, Lit(Hex(0xFFC531), kEggC + Vec2{-40, 40}, 200), 5);
  // Two shell pieces flying off.
  Inked(img, Polygon({{40, 90}, {90, 60}, {100, 110}}), Solid(Hex(0xFFD04A)), 4);
  Inked(img, Polygon({{230, 70}, {270, 100}, {220, 130}}), Solid(Hex(0xFFD04A)), 4);
  return img;
}

Image EggHalo() {
  Image img(460, 460);
  const Vec2 c{230, 230};
  img.Fill(Intersect(Rays(c, 12, 260, 50), Circle(c, 226)),
           Radial(c, 226, {{0, Hex(0xFFF1A0, 0.85f)}, {1, Hex(0xFFD257, 0)}}));
  img.Fill(Circle(c, 140), Radial(c, 140, {{0, Hex(0xFFFFFF, 0.6f)}, {1, Hex(0xFFE9A0, 0)}}));
  return img;
}

Image EggGlow() {
  Image img(340, 120);
  const Vec2 c{170, 60};
  img.Fill(Ellipse(c, {160, 50}), Radial(c, 160, {{0, Hex(0xFFE27A, 0.75f)}, {1, Hex(0xFFC531, 0)}}));
  return img;
}

Image EggPrizeLook(int pool) {
  Image img(240, 200);
  if (pool == 0) {
    GoldCoin(img, {80, 130}, 44);
    GoldCoin(img, {160, 130}, 44);
    GoldCoin(img, {120, 80}, 46);
  } else if (pool == 1) {
    const Sdf body = RoundRect({120, 100}, {74, 92}, 14);
    img.Shadow(body, Black(0.35f), 8, {0, 6});
    Inked(img, body, Linear({0, 10}, {0, 190}, {{0, Hex(0xF24A50)}, {1, Hex(0xB3131F)}}), 5);
    img.Fill(Intersect(body, Ellipse({120, 20}, {110, 60})), Solid(Hex(0xC91D29)));
    Inked(img, Circle({120, 72}, 22), Lit(Hex(0xFFD33D), {112, 64}, 30), 4);
  } else {
    // A gold ingot: a boat with a raised middle.
    const Sdf base = Polygon({{20, 110}, {220, 110}, {186, 180}, {54, 180}});
    const Sdf top = Ellipse({120, 100}, {60, 46});
    img.Shadow(Union(base, top), Black(0.35f), 8, {0, 6});
    Inked(img, top, Lit(Hex(0xFFD33D), {100, 80}, 80), 5);
    Inked(img, base, Linear({0, 110}, {0, 180}, {{0, Hex(0xFFE27A)}, {1, Hex(0xD9822B)}}), 5);
    img.Fill(Glint({190, 60}, 22), Solid(White(0.95f)));
  }
  return img;
}

}  // namespace candrel::artgen
