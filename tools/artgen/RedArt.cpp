// The red packet dialogs: three packet fronts (the newcomer's and level-clear "super" with a gold
// crown and border, the "large" one with a gold border, the plain "ordinary"), the round open seal
// (plain, or with the video mark), the video mark on its own, the prize dialog's frame, glow, coin pile
// and button. Drawn at the 1080 × 1920 canvas's size so that they stay sharp on a phone; every text
// on them is the skin's own, so the pictures carry none.

#include <cmath>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

Sdf Sparkle(Vec2 at, float size) {
  return Place(Offset(Polygon(StarPoints(4, 1.0f, 0.22f, -kPi / 2)), 0.02f), at, size);
}

/// A gold coin with a square hole, lit from the upper left.
void Coin(Image& img, Vec2 c, float r) {
  img.Shadow(Circle(c, r), Black(0.35f), r * 0.18f, {0, r * 0.12f});
  img.Fill(Circle(c, r + 2.5f), Solid(Hex(0x8C5208)));
  img.Fill(Circle(c, r), Radial(c + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.4f,
                                {{0, Hex(0xFFF2A6)}, {0.45f, Hex(0xFFCB38)}, {1, Hex(0xD18A12)}}));
  img.Fill(Ring(Circle(c, r * 0.76f), r * 0.05f), Solid(Hex(0xB8760C, 0.9f)));
  const Sdf hole = RoundRect(c, {r * 0.26f, r * 0.26f}, r * 0.06f);
  img.Fill(Offset(hole, r * 0.06f), Solid(Hex(0xB8760C)));
  img.Fill(hole, Solid(Hex(0xC9442C)));
}

}  // namespace

Image RedPacketFront(RedFront kind) {
  constexpr int kW = 760, kH = 1040;
  Image img(kW, kH);
  const Vec2 c{kW / 2.0f, kH / 2.0f};
  const Sdf body = RoundRect(c, {kW / 2.0f - 30, kH / 2.0f - 30}, 56);
  img.Shadow(body, Black(0.4f), 18, {0, 12});
  img.Fill(Offset(body, 5), Solid(Hex(0x6E0A12)));
  img.Fill(body, Linear({0, 30}, {0, kH - 30.0f},
                        {{0, Hex(0xF0434A)}, {0.55f, Hex(0xDD2530)}, {1, Hex(0xB0101C)}}));
  // The flap: a deep arc over the upper third, shaded where it overlaps the body.
  const Sdf flap = Intersect(body, Ellipse({c.x, 150}, {560, 330}));
  img.Shadow(flap, Black(0.4f), 14, {0, 10}, Blend::kOver, body);
  img.Fill(flap, Linear({0, 30}, {0, 480}, {{0, Hex(0xF85A5E)}, {1, Hex(0xD02430)}}));
  const bool gold = kind != RedFront::kOrdinary;
  const Rgba trim = gold ? Hex(0xFFD257) : Hex(0xFF9A8A, 0.8f);
  img.Fill(Intersect(Ring(Ellipse({c.x, 150}, {560, 330}), 3.5f), Offset(body, -10)), Solid(trim));
  img.Fill(Ring(Offset(body, -16), gold ? 5.0f : 2.5f), Solid(trim));
  if (gold) img.Fill(Ring(Offset(body, -30), 1.6f), Solid(Hex(0xFFD257, 0.55f)));
  // A soft light behind the seal, so the open button stands out.
  img.Fill(Circle({c.x, c.y + 40}, 240),
           Radial({c.x, c.y + 40}, 240, {{0, Hex(0xFFB36B, 0.35f)}, {1, Hex(0xFFB36B, 0)}}));
  if (kind == RedFront::kSuper) {
    // A gold crown over the flap and sparkles: the best packet.
    std::vector<Vec2> crown = {{c.x - 110, 150}, {c.x - 130, 60}, {c.x - 60, 110}, {c.x, 40},
                               {c.x + 60, 110},  {c.x + 130, 60}, {c.x + 110, 150}};
    const Sdf shape = Offset(Polygon(crown), 4);
    img.Shadow(shape, Black(0.35f), 6, {0, 5});
    img.Fill(Offset(shape, 4), Solid(Hex(0x8C5208)));
    img.Fill(shape,
             Linear({0, 40}, {0, 150}, {{0, Hex(0xFFF1A0)}, {0.5f, Hex(0xFFC93A)}, {1, Hex(0xD98B12)}}));
    for (float dx : {-130.0f, 0.0f, 130.0f})
      img.Fill(Circle({c.x + dx, dx == 0 ? 40.0f : 60.0f}, 12), Solid(Hex(0xFFF6C8)));
    img.Fill(Sparkle({150, 120}, 26), Solid(White(0.95f)));
    img.Fill(Sparkle({620, 200}, 20), Solid(White(0.9f)));
    img.Fill(Sparkle({600, 860}, 18), Solid(White(0.8f)));
  } else if (kind == RedFront::kLarge) {
    img.Fill(Sparkle({610, 150}, 22), Solid(White(0.9f)));
  }
  // Corner coins at the bottom for every packet but the plain one.
  if (gold) {
    Coin(img, {130, kH - 140.0f}, 46);
    Coin(img, {kW - 130.0f, kH - 140.0f}, 46);
  }
  return img;
}

Image VideoMark(int size) {
  Image img(size, size);
  const float s = size / 84.0f;
  const Sdf screen = RoundRect({42 * s, 44 * s}, {34 * s, 26 * s}, 10 * s);
  img.Shadow(screen, Black(0.35f), 3 * s, {0, 2 * s});
  img.Fill(Offset(screen, 3 * s), Solid(Hex(0x7A3B10)));
  img.Fill(screen, Linear({0, 18 * s}, {0, 70 * s}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFE2B0)}}));
  img.Fill(Polygon({{34 * s, 30 * s}, {58 * s, 44 * s}, {34 * s, 58 * s}}), Solid(Hex(0xE23A36)));
  return img;
}

