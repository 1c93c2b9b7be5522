#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

// The task row's button: green "go and do it", red "claim" with a small video mark at its left end,
// grey "claimed". The label is the row's text, so the picture leaves the middle plain.
Image TaskButton(TaskState state) {
  Image img(200, 86);
  const uint32_t colour = state == TaskState::kGo      ? 0x3DBB5C
                          : state == TaskState::kClaim ? 0xF0503C
                                                       : 0xB9B2A6;
  const Rgba base = Hex(colour);
  const Sdf body = RoundRect({100, 40}, {92, 34}, 34);
  img.Fill(RoundRect({100, 48}, {92, 34}, 34), Solid(Darker(base, 0.45f)));
  img.Shadow(body, Black(0.3f), 4, {0, 4});
  img.Fill(Offset(body, 3), Solid(kInk));
  img.Fill(body, Linear({0, 6}, {0, 74}, {{0, Lighter(base, 0.35f)}, {0.5f, base}, {1, Darker(base, 0.2f)}}));
  img.Fill(RoundRect({100, 18}, {72, 6}, 6), Solid(White(0.4f)));
  if (state == TaskState::kClaim) {
    // A play triangle in a white disc: the claim costs a video.
    const Vec2 c{26, 40};
    img.Fill(Circle(c, 15), Solid(Hex(0xFFFFFF)));
    img.Fill(Polygon({{c.x - 5, c.y - 8}, {c.x + 8, c.y}, {c.x - 5, c.y + 8}}), Solid(Hex(0xE23A36)));
  }
  return img;
}

}  // namespace candrel::artgen
