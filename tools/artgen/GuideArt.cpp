// The tutorial overlay's pieces: the pointing hand (a white glove with a blue cuff, its fingertip at
// (0.3, 0.04) of the picture, which the overlay uses as the hand's pivot) and the tip panel (a cream
// card with a gold rim, so that dark text reads on it over the dimmed screen).

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {
namespace {

constexpr int kHandSize = 192;
constexpr int kTipsWidth = 780, kTipsHeight = 190;

}  // namespace

Image GuideHand() {
  Image img(kHandSize, kHandSize);
  // Drawn on a 128 grid with the fingertip at (55, 5.5), then placed so that it lands at (58, 8).
  const auto at = [](Vec2 p) { return Vec2{p.x * 1.5f - 24.5f, p.y * 1.5f - 0.25f}; };
  const auto capsule = [&at](Vec2 a, Vec2 b, float r) { return Capsule(at(a), at(b), r * 1.5f); };
  const Sdf index = capsule({58, 66}, {55, 16}, 10.5f);
  const Sdf palm = Place(RoundRect({0, 0}, {25, 23}, 13), at({70, 82}), 1.5f, 0.12f);
  const Sdf f1 = capsule({70, 62}, {88, 63}, 9);
  const Sdf f2 = capsule({72, 77}, {92, 79}, 9);
  const Sdf f3 = capsule({72, 92}, {89, 95}, 8);
  const Sdf thumb = capsule({52, 92}, {40, 74}, 8.5f);
  const Sdf hand = SmoothUnion(Union({index, f1, f2, f3, thumb}), palm, 6);
  const Sdf cuff = Place(RoundRect({0, 0}, {24, 10}, 5), at({76, 112}), 1.5f, 0.12f);
  const Sdf all = Union(hand, cuff);
  img.Shadow(all, Black(0.4f), 7, {4, 6});
  img.Fill(Offset(all, 4), Solid(kInk));
  img.Fill(cuff, Linear(at({0, 100}), at({0, 124}), {{0, Hex(0xFF8A3D)}, {1, Hex(0xD9502A)}}));
  img.Fill(hand, Linear(at({40, 10}), at({96, 110}),
                        {{0, Hex(0xFFFFFF)}, {0.6f, Hex(0xF4F1F7)}, {1, Hex(0xD2CDDE)}}));
  const Rgba crease = Hex(0x9A90A8);
  img.Fill(capsule({76, 70}, {88, 71}, 1.0f), Solid(crease));
  img.Fill(capsule({77, 85}, {89, 87}, 1.0f), Solid(crease));
  img.Fill(capsule({51, 22}, {50, 46}, 2.2f), Solid(White(0.85f)));
  return img;
}

Image GuideTipsPanel() {
  Image img(kTipsWidth, kTipsHeight);
  const Vec2 c{kTipsWidth / 2.0f, kTipsHeight / 2.0f};
  const Sdf card = RoundRect(c, {kTipsWidth / 2.0f - 14, kTipsHeight / 2.0f - 14}, 36);
  img.Shadow(card, Black(0.4f), 10, {0, 6});
  img.Fill(Offset(card, 5),
           Linear({0, 0}, {0, static_cast<float>(kTipsHeight)}, {{0, Hex(0xFFD867)}, {1, Hex(0xE89A2C)}}));
  img.Fill(card, Linear({0, 14}, {0, kTipsHeight - 14.0f}, {{0, Hex(0xFFFDF4)}, {1, Hex(0xFFEFCB)}}));
  img.Fill(Ring(Offset(card, -10), 1.5f), Solid(Hex(0xF2B544, 0.55f)));
  img.Fill(Place(Polygon(StarPoints(4, 1, 0.35f, 0)), {40, 36}, 14), Solid(Hex(0xFFC531)));
  img.Fill(Place(Polygon(StarPoints(4, 1, 0.35f, 0)), {kTipsWidth - 42.0f, kTipsHeight - 36.0f}, 10),
           Solid(Hex(0xFFC531)));
  return img;
}

}  // namespace candrel::artgen
