// The main screen's pieces: the round side-game buttons (one icon each on a gold-rimmed disc), the
// red count badge, the balance frame with its coin, the tier bar, the withdraw entry and the level
// plate. They share the battle figures' ink outline and the dialogs' gold, so the top bar and the
// side buttons read as part of the same game.

#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {
namespace {

// Draws the main screen's pieces, each on a canvas of its own. HomeButton creates the canvas, lets
// Disc paint the common base and then calls one icon helper, which paints over it in place. Disc
// and the icons share the button size and the centre point below, so moving that centre moves the
// whole button, apart from a few gradients given in canvas coordinates. The remaining functions
// use fixed pixel layouts and do not depend on each other.
constexpr float kButton = 128;
// The centre is (64, 62), two pixels above the middle of the canvas, which leaves more room for
// the shadow that falls downward. The ink rim of radius 60 then spans y 2 to 122.
const Vec2 kMid{kButton / 2, kButton / 2 - 2};

/// The disc every side button sits on: a drop shadow, the ink rim, a gold ring and the coloured face.
void Disc(Image& img, uint32_t face) {
  img.Shadow(Circle(kMid, 56), Black(0.35f), 6, {0, 5});
  // Each smaller circle covers the middle of the one before, so the radii 60, 57 and 49 leave 3
  // pixels of ink and 8 of gold around the face.
  img.Fill(Circle(kMid, 60), Solid(kInk));
  img.Fill(Circle(kMid, 57), Linear({0, 6}, {0, 120}, {{0, Hex(0xFFE28A)}, {1, Hex(0xD9822B)}}));
  img.Fill(Circle(kMid, 49), Lit(Hex(face), kMid + Vec2{-14, -16}, 60));
  // This gloss belongs to the face, and the icon drawn afterwards may cover it.
  img.Fill(Ellipse(kMid + Vec2{-12, -28}, {24, 9}), Solid(White(0.35f)));
}

void EggIcon(Image& img) {
  const Sdf egg = Ellipse(kMid + Vec2{0, 4}, {26, 33});
  Inked(img, egg, Lit(Hex(0xFFC531), kMid + Vec2{-8, -14}, 40));
  // The zigzag is not clipped to the egg. Its ends lie 24 pixels from the middle, just short of
  // the egg's half width of 26, so widening it would paint over the outline.
  img.Fill(Stroke({kMid + Vec2{-24, 2}, kMid + Vec2{-10, 12}, kMid + Vec2{2, 0}, kMid + Vec2{14, 12},
                   kMid + Vec2{24, 2}},
                  3),
           Solid(Hex(0xB86A12)));
}

void WheelIcon(Image& img) {
  const Vec2 c = kMid;
  img.Fill(Circle(c, 36), Solid(kInk));
  for (int i = 0; i < 8; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / 8, a1 = 2 * kPi * static_cast<float>(i + 1) / 8;
    // The extra point halfway rounds the rim: a straight edge between two points at radius 33
    // would dip to about 30.5 in the middle. The ink disc of radius 36 still shows around the
    // wedges.
    const Sdf wedge = Polygon({c, c + Vec2{std::cos(a0), std::sin(a0)} * 33.0f,
                               c + Vec2{std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)} * 34.0f,
                               c + Vec2{std::cos(a1), std::sin(a1)} * 33.0f});
    // Two colours can alternate without equal neighbours only because the number of wedges is
    // even.
    img.Fill(wedge, Solid(Hex(i % 2 == 0 ? 0xF0503C : 0xFFF1C4)));
  }
  img.Fill(Circle(c, 8), Solid(Hex(0xFFC531)));
  // The pointer is drawn last, since it overlaps the wheel: it starts 44 above the centre, outside
  // the rim, and its tip ends at 28, inside it.
  img.Fill(Polygon({c + Vec2{-7, -44}, c + Vec2{7, -44}, c + Vec2{0, -28}}), Solid(Hex(0xFFFFFF)));
}

void StarIcon(Image& img) {
  // A start angle of -pi/2 points the first tip up, as y grows downward. The shift of 3 balances
  // the star, whose lower tips reach less far than the top one: it spans about 33 above the centre
  // and 32 below.
  Inked(img, Place(Polygon(StarPoints(5, 1, 0.45f, -kPi / 2)), kMid + Vec2{0, 3}, 36),
        Lit(Hex(0xFFD33D), kMid + Vec2{-10, -12}, 40));
}

