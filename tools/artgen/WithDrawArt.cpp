// The withdrawal dialog: the tier cells in their three looks, the remaining-payouts badge, the done
// stamp and the balance panel.

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {
// The functions share only the cell size and keep no state, so call order does not matter. Each
// picture is layered back to front: later fills cover earlier ones, so a rim is a grown copy of
// the body filled before it, and highlights come last.
constexpr int kCellW = 280, kCellH = 180;
}  // namespace

Image WithDrawCell(WithDrawCellLook look) {
  Image img(kCellW, kCellH);
  const Vec2 c{kCellW / 2.0f, kCellH / 2.0f + 4};
  const Sdf body = RoundRect(c, {kCellW / 2.0f - 14, kCellH / 2.0f - 18}, 26);
  // These defaults serve every look other than kCurrent and kDone.
  Rgba top = Hex(0xFFF6E0), bottom = Hex(0xFFE1A8), rim = Hex(0xE3A33B);
  if (look == WithDrawCellLook::kCurrent) {
    top = Hex(0xFFFBD0);
    bottom = Hex(0xFFD85A);
    rim = Hex(0x4FA31E);
  } else if (look == WithDrawCellLook::kDone) {
    top = Hex(0xE6E9EC);
    bottom = Hex(0xC3C9CF);
    rim = Hex(0x8D98A3);
  }
  img.Shadow(body, Black(0.25f), 8, {0, 5});
  // The body spans x 14 to 266 and y 22 to 166, so even the 7 pixel rim ends at 273 and 173,
  // inside the 280 by 180 picture.
  img.Fill(Offset(body, look == WithDrawCellLook::kCurrent ? 7 : 4), Solid(rim));
  img.Fill(body, Linear({0, c.y - 70}, {0, c.y + 70}, {{0, top}, {1, bottom}}));
  img.Fill(RoundRect({c.x, c.y - 46}, {kCellW / 2.0f - 40, 10}, 10), Solid(White(0.45f)));
  return img;
}

Image WithDrawBadge() {
  Image img(170, 60);
  // The corner radius equals the half height, 25, which makes the ends full semicircles.
  const Sdf pill = RoundRect({85, 30}, {80, 25}, 25);
  img.Shadow(pill, Black(0.25f), 4, {0, 2});
  img.Fill(Offset(pill, 2.5f), Solid(Hex(0xFFFFFF)));
  img.Fill(pill, Linear({0, 5}, {0, 55}, {{0, Hex(0xFF6A4D)}, {1, Hex(0xE0262E)}}));
  return img;
}

Image WithDrawDoneStamp() {
  Image img(150, 150);
  const Vec2 c{75, 75};
  img.Fill(Ring(Circle(c, 62), 5), Solid(Hex(0x5E6B77, 0.9f)));
  img.Fill(Ring(Circle(c, 50), 2), Solid(Hex(0x5E6B77, 0.8f)));
  // The tick's farthest reach from the centre is about 36 + 8 = 44 pixels, clear of the inner
  // ring's edge at 48.
  img.Fill(Stroke({{48, 78}, {68, 98}, {106, 56}}, 8), Solid(Hex(0x5E6B77, 0.9f)));
  return img;
}

Image WithDrawBalancePanel() {
  constexpr int kW = 860, kH = 300;
  Image img(kW, kH);
  const Vec2 c{kW / 2.0f, kH / 2.0f};
  const Sdf body = RoundRect(c, {kW / 2.0f - 16, kH / 2.0f - 16}, 40);
  img.Shadow(body, Black(0.3f), 10, {0, 6});
  img.Fill(Offset(body, 4), Solid(Hex(0xFFD257)));
  img.Fill(body, Linear({0, 16}, {0, kH - 16.0f}, {{0, Hex(0xF5534F)}, {1, Hex(0xC81E2A)}}));
  img.Fill(Ring(Offset(body, -12), 1.5f), Solid(Hex(0xFFD257, 0.6f)));
  img.Fill(Circle({70, 70}, 8), Solid(White(0.8f)));
  img.Fill(Circle({kW - 80.0f, kH - 80.0f}, 6), Solid(White(0.75f)));
  return img;
}

}  // namespace candrel::artgen