Image RedOpenButton(bool video) {
  Image img(300, 300);
  const Vec2 c{150, 146};
  img.Shadow(Circle(c, 128), Black(0.4f), 12, {0, 10});
  img.Fill(Circle(c, 132), Solid(Hex(0x8C5208)));
  img.Fill(Circle(c, 128),
           Radial(c + Vec2{-40, -46}, 190, {{0, Hex(0xFFF4B0)}, {0.4f, Hex(0xFFD04A)}, {1, Hex(0xD88A14)}}));
  img.Fill(Ring(Circle(c, 104), 4), Solid(Hex(0xB8760C, 0.85f)));
  // The seal's raised rim and a glint.
  img.Fill(Intersect(Circle(c, 128), Place(Ellipse({0, 0}, {70, 24}), c + Vec2{-34, -80}, 1, -0.5f)),
           Solid(White(0.5f)));
  if (video) {
    // A badge at the lower right with the video mark on it.
    const Vec2 b{226, 226};
    img.Shadow(Circle(b, 46), Black(0.35f), 5, {0, 4});
    img.Fill(Circle(b, 48), Solid(Hex(0x7A0E16)));
    img.Fill(Circle(b, 44), Lit(Hex(0xE8483F), b + Vec2{-14, -16}, 60));
    const Sdf screen = RoundRect(b + Vec2{0, 2}, {28, 21}, 8);
    img.Fill(Offset(screen, 2.5f), Solid(Hex(0x7A3B10)));
    img.Fill(screen, Solid(Hex(0xFFF6E0)));
    img.Fill(Polygon({b + Vec2{-8, -10}, b + Vec2{13, 2}, b + Vec2{-8, 14}}), Solid(Hex(0xE23A36)));
  }
  return img;
}

Image PrizeFrame() {
  constexpr int kW = 820, kH = 760;
  Image img(kW, kH);
  const Vec2 c{kW / 2.0f, kH / 2.0f};
  const Sdf body = RoundRect(c, {kW / 2.0f - 24, kH / 2.0f - 24}, 60);
  img.Shadow(body, Black(0.4f), 16, {0, 10});
  img.Fill(Offset(body, 6), Solid(Hex(0x8C5208)));
  img.Fill(Offset(body, 3), Linear({0, 0}, {0, kH * 1.0f}, {{0, Hex(0xFFE27A)}, {1, Hex(0xE09A2C)}}));
  img.Fill(body,
           Linear({0, 24}, {0, kH - 24.0f}, {{0, Hex(0xF04A4E)}, {0.6f, Hex(0xD9232E)}, {1, Hex(0xB3121E)}}));
  // The band the amount sits on.
  const Sdf band = RoundRect({c.x, 340}, {330, 64}, 32);
  img.Fill(band, Solid(Hex(0x8E0C16, 0.55f)));
  img.Fill(Ring(band, 1.5f), Solid(Hex(0xFFD257, 0.7f)));
  img.Fill(Ring(Offset(body, -14), 2), Solid(Hex(0xFFD257, 0.75f)));
  img.Fill(Sparkle({110, 110}, 18), Solid(White(0.9f)));
  img.Fill(Sparkle({kW - 110.0f, 150}, 14), Solid(White(0.85f)));
  return img;
}

Image PrizeGlow() {
  Image img(900, 600);
  const Vec2 c{450, 330};
  img.Fill(Intersect(Rays(c, 14, 520, 70), Circle(c, 300)),
           Radial(c, 300, {{0, Hex(0xFFF1A0, 0.75f)}, {1, Hex(0xFFD257, 0)}}));
  img.Fill(Circle(c, 180), Radial(c, 180, {{0, Hex(0xFFFFFF, 0.55f)}, {1, Hex(0xFFE9A0, 0)}}));
  return img;
}

Image CoinPile() {
  Image img(420, 260);
  const Vec2 spots[] = {{110, 180}, {310, 180}, {210, 190}, {160, 120}, {260, 120}, {210, 70}};
  const float radii[] = {52, 52, 58, 50, 50, 54};
  for (int i = 0; i < 6; ++i) Coin(img, spots[i], radii[i]);
  img.Fill(Sparkle({340, 60}, 20), Solid(White(0.95f)));
  img.Fill(Sparkle({70, 90}, 14), Solid(White(0.85f)));
  return img;
}

Image PrizeButton(bool pressed) {
  Image img(480, 150);
  const float sink = pressed ? 8 : 0;
  const Rgba base = pressed ? Darker(Hex(0xFFD23A), 0.15f) : Hex(0xFFD23A);
  const Sdf body = RoundRect({240, 70 + sink}, {216, 54}, 54);
  if (!pressed) img.Fill(RoundRect({240, 82}, {216, 54}, 54), Solid(Hex(0xB86E10)));
  img.Shadow(body, Black(0.3f), 6, {0, pressed ? 2.0f : 6.0f});
  img.Fill(Offset(body, 4), Solid(Hex(0x8C4A08)));
  img.Fill(body, Linear({0, 16 + sink}, {0, 124 + sink},
                        {{0, Lighter(base, 0.45f)}, {0.5f, base}, {1, Darker(base, 0.18f)}}));
  if (!pressed) img.Fill(RoundRect({240, 38}, {176, 10}, 10), Solid(White(0.5f)));
  return img;
}

}  // namespace candrel::artgen
