// The lucky wheel and the lottery machine. The wheel's eight sectors run clockwise from the pointer
// at the top, 45 degrees each, sector 0 first, in the order and at the angles the wheel's code draws
// them; their names are texts of the skin, so the picture carries none. The machine's body is drawn
// with three windows cut through it, so that the reels turning beneath show only inside them.

#include <cmath>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

constexpr float kDeg = kPi / 180.0f;

/// The point at clockwise angle `degrees` from the top, `r` from `c` (pictures have y downwards).
Vec2 Clockwise(Vec2 c, float r, float degrees) {
  return {c.x + r * std::sin(degrees * kDeg), c.y - r * std::cos(degrees * kDeg)};
}

Sdf Wedge(Vec2 c, float r, float from, float to) {
  std::vector<Vec2> points = {c};
  for (float a = from; a <= to + 0.01f; a += 1.5f) points.push_back(Clockwise(c, r, a));
  return Polygon(points);
}

// The sectors' colours by prize type: normal, big, thanks, super.
Rgba SectorColour(int sector) {
  switch (sector) {
    case 3:
      return Hex(0xB9B2C9);  // 谢谢
    case 6:
      return Hex(0xFF5A3C);  // 超级奖励
    case 1:
    case 4:
    case 7:
      return Hex(0xFFC437);  // 大额奖励
    default:
      return Hex(0xFFF1D6);  // 普通奖励
  }
}

}  // namespace

Image WheelDisc() {
  constexpr int kSize = 860;
  Image img(kSize, kSize);
  const Vec2 c{kSize / 2.0f, kSize / 2.0f};
  const float r = kSize / 2.0f - 20;
  img.Shadow(Circle(c, r), Black(0.4f), 16, {0, 10});
  img.Fill(Circle(c, r), Linear({0, 0}, {0, kSize}, {{0, Hex(0xFFE08A)}, {1, Hex(0xC9701C)}}));
  img.Fill(Ring(Circle(c, r - 10), 3), Solid(Hex(0x8C3A0E)));
  const float inner = r - 34;
  for (int s = 0; s < 8; ++s) {
    const Sdf wedge = Intersect(Wedge(c, inner + 4, s * 45.0f, (s + 1) * 45.0f), Circle(c, inner));
    const Rgba base = SectorColour(s);
    img.Fill(wedge, Radial(c, inner, {{0, Lighter(base, 0.35f)}, {1, base}}));
  }
  // Dividers and the lamps on the rim.
  for (int s = 0; s < 8; ++s)
    img.Fill(Capsule(c, Clockwise(c, inner, s * 45.0f), 3.5f), Solid(Hex(0xB8541A)));
  for (int i = 0; i < 24; ++i) {
    const Vec2 at = Clockwise(c, r - 17, i * 15.0f + 7.5f);
    img.Fill(Circle(at, 7), Solid(i % 2 == 0 ? Hex(0xFFFBE0) : Hex(0xFF7A3C)));
  }
  img.Fill(Ring(Circle(c, inner), 3), Solid(Hex(0x8C3A0E)));
  return img;
}

Image WheelPointer() {
  Image img(260, 300);
  // A gold hub with an arrow that points up at the sector under it.
  const Sdf arrow = Union(Polygon({{130, 12}, {186, 140}, {74, 140}}), Circle({130, 170}, 100));
  img.Shadow(arrow, Black(0.4f), 10, {0, 8});
  img.Fill(Offset(arrow, 5), Solid(Hex(0x7A2A08)));
  img.Fill(arrow, Linear({0, 0}, {0, 280}, {{0, Hex(0xFF8A5C)}, {0.6f, Hex(0xE8322C)}, {1, Hex(0xA8161C)}}));
  img.Fill(Ring(Circle({130, 170}, 84), 5), Solid(Hex(0xFFD257)));
  img.Fill(RoundRect({130, 110}, {50, 10}, 10), Solid(White(0.3f)));
  return img;
}