void TaskIcon(Image& img) {
  const Sdf board = RoundRect(kMid + Vec2{0, 4}, {24, 30}, 6);
  Inked(img, board, Solid(Hex(0xFFF8E8)));
  img.Fill(RoundRect(kMid + Vec2{0, -26}, {12, 6}, 3), Solid(Hex(0x8A5A2B)));
  for (int i = 0; i < 3; ++i) {
    // The rows fall at y 56, 69 and 82, inside the board's 36 to 96. The tick and the line both
    // use this y, so they stay level with each other.
    const float y = kMid.y - 6 + 13.0f * static_cast<float>(i);
    img.Fill(Stroke({{kMid.x - 16, y}, {kMid.x - 11, y + 5}, {kMid.x - 4, y - 4}}, 2.5f),
             Solid(Hex(0x2E9E4F)));
    img.Fill(Capsule({kMid.x + 2, y}, {kMid.x + 16, y}, 2.5f), Solid(Hex(0x8A7F74)));
  }
}

void PigIcon(Image& img) {
  const Vec2 c = kMid + Vec2{0, 4};
  const Sdf ears = Union(Polygon({c + Vec2{-26, -16}, c + Vec2{-12, -30}, c + Vec2{-8, -14}}),
                         Polygon({c + Vec2{26, -16}, c + Vec2{12, -30}, c + Vec2{8, -14}}));
  // Head and ears are joined before inking, so the outline follows the whole silhouette and no
  // line crosses where an ear meets the head.
  Inked(img, Union(Ellipse(c, {32, 27}), ears), Lit(Hex(0xFF9EB5), c + Vec2{-10, -12}, 40));
  Inked(img, Ellipse(c + Vec2{0, 6}, {12, 8}), Solid(Hex(0xF57A98)), 2.5f);
  img.Fill(Circle(c + Vec2{-4, 6}, 2.5f), Solid(kInk));
  img.Fill(Circle(c + Vec2{4, 6}, 2.5f), Solid(kInk));
  img.Fill(Circle(c + Vec2{-13, -6}, 3.5f), Solid(kInk));
  img.Fill(Circle(c + Vec2{13, -6}, 3.5f), Solid(kInk));
  img.Fill(RoundRect(c + Vec2{0, -24}, {9, 2.5f}, 2), Solid(kInk));  // the coin slot
}

void PacketIcon(Image& img) {
  const Sdf body = RoundRect(kMid + Vec2{0, 3}, {25, 32}, 6);
  Inked(img, body, Linear({0, 30}, {0, 100}, {{0, Hex(0xF24A50)}, {1, Hex(0xB3131F)}}));
  // The flap is cut by the body so that its wider ellipse cannot spill over the sides. Its lower
  // edge is at y 58, and the clasp centred at y 56 covers the middle of it.
  img.Fill(Intersect(body, Ellipse(kMid + Vec2{0, -22}, {34, 18})), Solid(Hex(0xC91D29)));
  Inked(img, Circle(kMid + Vec2{0, -6}, 9), Solid(Hex(0xFFD33D)), 2.5f);
}

void GearIcon(Image& img) {
  std::vector<Sdf> teeth;
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Each tooth starts at 20, inside the hub of radius 25, so the union has no gap, and its
    // rounded end reaches 38 from the centre.
    teeth.push_back(Capsule(kMid + d * 20.0f, kMid + d * 31.0f, 7));
  }
  teeth.push_back(Circle(kMid, 25));
  // The hole is cut after the union; otherwise the teeth or the hub could fill it again. The
  // disc's face shows through it.
  Inked(img, Subtract(Union(teeth), Circle(kMid, 10)), Lit(Hex(0xF4F1EA), kMid + Vec2{-8, -10}, 40));
}

}  // namespace

// Disc has to run before the icon, because it paints the whole middle of the canvas. There is no
// default case, so a new HomeIcon needs its own case here or it comes back as an unpainted canvas.
Image HomeButton(HomeIcon icon) {
  Image img(static_cast<int>(kButton), static_cast<int>(kButton));
  switch (icon) {
    case HomeIcon::kEgg:
      Disc(img, 0xE8483F);
      EggIcon(img);
      break;
    case HomeIcon::kWheel:
      Disc(img, 0x8E5BD8);
      WheelIcon(img);
      break;
    case HomeIcon::kLottery:
      Disc(img, 0x3C8CE8);
      StarIcon(img);
      break;
    case HomeIcon::kTask:
      Disc(img, 0x3FB86A);
      TaskIcon(img);
      break;
    case HomeIcon::kPig:
      Disc(img, 0xFFB13B);
      PigIcon(img);
      break;
    case HomeIcon::kPassRed:
      Disc(img, 0xFFC531);
      PacketIcon(img);
      break;
    case HomeIcon::kSetting:
      Disc(img, 0x5B7FA8);
      GearIcon(img);
      break;
  }
  return img;
}

Image HomeBadge() {
  Image img(56, 56);
  const Vec2 c{28, 28};
  img.Fill(Circle(c, 26), Solid(Hex(0xFFFFFF)));
  // The red circle is 4 pixels smaller than the white one below it, which leaves a white ring.
  img.Fill(Circle(c, 22), Lit(Hex(0xF0302C), c + Vec2{-6, -8}, 26));
  return img;
}

