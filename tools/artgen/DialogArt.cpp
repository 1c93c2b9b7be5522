// The dialogs' shared pieces: the frame every dialog skin sits in, its title ribbon, the buttons in
// their normal and pressed looks, the close button, and the wait and no-network marks. Pressed
// buttons are the same shape a shade darker and sunk by a few pixels, so a press reads at once.

#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {
// Paints each dialog piece on a canvas of its own, from back to front: shadow, then an outline
// made by growing the shape with Offset, then the body, then the highlights. Later fills cover
// earlier ones, so the order of the calls is part of the picture. Coordinates are pixels with y
// growing downward. DialogFrame takes its size from the caller but keeps margins and corner radii
// in fixed pixels, while the other pieces have fixed canvases. The functions share no state and
// can be called in any order.
Image DialogFrame(int width, int height) {
  Image img(width, height);
  const Vec2 c{width / 2.0f, height / 2.0f};
  // The 18 pixel margin leaves room for the outline and the shadow. A 900 by 1000 frame gets half
  // sizes of 432 and 482, so the gold covers x 18 to 882 and y 18 to 982.
  const Vec2 half{width / 2.0f - 18, height / 2.0f - 18};
  const Sdf outer = RoundRect(c, half, 56);
  img.Shadow(outer, Black(0.35f), 14, {0, 8});
  img.Fill(Offset(outer, 4), Solid(Hex(0x7A3B10)));
  img.Fill(outer, Linear({0, 0}, {0, static_cast<float>(height)},
                         {{0, Hex(0xFFD36A)}, {0.5f, Hex(0xF2A93B)}, {1, Hex(0xD9822B)}}));
  // The paper inside the gold rim.
  const Sdf paper = RoundRect(c + Vec2{0, 14}, half - Vec2{26, 40}, 40);
  // The paper is 14 pixels below the centre, so the rim is deeper at the top: at 900 by 1000 it
  // spans y 72 to 956, leaving 54 pixels of gold above and 26 below and at the sides.
  img.Fill(Offset(paper, 3), Solid(Hex(0xB8641F)));
  img.Fill(paper, Linear({0, 0}, {0, static_cast<float>(height)}, {{0, Hex(0xFFF8E8)}, {1, Hex(0xFDEBC8)}}));
  img.Fill(Ring(RoundRect(c, half - Vec2{8, 8}, 50), 2), Solid(White(0.45f)));
  return img;
}

Image DialogRibbon() {
  Image img(720, 160);
  const Sdf band = RoundRect({360, 76}, {300, 52}, 24);
  // Each tail reaches 50 pixels under the band, which is drawn later and hides the join. The fifth
  // point cuts the notch into the outer end.
  const Sdf tails = Union(Polygon({{20, 52}, {110, 52}, {110, 128}, {20, 128}, {52, 90}}),
                          Polygon({{700, 52}, {610, 52}, {610, 128}, {700, 128}, {668, 90}}));
  // One shadow for the joined shape keeps the overlap from being darkened twice.
  img.Shadow(Union(band, tails), Black(0.3f), 8, {0, 6});
  img.Fill(Offset(tails, 4), Solid(kInk));
  img.Fill(tails, Solid(Hex(0xB3202C)));
  img.Fill(Offset(band, 4), Solid(kInk));
  img.Fill(band, Linear({0, 24}, {0, 128}, {{0, Hex(0xFF6B5E)}, {0.55f, Hex(0xE23A36)}, {1, Hex(0xB82228)}}));
  img.Fill(RoundRect({360, 44}, {270, 8}, 8), Solid(White(0.35f)));
  return img;
}

Image DialogButton(uint32_t colour, bool pressed) {
  Image img(440, 150);
  // Sinking moves the body from y 18..122 to 26..130. The gradient's ends shift by the same
  // amount, so the shading stays fixed to the body.
  const float sink = pressed ? 8 : 0;
  const Rgba base = pressed ? Darker(Hex(colour), 0.18f) : Hex(colour);
  const Sdf body = RoundRect({220, 70 + sink}, {196, 52}, 52);
  // The darker lip sits 12 pixels below the raised body; the ink outline covers 4 of them, and 8
  // stay visible as the button's thickness.
  if (!pressed) img.Fill(RoundRect({220, 82}, {196, 52}, 52), Solid(Darker(Hex(colour), 0.45f)));
  img.Shadow(body, Black(0.3f), 6, {0, pressed ? 2.0f : 6.0f});
  img.Fill(Offset(body, 4), Solid(kInk));
  img.Fill(body, Linear({0, 18 + sink}, {0, 122 + sink},
                        {{0, Lighter(base, 0.35f)}, {0.5f, base}, {1, Darker(base, 0.2f)}}));
  if (!pressed) img.Fill(RoundRect({220, 40}, {160, 10}, 10), Solid(White(0.45f)));
  return img;
}