Image LotteryBody() {
  constexpr int kW = 960, kH = 1180;
  Image img(kW, kH);
  const Vec2 c{kW / 2.0f, kH / 2.0f};
  const Sdf body = RoundRect(c, {kW / 2.0f - 20, kH / 2.0f - 20}, 60);
  // Three windows, 240 × 420 each, centred on the reels at x = −270, 0, 270 from the middle.
  std::vector<Sdf> windows;
  for (float dx : {-270.0f, 0.0f, 270.0f}) windows.push_back(RoundRect({c.x + dx, c.y}, {120, 210}, 24));
  const Sdf cut = Union(windows);
  img.Shadow(body, Black(0.4f), 18, {0, 12});
  img.Fill(Subtract(Offset(body, 5), cut), Solid(Hex(0x6E0A12)));
  img.Fill(Subtract(body, cut),
           Linear({0, 20}, {0, kH - 20.0f}, {{0, Hex(0xF0434A)}, {0.5f, Hex(0xD8222E)}, {1, Hex(0xA80E1A)}}));
  img.Fill(Subtract(Ring(Offset(body, -16), 5), cut), Solid(Hex(0xFFD257)));
  for (const Sdf& w : windows) img.Fill(Ring(Offset(w, 6), 6), Solid(Hex(0xFFD257)));
  // The pay line across the windows' middle.
  for (float side : {-1.0f, 1.0f})
    img.Fill(Polygon({{c.x + side * 440, c.y - 22}, {c.x + side * 410, c.y}, {c.x + side * 440, c.y + 22}}),
             Solid(Hex(0xFFE9A8)));
  return img;
}

Image LotteryReelBack() {
  Image img(240, 420);
  img.Fill(RoundRect({120, 210}, {120, 210}, 24),
           Linear({0, 0}, {0, 420}, {{0, Hex(0xC9BFA8)}, {0.5f, Hex(0xFFFCF2)}, {1, Hex(0xC9BFA8)}}));
  return img;
}

Image LotterySymbol(int index) {
  Image img(180, 140);
  const Vec2 c{90, 70};
  switch (index) {
    case 0: {  // the red packet
      const Sdf packet = RoundRect(c, {46, 60}, 10);
      img.Shadow(packet, Black(0.3f), 5, {0, 4});
      img.Fill(packet, Linear({0, 10}, {0, 130}, {{0, Hex(0xF5484E)}, {1, Hex(0xB8101C)}}));
      img.Fill(Intersect(packet, Ellipse({90, 28}, {70, 40})), Solid(Hex(0xF8666A)));
      img.Fill(Circle({90, 66}, 17), Solid(Hex(0xFFD257)));
      img.Fill(Circle({90, 66}, 10), Solid(Hex(0xE8A21E)));
      break;
    }
    case 1: {  // the big prize: a gold ingot
      const Sdf ingot = Union(Ellipse({90, 86}, {70, 30}), Ellipse({90, 62}, {38, 30}));
      img.Shadow(ingot, Black(0.3f), 5, {0, 4});
      img.Fill(Offset(ingot, 3), Solid(Hex(0x8C5208)));
      img.Fill(ingot,
               Linear({0, 30}, {0, 120}, {{0, Hex(0xFFF1A0)}, {0.5f, Hex(0xFFC93A)}, {1, Hex(0xD18A12)}}));
      img.Fill(Ellipse({76, 54}, {12, 7}), Solid(White(0.7f)));
      break;
    }
    case 2: {  // a coin
      img.Fill(Circle(c, 52), Solid(Hex(0x8C5208)));
      img.Fill(Circle(c, 49), Radial({74, 52}, 70, {{0, Hex(0xFFF2A6)}, {1, Hex(0xD18A12)}}));
      img.Fill(RoundRect(c, {13, 13}, 3), Solid(Hex(0xB8760C)));
      break;
    }
    case 3: {  // a lantern
      img.Fill(RoundRect({90, 20}, {20, 8}, 3), Solid(Hex(0xFFD257)));
      img.Fill(RoundRect({90, 120}, {20, 8}, 3), Solid(Hex(0xFFD257)));
      img.Fill(Ellipse(c, {56, 46}), Linear({0, 24}, {0, 116}, {{0, Hex(0xFF6A3C)}, {1, Hex(0xC81E1E)}}));
      for (float dx : {-22.0f, 0.0f, 22.0f})
        img.Fill(Ring(Ellipse(c, {std::fabs(dx) + 8, 46}), 1.5f), Solid(Hex(0xFFB36B, 0.7f)));
      break;
    }
    case 4: {  // a lucky star
      const Sdf star = Place(Polygon(StarPoints(5, 1.0f, 0.45f, -kPi / 2)), c, 56);
      img.Shadow(star, Black(0.3f), 5, {0, 4});
      img.Fill(Offset(star, 3), Solid(Hex(0x8C3A0E)));
      img.Fill(star, Linear({0, 14}, {0, 126}, {{0, Hex(0xFFE97A)}, {1, Hex(0xFF9A1E)}}));
      break;
    }
    default: {  // a jade clover
      for (int k = 0; k < 4; ++k) {
        const Vec2 at = c + Rotate({0, -26}, k * kPi / 2);
        img.Fill(Circle(at, 25), Radial(at, 30, {{0, Hex(0x9CF0A8)}, {1, Hex(0x2E9E4A)}}));
      }
      img.Fill(Circle(c, 10), Solid(Hex(0x1E7A36)));
      break;
    }
  }
  return img;
}

}  // namespace candrel::artgen