Image BalanceFrame() {
  Image img(520, 104);
  // The corner radius equals the half height, so the ends are full half circles.
  const Sdf pill = RoundRect({260, 50}, {250, 42}, 42);
  img.Shadow(pill, Black(0.35f), 6, {0, 5});
  img.Fill(Offset(pill, 4), Solid(kInk));
  img.Fill(pill, Linear({0, 8}, {0, 92}, {{0, Hex(0xFFE28A)}, {1, Hex(0xD9822B)}}));
  // Shrinking the pill by 6 leaves a gold rim of that width. The gradient runs from y 14 to 86,
  // which is the pill's 8 to 92 less the same 6 at each end.
  img.Fill(Offset(pill, -6), Linear({0, 14}, {0, 86}, {{0, Hex(0x8A3B1C)}, {1, Hex(0x5E2412)}}));
  return img;
}

// The rim ring and the sign share one brown. The sign's strokes are joined into one shape and
// filled once, so their crossings do not build up at the edges.
Image Coin() {
  Image img(88, 88);
  const Vec2 c{44, 44};
  Inked(img, Circle(c, 36), Lit(Hex(0xFFC531), c + Vec2{-10, -12}, 46));
  img.Fill(Ring(Circle(c, 25), 2.5f), Solid(Hex(0xB86A12)));
  // The yuan sign.
  img.Fill(
      Union({Stroke({c + Vec2{-11, -15}, c + Vec2{0, -2}, c + Vec2{11, -15}}, 3.5f),
             Capsule(c + Vec2{0, -2}, c + Vec2{0, 16}, 3.5f), Capsule(c + Vec2{-10, 2}, c + Vec2{10, 2}, 3),
             Capsule(c + Vec2{-10, 9}, c + Vec2{10, 9}, 3)}),
      Solid(Hex(0xB86A12)));
  return img;
}

// Track and fill use the same canvas and the same bar shape, so the fill lies exactly over the
// track when both are placed alike. Only the track has the ink outline.
Image TierBar(bool fill) {
  Image img(320, 36);
  const Sdf bar = RoundRect({160, 18}, {156, 14}, 14);
  if (fill) {
    img.Fill(bar, Linear({0, 4}, {0, 32}, {{0, Hex(0xFFF08A)}, {0.5f, Hex(0xFFC531)}, {1, Hex(0xF08A1E)}}));
    img.Fill(RoundRect({160, 11}, {148, 3}, 3), Solid(White(0.5f)));
  } else {
    img.Fill(Offset(bar, 2), Solid(kInk));
    img.Fill(bar, Solid(Hex(0x3A1A0E)));
  }
  return img;
}

Image WithdrawButton(bool pressed) {
  Image img(200, 96);
  // Pressing moves the body from y 10..78 to 15..83, and the gradient below shifts with it.
  const float sink = pressed ? 5 : 0;
  const Sdf body = RoundRect({100, 44 + sink}, {88, 34}, 34);
  const Rgba base = pressed ? Darker(Hex(0x3FB86A), 0.18f) : Hex(0x3FB86A);
  // The lip is 8 pixels lower than the raised body, and 4 of them show below the ink outline. It
  // is left out when pressed, as the body has then sunk towards it.
  if (!pressed) img.Fill(RoundRect({100, 52}, {88, 34}, 34), Solid(Darker(Hex(0x3FB86A), 0.45f)));
  img.Shadow(body, Black(0.3f), 5, {0, pressed ? 2.0f : 5.0f});
  img.Fill(Offset(body, 4), Solid(kInk));
  img.Fill(body,
           Linear({0, 10 + sink}, {0, 78 + sink}, {{0, Lighter(base, 0.35f)}, {1, Darker(base, 0.2f)}}));
  // The gloss has a fixed position that fits only the raised body, so the pressed look goes
  // without it.
  if (!pressed) img.Fill(RoundRect({100, 24}, {68, 6}, 6), Solid(White(0.45f)));
  return img;
}

Image LevelPlate() {
  Image img(260, 76);
  const Sdf plate = RoundRect({130, 36}, {118, 28}, 28);
  img.Shadow(plate, Black(0.3f), 5, {0, 4});
  img.Fill(Offset(plate, 4), Solid(kInk));
  // The gradient's ends match the plate's top and bottom, y 8 and 64, so the full colour range
  // shows; a taller plate needs new ends too.
  img.Fill(plate, Linear({0, 8}, {0, 64}, {{0, Hex(0xFF6B5E)}, {1, Hex(0xB82228)}}));
  img.Fill(RoundRect({130, 20}, {96, 5}, 5), Solid(White(0.35f)));
  return img;
}

}  // namespace candrel::artgen