Image CloseButton(bool pressed) {
  Image img(120, 120);
  const float sink = pressed ? 5 : 0;
  // The disc, its light and the cross are all placed from this centre, so they sink together.
  const Vec2 c{60, 56 + sink};
  const Rgba base = pressed ? Hex(0xB52F2F) : Hex(0xE8483F);
  img.Shadow(Circle(c, 46), Black(0.35f), 6, {0, pressed ? 2.0f : 5.0f});
  img.Fill(Circle(c, 50), Solid(kInk));
  img.Fill(Circle(c, 46), Lit(base, c + Vec2{-14, -16}, 60));
  const Sdf cross = Union(Capsule(c + Vec2{-18, -18}, c + Vec2{18, 18}, 8),
                          Capsule(c + Vec2{18, -18}, c + Vec2{-18, 18}, 8));
  img.Fill(cross, Solid(Hex(0xFFFFFF)));
  return img;
}

Image WaitSpinner() {
  Image img(160, 160);
  const Vec2 c{80, 80};
  for (int i = 0; i < 12; ++i) {
    // Angle 0 points up and the spokes run clockwise: i = 3 gives a quarter turn and the direction
    // (1, 0).
    const float a = 2 * kPi * static_cast<float>(i) / 12;
    const Vec2 d{std::sin(a), -std::cos(a)};
    // Opacity divides by 11, not 12, so that the last spoke reaches full white; the first has
    // 0.25.
    img.Fill(Capsule(c + d * 36.0f, c + d * 64.0f, 9),
             Solid(White(0.25f + 0.75f * static_cast<float>(i) / 11)));
  }
  return img;
}

Image NoNetwork() {
  Image img(240, 200);
  const Vec2 c{120, 170};
  for (int i = 0; i < 3; ++i) {
    const float r = 52.0f + 44.0f * static_cast<float>(i);
    // The triangle opens 45 degrees to either side of straight up and cuts the rings, of radius
    // 52, 96 and 140, down to arcs.
    const Sdf wedge = Polygon({c, c + Vec2{-200, -200}, c + Vec2{200, -200}});
    img.Fill(Intersect(Ring(Circle(c, r), 11), wedge), Solid(Hex(0x8A7F74)));
  }
  img.Fill(Circle(c + Vec2{0, -12}, 16), Solid(Hex(0x8A7F74)));
  img.Fill(Capsule({48, 30}, {192, 174}, 12), Solid(Hex(0xE23A36)));
  return img;
}

Image LoadingTitle() {
  // A red packet with its gold clasp, tilted a little, coins around it.
  Image img(560, 560);
  const Vec2 c{280, 290};
  const Sdf packet = Place(RoundRect({0, 0}, {150, 200}, 34), c, 1, -0.12f);
  img.Shadow(packet, Black(0.3f), 14, {0, 10});
  img.Fill(Offset(packet, 5), Solid(kInk));
  img.Fill(packet,
           Linear({0, 90}, {0, 490}, {{0, Hex(0xFF5A4A)}, {0.6f, Hex(0xE2302E)}, {1, Hex(0xB81E22)}}));
  // The flap is the part of a large circle inside the packet. Both use the same tilt, and the
  // circle's lowest point lies 40 above the packet's centre, where the clasp covers it.
  const Sdf flap = Intersect(packet, Place(Circle({0, -300}, 260), c, 1, -0.12f));
  img.Fill(flap, Linear({0, 90}, {0, 260}, {{0, Hex(0xFF7A66)}, {1, Hex(0xE8443A)}}));
  // The clasp's offset is turned by the packet's own angle, so a new tilt has to be changed in all
  // three places.
  const Vec2 clasp = c + Rotate(Vec2{0, -48}, -0.12f);
  Inked(img, Circle(clasp, 54), Lit(Hex(0xFFC531), clasp + Vec2{-16, -18}, 70), 4);
  img.Fill(Circle(clasp, 30), Solid(Hex(0xE89A12)));
  for (const Vec2 coin : {Vec2{96, 130}, Vec2{470, 170}, Vec2{450, 450}}) {
    Inked(img, Circle(coin, 40), Lit(Hex(0xFFD54A), coin + Vec2{-12, -12}, 50), 4);
    img.Fill(Ring(Circle(coin, 24), 4), Solid(Hex(0xE89A12)));
  }
  return img;
}

}  // namespace candrel::artgen
