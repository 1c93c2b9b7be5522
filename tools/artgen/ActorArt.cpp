// The battle figures: the hero, the sheep judge, the six enemies and the hero's dog. Each figure is
// one picture that the skeleton stand-in bobs, leans and tips as a whole, so every figure stands
// on a ground shadow at the bottom centre and keeps its limbs inside the picture. Parts are drawn
// back to front, each with its own dark outline, so overlapping parts still read apart when the
// figure is shown small. Light comes from the upper left as on the board.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"

namespace candrel::artgen {

namespace {

// Paints nine cartoon characters from distance shapes: each public function makes its own image,
// lays the ground shadow first, then fills shapes from the farthest to the nearest and returns the
// picture. Within a function the order of the calls is the depth order, so moving a fill changes
// what hides what. Coordinates are pixels with y growing downward, so negative angles turn upward
// and "lower" means a larger y. The helpers return shapes or paints, or draw a small detail into
// the image passed to them; they share no changing state, so the figures can be painted in any
// order. Five of the enemies pass through Reframed at the end, which shifts the finished drawing
// without scaling it.
const Rgba kBlush = Hex(0xFF7A8A, 0.45f);

/// Top-to-bottom shading for cloth, blades and limbs.
Paint Shade(Rgba base, float y0, float y1) {
  // The gradient lies in the coordinates of the caller, from y0 to y1, so a part that is turned
  // needs this paint turned with it, as Sword does with PlacePaint. The plain base colour sits
  // exactly halfway: a leg shaded from 222 to 262 has it at 242.
  return Linear({0, y0}, {0, y1}, {{0, Lighter(base, 0.3f)}, {0.5f, base}, {1, Darker(base, 0.3f)}});
}

/// A soft glossy spot clipped to the part it shines on.
void Gloss(Image& img, const Sdf& part, Vec2 at, Vec2 radii, float turn, float alpha) {
  // The intersection keeps the shine from spilling over the outline when the spot lies near an
  // edge. Only the ellipse is turned; the fade stays vertical and drops to a tenth of the
  // strength, for example from 0.7 at the top to 0.07 at the bottom.
  img.Fill(
      Intersect(part, Place(Ellipse({0, 0}, radii), at, 1, turn)),
      Linear(at - Vec2{0, radii.y}, at + Vec2{0, radii.y}, {{0, White(alpha)}, {1, White(alpha * 0.1f)}}));
}

void GroundShadow(Image& img, Vec2 at, Vec2 radii, float alpha = 0.32f) {
  // The last argument follows the flat radius, so a shadow 10 high gets 9 and one 7 high gets 6.3.
  // Call this before the figure's parts, or the shadow darkens the feet.
  img.Shadow(Ellipse(at, radii), Black(alpha), radii.y * 0.9f);
}

/// A cartoon eye looking sideways by `look` (-1 left .. 1 right); a narrow pupil for beasts.
void Eye(Image& img, Vec2 at, Vec2 radii, float look, Rgba iris, bool slit = false) {
  // The ball is the mask for the iris and the pupil. Filling a copy grown by 2.5 in ink first and
  // the ball over it leaves a rim 2.5 pixels wide.
  const Sdf ball = Ellipse(at, radii);
  img.Fill(Offset(ball, 2.5f), Solid(kInk));
  img.Fill(ball,
           Linear(at - Vec2{0, radii.y}, at + Vec2{0, radii.y}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDCE0EE)}}));
  // A full sideways look moves the iris by 0.32 of the radius, and its own half width is 0.66, so
  // it ends at 0.98, just short of the rim. A `look` beyond -1 or 1 would push it into the clip.
  // The small drop of 0.08 is the same for every look.
  const Vec2 centre = at + Vec2{look * radii.x * 0.32f, radii.y * 0.08f};
  const Sdf irisShape = Intersect(Ellipse(centre, {radii.x * 0.66f, radii.y * 0.72f}), ball);
  img.Fill(irisShape,
           Radial(centre + Vec2{0, radii.y * 0.4f}, radii.y, {{0, Lighter(iris, 0.35f)}, {1, iris}}));
  // Both pupils are cut to the ball. The slit is narrower but taller than the round one: for radii
  // of 12 by 14 it is about 1.9 by 8.4, against 4.6 by 5.9.
  const Vec2 pupil = slit ? Vec2{radii.x * 0.16f, radii.y * 0.6f} : Vec2{radii.x * 0.38f, radii.y * 0.42f};
  img.Fill(Intersect(Ellipse(centre, pupil), ball), Solid(Hex(0x140C18)));
  // The two highlights go on last and keep their sides whichever way the eye looks, so the light
  // stays at the upper left. They are sized by the smaller radius to stay round in a narrow eye.
  // They are not clipped, but with `look` between -1 and 1 they fall inside the ball.
  img.Fill(Circle(centre + Vec2{-radii.x * 0.22f, -radii.y * 0.3f}, std::min(radii.x, radii.y) * 0.24f),
           Solid(White(0.95f)));
  img.Fill(Circle(centre + Vec2{radii.x * 0.2f, radii.y * 0.28f}, std::min(radii.x, radii.y) * 0.1f),
           Solid(White(0.8f)));
}

/// A thick eyebrow from a to b.
void Brow(Image& img, Vec2 a, Vec2 b, float width, Rgba colour = kInk) {
  img.Fill(Capsule(a, b, width), Solid(colour));
}

// Gives steps + 1 points with both ends included; `steps` must be at least 1, since it is a
// divisor. As y grows downward, angles from 0 to pi run through the lower half, which makes a
// smile. The hero's mouth, centred at y 138 with a vertical radius of 6, dips to 144 in the
// middle.
std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radii, float from, float to, int steps) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    pts.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
  return pts;
}

/// A small fang or claw: a triangle pointing from its base centre along `dir`.
Sdf Fang(Vec2 base, Vec2 dir, float halfWidth) {
  // The length of `dir` is the length of the fang, so it must not be normalised. `side` is as long
  // as `dir`, and dividing by that length leaves a half base of `halfWidth`: for {0, 12} and 5, n
  // becomes {-5, 0}. The floor of 1e-3 prevents a division by zero. The final offset rounds the
  // corners and adds 0.8 all round.
  const Vec2 side{-dir.y, dir.x};
  const float len = Length(dir);
  const Vec2 n = side * (halfWidth / std::max(len, 1e-3f));
  return Offset(Polygon({base - n, base + dir, base + n}), 0.8f);
}

/// A bat-like wing: a polygon from the shoulder with the membrane scooped out between the finger
/// tips. `tips` run from the leading tip back to the body along the trailing edge.
Sdf Wing(const std::vector<Vec2>& outline, const std::vector<Vec2>& tips) {
  // `outline` must not be empty and should contain the tips in the same order, because the scoops
  // are cut along the straight edges between neighbouring tips. With fewer than two tips the
  // polygon is returned uncut.
  Sdf wing = Polygon(outline);
  Vec2 centre{0, 0};
  for (Vec2 p : outline) centre = centre + p;
  // The mean of the outline's corners serves as a point inside the wing, from which the loop tells
  // outward from inward.
  centre = centre * (1.0f / static_cast<float>(outline.size()));
  for (size_t i = 1; i < tips.size(); ++i) {
    const Vec2 a = tips[i - 1];
    const Vec2 b = tips[i];
    const Vec2 mid = (a + b) * 0.5f;
    Vec2 n{-(b - a).y, (b - a).x};
    n = n * (1.0f / std::max(Length(n), 1e-3f));
    // The normal is flipped when it points at the middle of the wing. That makes the result
    // independent of the direction in which the outline runs, so the bat can mirror its points and
    // still get scoops on the trailing edge.
    if (Dot(n, mid - centre) < 0) n = n * -1.0f;
    // The two factors go together. For tips 50 apart the radius is 31 and the circle's centre lies
    // 24.2 outside the edge, so the scoop is 6.8 deep. The tips are then about 34.8 from that
    // centre, beyond the radius, and stay pointed. A larger radius or a smaller shift could cut
    // them off.
    const float r = Length(b - a) * 0.62f;
    wing = Subtract(wing, Circle(mid + n * (r * 0.78f), r));
  }
  return wing;
}

/// The picture moved by (dx, dy) onto a canvas of another size. The battle's figure rects have
/// their own proportions; framing the drawing to them keeps it from being stretched.
Image Reframed(const Image& src, int width, int height, int dx, int dy) {
  // A positive dx or dy adds empty space at the left or top, a negative one crops there; the right
  // and bottom follow from the new size. Nothing is resampled, so the figure keeps its scale and
  // sharpness.
  Image out(width, height);
  out.Wash([&src, dx, dy](Vec2 p) {
    // The cast comes before the subtraction on purpose. Truncation goes toward zero, so casting a
    // difference of -0.5 would give 0 and repeat the first source column in the margin instead of
    // leaving it empty.
    const int x = static_cast<int>(p.x) - dx;
    const int y = static_cast<int>(p.y) - dy;
    if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height()) return Rgba{0, 0, 0, 0};
    const Rgba c = src.At(x, y);
    // Empty pixels must leave here, as the next step divides by alpha. That division turns colour
    // stored multiplied by alpha back into plain colour; without it, soft edges would come out too
    // dark.
    if (c.a <= 0) return Rgba{0, 0, 0, 0};
    return Rgba{c.r / c.a, c.g / c.a, c.b / c.a, c.a};
  });
  return out;
}

// --- The hero ---------------------------------------------------------------------------------

/// A sword along +x from the grip at the origin: pommel, grip, guard and blade.
void Sword(Image& img, Vec2 hand, float turn, float length) {
  // The sword is described lying along +x with the hand at the origin. Shapes and paints go
  // through the same move and turn, so the shading runs across the blade at any angle.
  auto at = [&](Sdf s) { return Place(std::move(s), hand, 1, turn); };
  auto paint = [&](Paint p) { return PlacePaint(std::move(p), hand, 1, turn); };
  // The last 16 units taper to the point, and the shine further down ends 22 short of it. `length`
  // should therefore stay above 42, or the ends of the shine swap over.
  const Sdf blade = at(Polygon({{14, -8}, {length - 16, -8}, {length, 0}, {length - 16, 8}, {14, 8}}));
  img.Fill(Offset(blade, 3), Solid(kInk));
  // The two middle stops lie close together, at 0.45 and 0.55, which gives a quick change from
  // light to dark along the middle and reads as a ridge.
  img.Fill(blade,
           paint(Linear(
               {0, -8}, {0, 8},
               {{0, Hex(0xFFFFFF)}, {0.45f, Hex(0xDCE6F4)}, {0.55f, Hex(0xA7B6CE)}, {1, Hex(0x7D8CA8)}})));
  img.Fill(at(Capsule({20, -3}, {length - 22, -3}, 1.4f)), Solid(White(0.85f)));
  Inked(img, at(Capsule({-22, 0}, {8, 0}, 5.5f)), paint(Shade(Hex(0x7A4A26), -5, 5)), 3);
  Inked(img, at(RoundRect({10, 0}, {5, 20}, 4)), paint(Shade(Hex(0xFFC83A), -20, 20)), 3);
  // This paint is not passed through `paint`, so its centre has to be worked out in picture
  // coordinates by turning the pommel's offset and adding the hand.
  Inked(img, at(Circle({-26, 0}, 7)), Lit(Hex(0xFFC83A), hand + Rotate({-26, 0}, turn), 7), 3);
  img.Fill(at(Circle({10, 0}, 3.2f)), Solid(Hex(0xE8394A)));
}

}  // namespace

// Faces right, so parts on the left are the far ones. The picture is returned at its drawn size of
// 250 by 300, without reframing.
Image Hero() {
  Image img(250, 300);
  GroundShadow(img, {124, 284}, {72, 10});

  // The cape trails behind, to the left of a figure facing right.
  std::vector<Vec2> cape{{104, 150}, {150, 152}, {150, 205}, {142, 258}};
  // Draws the wavy hem from right to left, continuing the way round the outline. It runs from
  // {142, 258} through one and a quarter waves to {46, 260}, after which two points lead back up
  // to the shoulder. Adding them in another order would make the polygon cross itself.
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8;
    cape.push_back({142 - 96 * t, 258 + 8 * std::sin(t * kPi * 2.5f) - 6 * t});
  }
  cape.push_back({62, 212});
  cape.push_back({84, 172});
  const Sdf capeShape = Offset(Polygon(cape), 2);
  Inked(img, capeShape, Shade(Hex(0xE23A48), 150, 262));
  for (float x : {78.0f, 104.0f}) {
    // The folds are cut to the cape, so their ends cannot stick out past its edge.
    img.Fill(Intersect(capeShape, Capsule({x + 24, 172}, {x - 4, 252}, 2.2f)), Solid(Hex(0x9E1B2E, 0.6f)));
  }

  // Legs and boots.
  const Rgba trousers = Hex(0x33457A);
  const Rgba boot = Hex(0x6A3A1E);
  // The far leg and boot come first and are 0.15 darker, which sets them behind the near pair.
  Inked(img, Capsule({112, 222}, {108, 262}, 12), Shade(Darker(trousers, 0.15f), 222, 262));
  Inked(img, RoundRect({106, 268}, {20, 11}, 9), Shade(Darker(boot, 0.15f), 257, 279));
  Inked(img, Capsule({142, 222}, {146, 262}, 12), Shade(trousers, 222, 262));
  Inked(img, RoundRect({154, 268}, {21, 11}, 9), Shade(boot, 257, 279));

  // The back arm, then the armoured body.
  const Rgba steel = Hex(0xB9C6DA);
  // Drawn before the torso so that the body covers the shoulder end.
  Inked(img, Capsule({108, 176}, {96, 214}, 10), Shade(Darker(steel, 0.2f), 176, 214));
  Inked(img, Circle({95, 219}, 10), Lit(Hex(0x8A5430), {95, 219}, 10));
  const Sdf torso = RoundRect({128, 198}, {36, 38}, 18);
  Inked(img, torso, Lit(steel, {128, 198}, 40));
  // The belt is 40 wide to each side while the torso is 36, so the clip, not the belt's own ends,
  // shapes it to the body.
  img.Fill(Intersect(torso, RoundRect({128, 226}, {40, 6}, 2)), Solid(Hex(0x6A3A1E)));
  Inked(img, RoundRect({134, 226}, {8, 7}, 2), Solid(Hex(0xFFC83A)), 2);
  // The star is built at unit size and then enlarged 11 times, so its rounding of 0.05 becomes
  // about half a pixel.
  img.Fill(Place(Offset(Polygon(StarPoints(4, 1.0f, 0.45f, -kPi / 2)), 0.05f), {130, 195}, 11),
           Solid(Hex(0x3A6ED8)));
  Gloss(img, torso, {112, 176}, {16, 9}, -0.5f, 0.7f);

  // Head: face, a tuft of hair, and the helmet with its plume.
  const Vec2 head{130, 108};
  const Sdf face = Circle(head, 50);
  Inked(img, face, Lit(Hex(0xFFD7B5), head, 50));
  Inked(img, Union(Circle({86, 118}, 13), Circle({94, 132}, 11)), Lit(Hex(0x8A4B22), {90, 124}, 14), 3);
  // The cut at y 96 leaves a flat lower edge, which the gold brim, covering 91 to 105, later
  // hides. Move the two together.
  const Sdf dome = Intersect(Circle({128, 104}, 56), Above(96));
  const Sdf guard = RoundRect({84, 104}, {12, 26}, 10);
  const Sdf helmet = Union(dome, guard);
  const Sdf plume =
      Union({Circle({120, 40}, 15), Circle({100, 38}, 13), Circle({82, 46}, 11), Circle({68, 58}, 9)});
  // The plume goes before the helmet, which hides where its lower puffs end.
  Inked(img, plume, Lit(Hex(0x3A8EF0), {100, 40}, 32));
  Inked(img, helmet, Lit(steel, {128, 70}, 56));
  img.Fill(Intersect(dome, RoundRect({128, 70}, {6, 40}, 6)), Solid(Hex(0xFFC83A)));
  Inked(img, RoundRect({130, 98}, {60, 7}, 7), Shade(Hex(0xFFC83A), 91, 105), 3);
  Gloss(img, dome, {106, 64}, {22, 10}, -0.5f, 0.75f);

  // A determined, friendly face looking right.
  Eye(img, {142, 122}, {9, 12}, 0.8f, Hex(0x3A6ED8));
  Eye(img, {168, 120}, {8, 11.5f}, 0.8f, Hex(0x3A6ED8));
  Brow(img, {134, 106}, {148, 104}, 2.6f, Hex(0x6A3A1E));
  Brow(img, {161, 104}, {174, 105}, 2.6f, Hex(0x6A3A1E));
  img.Fill(Ellipse({124, 140}, {10, 6}), Solid(kBlush));
  img.Fill(Ellipse({174, 139}, {7, 5}), Solid(kBlush));
  img.Fill(Stroke(ArcPoints({160, 138}, {9, 6}, 0.3f, kPi - 0.3f, 10), 2.2f), Solid(Hex(0x8A2A2A)));

  // The sword rises forward from the front hand.
  const Vec2 hand{180, 204};
  // A turn of -1.12 points the blade up and to the right. With a length of 118 the tip lands near
  // {231, 98}, inside the 250 wide picture; a longer blade or a flatter angle may run out of it.
  // The arm and the fist follow so that the fingers close over the grip.
  Sword(img, hand, -1.12f, 118);
  Inked(img, Circle({151, 170}, 16), Lit(steel, {151, 170}, 16));
  Inked(img, Capsule({152, 174}, {176, 202}, 10), Shade(steel, 174, 212));
  Inked(img, Circle(hand, 11), Lit(Hex(0x8A5430), hand, 11));
  return img;
}

Image Sheep() {
  Image img(300, 260);
  GroundShadow(img, {150, 246}, {108, 11});
  const Rgba leg = Hex(0x4A4252);
  // The far legs come before the wool, which hides their tops; the near pair is drawn after it.
  for (float x : {88.0f, 178.0f}) {
    Inked(img, Capsule({x, 188}, {x + 2, 232}, 10), Shade(Darker(leg, 0.25f), 188, 240));
  }

  // Wool: puffs round an oval, a little tail at the back.
  std::vector<Sdf> puffs{Ellipse({138, 140}, {86, 52}), Circle({46, 118}, 17)};
  // The seed comes from a fixed name, so the fleece does not vary from run to run. The puffs and
  // the curls below draw from the same generator, so changing the number of puffs also moves the
  // curls.
  Prng rng(SeedOf("sheep_wool"));
  for (int i = 0; i < 14; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 14;
    // The puffs sit on an oval 84 by 50, just inside the base oval, and stand out by roughly their
    // radius. They are joined before inking, so one outline runs round the whole fleece instead of
    // round each puff.
    puffs.push_back(Circle({138 + std::cos(a) * 84, 140 + std::sin(a) * 50}, rng.Range(22, 28)));
  }
  const Sdf wool = Union(puffs);
  const Paint fleece =
      Radial({100, 92}, 170, {{0, Hex(0xFFFFFF)}, {0.55f, Hex(0xF3F0F6)}, {1, Hex(0xC9C3D6)}});
  Inked(img, wool, fleece);
  for (int i = 0; i < 9; ++i) {
    // Braces evaluate from left to right, so x is drawn before y. Passing the two calls as
    // ordinary function arguments would leave that order to the compiler.
    const Vec2 at{rng.Range(70, 200), rng.Range(110, 180)};
    img.Fill(Intersect(wool, Stroke(ArcPoints(at, {9, 6}, 0.2f, kPi * 1.1f, 8), 1.6f)),
             Solid(Hex(0xBDB5CC, 0.8f)));
  }
  Gloss(img, wool, {96, 102}, {44, 18}, -0.3f, 0.8f);

  for (float x : {114.0f, 204.0f}) {
    Inked(img, Capsule({x, 196}, {x + 2, 234}, 10.5f), Shade(leg, 196, 240));
    img.Fill(RoundRect({x + 2, 236}, {11, 5}, 4), Solid(Hex(0x231C28)));
  }

  // The head faces right; the ears stick out sideways.
  const Vec2 head{232, 118};
  // `side` mirrors both the offset and the turn, so the two ears droop at their outer ends. Their
  // inner ends reach under the face, which is drawn next.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at = head + Vec2{side * 44, -12};
    const Sdf ear = Place(Ellipse({0, 0}, {22, 10}), at, 1, side * 0.45f);
    Inked(img, ear, Lit(leg, at, 22));
    img.Fill(Place(Ellipse({0, 0}, {14, 5}), at + Vec2{side * 2, 1}, 1, side * 0.45f), Solid(Hex(0xF5A0B4)));
  }
  const Sdf face = Ellipse(head, {38, 44});
  Inked(img, face, Lit(leg, head, 44));
  Gloss(img, face, head + Vec2{-14, -22}, {16, 9}, -0.4f, 0.35f);
  const Sdf tuft = Union({Circle({214, 80}, 15), Circle({232, 72}, 17), Circle({250, 80}, 15)});
  // Uses the same paint as the body's wool. Its gradient is fixed to the picture, so the tuft
  // takes the shade that the fleece would have at that place.
  Inked(img, tuft, fleece);
  Eye(img, {220, 116}, {10, 12}, 0.5f, Hex(0x6A4A2A));
  Eye(img, {247, 116}, {10, 12}, 0.5f, Hex(0x6A4A2A));
  img.Fill(Ellipse({214, 136}, {7, 4}), Solid(kBlush));
  img.Fill(Ellipse({256, 136}, {7, 4}), Solid(kBlush));
  img.Fill(Offset(Polygon({{228, 140}, {242, 140}, {235, 148}}), 1.5f), Solid(Hex(0xF58AA6)));
  img.Fill(Stroke({{225, 152}, {230, 156}, {235, 152}, {240, 156}, {245, 152}}, 1.6f), Solid(Hex(0x231C28)));

  // The referee's whistle on a red cord round the neck.
  img.Fill(Stroke(ArcPoints({232, 156}, {30, 22}, 0.15f, kPi - 0.15f, 16), 2.4f), Solid(Hex(0xD8303A)));
  const Vec2 w{236, 186};
  const Sdf whistle = Union(RoundRect(w, {15, 9}, 8), RoundRect(w + Vec2{16, -5}, {9, 4}, 2));
  Inked(img, whistle, Shade(Hex(0xFFC83A), 176, 196), 2.5f);
  img.Fill(Circle(w + Vec2{-2, -1}, 3.5f), Solid(Hex(0x7A4A08)));
  img.Fill(Ring(Circle(w + Vec2{-14, -8}, 4), 1.4f), Solid(Hex(0xA8B0C0)));
  Gloss(img, whistle, w + Vec2{-4, -5}, {10, 3}, 0, 0.8f);
  return img;
}

Image Slime() {
  Image img(280, 250);
  GroundShadow(img, {140, 234}, {112, 12});
  const Sdf blob = SmoothUnion(Ellipse({140, 172}, {118, 60}), Circle({136, 122}, 70), 34);
  const Sdf drop = Place(ColourSymbol(2), {132, 60}, 24);
  // The shape is shrunk by 8, cut flat at 218 and grown by 8 again. The base ends up at 226 with
  // rounded corners; a plain cut would leave sharp ones. The smooth union before it melts the drop
  // on top into the blob without a crease.
  const Sdf body = Offset(Intersect(Offset(SmoothUnion(blob, drop, 18), -8), Above(218)), 8);
  const Rgba green = Hex(0x5BD65A);
  Inked(img, body, Radial({100, 80}, 200, {{0, Hex(0xC4FA96)}, {0.45f, green}, {1, Hex(0x268A3A)}}), 4);
  img.Fill(Intersect(body, Ring(Offset(body, -7), 4)), Solid(Hex(0x2E9C3E, 0.35f)));
  // A fixed seed keeps the bubbles in place. Each takes its x, y and radius in turn from one
  // stream, so an extra draw in the loop shifts the later bubbles.
  Prng rng(SeedOf("slime"));
  for (int i = 0; i < 6; ++i) {
    const Vec2 at{rng.Range(70, 215), rng.Range(150, 205)};
    const float r = rng.Range(4, 9);
    img.Fill(Circle(at, r), Solid(Hex(0xD8FFC0, 0.45f)));
    img.Fill(Circle(at + Vec2{-r * 0.3f, -r * 0.3f}, r * 0.35f), Solid(White(0.7f)));
  }
  Gloss(img, body, {92, 88}, {30, 15}, -0.6f, 0.85f);
  img.Fill(Circle({136, 62}, 6), Solid(White(0.8f)));

  // Facing left: the eyes sit left of centre, with a cheeky grin.
  Eye(img, {100, 140}, {17, 21}, -0.8f, Hex(0x2A6A2A));
  Eye(img, {154, 138}, {16, 20}, -0.8f, Hex(0x2A6A2A));
  Brow(img, {84, 112}, {110, 120}, 3.2f, Hex(0x1E5A2A));
  Brow(img, {144, 118}, {168, 110}, 3.2f, Hex(0x1E5A2A));
  // The lambda is a half plane, negative inside: at y 190 it gives -12 and at 170 it gives 8. It
  // keeps the lower half of the ellipse, for a grin with a straight top edge from which the teeth
  // hang.
  const Sdf mouth = Intersect(Ellipse({124, 178}, {32, 18}), [](Vec2 p) { return 178 - p.y; });
  img.Fill(Offset(mouth, 2), Solid(kInk));
  img.Fill(mouth, Solid(Hex(0x5A1A2A)));
  img.Fill(Intersect(mouth, Ellipse({130, 198}, {16, 9})), Solid(Hex(0xF26A80)));
  img.Fill(Intersect(Fang({104, 178}, {2, 10}, 5), mouth), Solid(Hex(0xFFFFFF)));
  img.Fill(Intersect(Fang({144, 178}, {-1, 9}, 5), mouth), Solid(Hex(0xFFFFFF)));
  // The canvas grows by 14 in width and the drawing moves by 7, so the margins are equal.
  return Reframed(img, 294, 250, 7, 0);
}

Image Goblin() {
  Image img(250, 300);
  GroundShadow(img, {125, 286}, {70, 10});
  const Rgba skin = Hex(0x7CCB4A);
  const Rgba leather = Hex(0x9A6A3A);

  Inked(img, Capsule({152, 180}, {170, 214}, 10), Shade(Darker(skin, 0.2f), 180, 214));
  Inked(img, Circle({172, 218}, 10), Lit(Darker(skin, 0.2f), {172, 218}, 10));
  for (float x : {108.0f, 142.0f}) {
    // The goblin faces left, so the leg further right is the far one and gets the darker skin.
    const bool back = x > 120;
    Inked(img, Capsule({x, 232}, {x - 3, 262}, 11), Shade(back ? Darker(skin, 0.2f) : skin, 232, 262));
    Inked(img, Offset(Polygon({{x + 10, 260}, {x - 24, 264}, {x - 20, 276}, {x + 12, 276}}), 3),
          Shade(Darker(leather, 0.35f), 258, 278), 3);
  }

  // A ragged tunic with a belt.
  std::vector<Vec2> tunic{{98, 166}, {152, 166}, {166, 238}};
  // Seven points, 14 apart from x 166 to 82, alternate between y 246 and 236 to make the ragged
  // hem. They run right to left to keep the outline in order.
  for (int i = 0; i <= 6; ++i) {
    const float x = 166 - 84 * static_cast<float>(i) / 6;
    tunic.push_back({x, i % 2 == 0 ? 246.0f : 236.0f});
  }
  tunic.push_back({84, 238});
  const Sdf body = Offset(Polygon(tunic), 4);
  Inked(img, body, Lit(leather, {125, 200}, 48));
  img.Fill(Intersect(body, RoundRect({125, 212}, {60, 6}, 2)), Solid(Hex(0x4A2E14)));
  Inked(img, RoundRect({112, 212}, {7, 7}, 2), Solid(Hex(0xC8C8D0)), 2);
  img.Fill(Intersect(body, Capsule({110, 176}, {140, 230}, 2)), Solid(Hex(0x6A4422, 0.7f)));

  // Big pointed ears behind the head.
  const Vec2 head{126, 112};
  // The ears are drawn before the face, whose circle then covers their roots.
  Inked(img, Offset(Polygon({{86, 96}, {18, 70}, {82, 130}}), 3), Lit(skin, {60, 96}, 40));
  Inked(img, Offset(Polygon({{166, 96}, {232, 74}, {170, 130}}), 3), Lit(Darker(skin, 0.1f), {196, 96}, 40));
  img.Fill(Offset(Polygon({{80, 102}, {36, 80}, {78, 120}}), 1), Solid(Hex(0xE08A8A, 0.8f)));
  img.Fill(Offset(Polygon({{172, 102}, {214, 84}, {174, 120}}), 1), Solid(Hex(0xE08A8A, 0.8f)));
  const Sdf face = Circle(head, 52);
  Inked(img, face, Lit(skin, head, 52));
  Gloss(img, face, head + Vec2{-18, -30}, {20, 10}, -0.4f, 0.5f);
  Eye(img, {102, 106}, {13, 14}, -0.7f, Hex(0xF2C22A), true);
  Eye(img, {142, 106}, {12, 14}, -0.7f, Hex(0xF2C22A), true);
  Brow(img, {86, 86}, {114, 96}, 4, Hex(0x2E6A2A));
  Brow(img, {132, 96}, {158, 86}, 4, Hex(0x2E6A2A));
  Inked(img, Ellipse({84, 128}, {17, 12}), Lit(Darker(skin, 0.1f), {84, 128}, 16), 3);
  const Sdf grin = Stroke(ArcPoints({116, 138}, {28, 12}, 0.25f, kPi - 0.25f, 12), 3.5f);
  img.Fill(Offset(grin, 1), Solid(Hex(0x3A1A1A)));
  // These fangs point upward: the base is at 149 and the negative y carries the tip to about 138,
  // over the grin.
  img.Fill(Fang({100, 149}, {0, -11}, 4.5f), Solid(Hex(0xFFF6E0)));
  img.Fill(Fang({132, 149}, {0, -11}, 4.5f), Solid(Hex(0xFFF6E0)));

  // A short knife raised forward in the front hand.
  const Vec2 hand{70, 204};
  // More than a quarter turn upward, so the knife points up and to the left, with its tip near
  // {38, 156}. The arm and hand come after it and cover the handle.
  const float turn = -2.2f;
  auto at = [&](Sdf s) { return Place(std::move(s), hand, 1, turn); };
  const Sdf blade = at(Polygon({{8, -7}, {42, -7}, {58, 2}, {8, 7}}));
  img.Fill(Offset(blade, 3), Solid(kInk));
  img.Fill(blade, PlacePaint(Linear({0, -7}, {0, 7},
                                    {{0, Hex(0xFFFFFF)}, {0.5f, Hex(0xC6D0E0)}, {1, Hex(0x7D8CA8)}}),
                             hand, 1, turn));
  Inked(img, at(RoundRect({6, 0}, {3.5f, 12}, 3)), Solid(Hex(0x8A8F9E)), 2.5f);
  Inked(img, at(Capsule({-14, 0}, {2, 0}, 5)), Solid(Hex(0x6A3A1E)), 2.5f);
  Inked(img, Capsule({100, 176}, {76, 200}, 10), Shade(skin, 176, 210));
  Inked(img, Circle(hand, 11), Lit(skin, hand, 11));
  // The three extra rows go to the top, so the feet and shadow keep their distance from the bottom
  // edge.
  return Reframed(img, 250, 303, 0, 3);
}

Image Bat() {
  Image img(320, 260);
  // The shadow is smaller and fainter than the default, and the body ends at y 182, well above it,
  // so the bat seems to hover.
  GroundShadow(img, {160, 246}, {62, 7}, 0.22f);
  const Rgba purple = Hex(0x8A4FD0);
  const Rgba membrane = Hex(0x6A34B0);

  // Wings spread wide on both sides; bones run from the wrist to each finger tip.
  for (float side : {-1.0f, 1.0f}) {
    // Mirrors about the middle of the 320 wide picture: 16 stays 16 on the left and becomes 304 on
    // the right. One set of numbers thus serves both wings.
    auto x = [side](float v) { return side < 0 ? v : 320 - v; };
    const std::vector<Vec2> tips{{x(16), 44}, {x(36), 128}, {x(76), 144}, {x(114), 152}, {x(142), 146}};
    const std::vector<Vec2> outline{{x(146), 104}, {x(112), 68}, {x(70), 48}, tips[0],
                                    tips[1],       tips[2],      tips[3],     tips[4]};
    const Sdf wing = Wing(outline, tips);
    Inked(img, wing, Linear({0, 40}, {0, 160}, {{0, Lighter(membrane, 0.2f)}, {1, Darker(membrane, 0.35f)}}));
    const Vec2 wrist{x(104), 66};
    // Stops before the last tip, which is where the membrane joins the body, so five tips get four
    // bones. Shrinking the wing by 2 for the clip keeps the bones off its outline.
    for (size_t i = 0; i + 1 < tips.size(); ++i) {
      img.Fill(Intersect(Offset(wing, -2), Capsule(wrist, tips[i], 2.6f)), Solid(Hex(0xB98AF0)));
    }
    img.Fill(Capsule({x(144), 104}, wrist, 4), Solid(Hex(0xB98AF0)));
    Gloss(img, wing, {x(90), 74}, {30, 10}, side * -0.35f, 0.35f);
  }

  // Round body with ears, small feet.
  for (float fx : {150.0f, 172.0f}) Inked(img, Fang({fx, 178}, {0, 12}, 5), Solid(Hex(0x4A2A7A)), 2.5f);
  Inked(img, Offset(Polygon({{130, 104}, {122, 52}, {154, 92}}), 3), Lit(purple, {132, 80}, 30));
  Inked(img, Offset(Polygon({{168, 92}, {198, 52}, {192, 104}}), 3), Lit(purple, {186, 80}, 30));
  img.Fill(Polygon({{133, 96}, {128, 66}, {146, 90}}), Solid(Hex(0xF29AC0)));
  img.Fill(Polygon({{174, 90}, {192, 66}, {188, 96}}), Solid(Hex(0xF29AC0)));
  const Vec2 c{160, 134};
  const Sdf body = Circle(c, 48);
  Inked(img, body, Lit(purple, c, 48));
  img.Fill(Intersect(body, Ellipse(c + Vec2{4, 26}, {28, 22})), Solid(Hex(0xC8A2F5, 0.7f)));
  Gloss(img, body, c + Vec2{-18, -26}, {18, 9}, -0.5f, 0.6f);
  Eye(img, {142, 126}, {13, 15}, -0.7f, Hex(0xF23A4A));
  Eye(img, {176, 126}, {12, 14}, -0.7f, Hex(0xF23A4A));
  Brow(img, {128, 106}, {152, 114}, 3.2f, Hex(0x3A1A6A));
  Brow(img, {168, 114}, {190, 106}, 3.2f, Hex(0x3A1A6A));
  img.Fill(Stroke(ArcPoints({154, 150}, {16, 7}, 0.2f, kPi - 0.2f, 10), 2.4f), Solid(Hex(0x2A0E3A)));
  img.Fill(Fang({144, 155}, {0, 10}, 4), Solid(Hex(0xFFFFFF)));
  img.Fill(Fang({162, 156}, {0, 10}, 4), Solid(Hex(0xFFFFFF)));
  return Reframed(img, 320, 264, 0, 2);
}

Image Skeleton() {
  Image img(250, 300);
  GroundShadow(img, {126, 286}, {70, 10});
  const Rgba bone = Hex(0xF2EEDC);
  auto bonePaint = [&](Vec2 c, float r) { return Lit(bone, c, r); };
  // The paint radius is half the bone's length plus its thickness, so the light spans the whole
  // bone. The joints are 1.35 times as thick and go on top. `shade` darkens the joints alone; the
  // shaft keeps the plain bone colour.
  auto limb = [&](Vec2 a, Vec2 b, float r, float shade) {
    Inked(img, Capsule(a, b, r), bonePaint((a + b) * 0.5f, Length(b - a) * 0.5f + r), 3);
    for (Vec2 end : {a, b}) Inked(img, Circle(end, r * 1.35f), Lit(Darker(bone, shade), end, r * 1.35f), 3);
  };

  // The back arm draws the string; it starts behind the ribs.
  limb({150, 160}, {162, 186}, 5.5f, 0.2f);
  limb({162, 186}, {98, 182}, 5, 0.2f);
  for (float x : {142.0f, 112.0f}) {
    const float shade = x > 120 ? 0.2f : 0.0f;
    limb({x, 222}, {x - 2, 248}, 6.5f, shade);
    limb({x - 2, 250}, {x - 4, 268}, 5.5f, shade);
    Inked(img, RoundRect({x - 14, 274}, {16, 7}, 6), bonePaint({x - 14, 274}, 16), 3);
  }
  Inked(img, RoundRect({128, 214}, {26, 11}, 9), bonePaint({128, 214}, 26), 3);
  Inked(img, Capsule({128, 150}, {128, 206}, 6), bonePaint({128, 180}, 28), 3);

  // Ribs: an oval with the gaps cut out on both sides of the breastbone.
  std::vector<Sdf> gaps;
  // The slits stop at about x 123 on the left and resume at 133 on the right; the strip left
  // between them is the breastbone. The spine is already painted behind.
  for (float y : {166.0f, 180.0f, 194.0f}) {
    gaps.push_back(Capsule({98, y}, {120, y + 2}, 3.2f));
    gaps.push_back(Capsule({136, y + 2}, {158, y}, 3.2f));
  }
  const Sdf ribs = Subtract(Ellipse({128, 178}, {34, 28}), Union(gaps));
  Inked(img, ribs, bonePaint({128, 178}, 34), 3);

  // The bow, held out front and drawn, an arrow on the string.
  const Vec2 bowCentre{150, 182};
  // The angles lie around pi, so the bow bulges to the left, with its middle at {54, 182}. The
  // first point is the lower end, near y 259, and the last is the upper one, near 105, which is
  // why `top` takes the back of the list.
  const std::vector<Vec2> arc = ArcPoints(bowCentre, {96, 100}, kPi * 0.72f, kPi * 1.28f, 24);
  const Vec2 top = arc.back();
  const Vec2 bottom = arc.front();
  const Vec2 nock{96, 182};
  // Two straight pieces meeting at the nock show the string pulled back. The string goes under the
  // bow and the arrow.
  img.Fill(Stroke({top, nock, bottom}, 1.3f), Solid(Hex(0xEDE6D0)));
  Inked(img, Stroke(arc, 5), Shade(Hex(0x9A5A2A), 80, 290), 3);
  for (Vec2 end : {top, bottom}) Inked(img, Circle(end, 5), Solid(Hex(0x6A3A1E)), 2.5f);
  Inked(img, Capsule({34, 182}, {nock.x + 6, 182}, 2.4f), Solid(Hex(0xC08A4A)), 2);
  Inked(img, Polygon({{14, 182}, {34, 173}, {30, 182}, {34, 191}}), Solid(Hex(0xC6D0E0)), 2);
  Inked(img, Polygon({{nock.x - 4, 182}, {nock.x + 10, 174}, {nock.x + 14, 174}, {nock.x + 2, 182}}),
        Solid(Hex(0xE8394A)), 1.5f);
  Inked(img, Polygon({{nock.x - 4, 182}, {nock.x + 10, 190}, {nock.x + 14, 190}, {nock.x + 2, 182}}),
        Solid(Hex(0xE8394A)), 1.5f);
  // The front arm is drawn after the bow, and its hand at {56, 182} closes over the bow's middle.
  // Moving the bow means moving this hand too.
  limb({108, 160}, {84, 174}, 5.5f, 0.0f);
  limb({84, 174}, {60, 180}, 5, 0.0f);
  Inked(img, Circle({56, 182}, 8), bonePaint({56, 182}, 8), 3);
  Inked(img, Circle(nock + Vec2{4, 0}, 7), bonePaint(nock, 7), 3);

  // The skull, facing left.
  const Vec2 head{126, 100};
  const Sdf skull = SmoothUnion(Circle(head, 48), RoundRect({116, 138}, {28, 14}, 10), 10);
  Inked(img, skull, Lit(bone, head, 52));
  Gloss(img, skull, head + Vec2{-16, -28}, {18, 9}, -0.4f, 0.7f);
  for (const auto& [at, radii] :
       {std::pair{Vec2{102, 100}, Vec2{15, 16}}, std::pair{Vec2{142, 100}, Vec2{13, 15}}}) {
    const Sdf socket = Ellipse(at, radii);
    img.Fill(socket, Solid(Hex(0x2A1E2E)));
    // Adding instead of covering makes this a glow over the dark socket. It must follow the
    // socket's fill, and the small bright core goes on last.
    img.Shadow(Circle(at + Vec2{-3, 1}, 5), Hex(0x58E8FF, 0.9f), 5, {}, Blend::kAdd);
    img.Fill(Circle(at + Vec2{-3, 1}, 3.5f), Solid(Hex(0xD8FAFF)));
  }
  img.Fill(Offset(Polygon({{114, 118}, {124, 118}, {119, 128}}), 1.5f), Solid(Hex(0x2A1E2E)));
  img.Fill(Capsule({94, 140}, {138, 140}, 1.6f), Solid(Hex(0x2A1E2E)));
  for (float x : {100.0f, 110.0f, 120.0f, 130.0f})
    img.Fill(Capsule({x, 133}, {x, 147}, 1.3f), Solid(Hex(0x2A1E2E)));
  img.Fill(Stroke({{140, 58}, {146, 68}, {141, 74}, {148, 84}}, 1.5f), Solid(Hex(0x8A8270)));
  // The negative shift crops 4 columns on the left, and the narrower canvas drops 18 on the right.
  // Parts must stay between x 4 and 232; the arrow's point, at 14, is the one nearest the left
  // limit.
  return Reframed(img, 228, 300, -4, 0);
}

Image Wolf() {
  Image img(300, 270);
  GroundShadow(img, {160, 256}, {118, 10});
  const Rgba fur = Hex(0x8E97A8);
  const Rgba pale = Hex(0xD6DBE4);

  // Bushy tail, raised.
  std::vector<Sdf> tailPuffs;
  // Seven overlapping circles climb from {232, 168} to {282, 78}. The sine makes the tail thickest
  // in the middle, 21 against 15 at the ends.
  for (int i = 0; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6;
    const Vec2 at{232 + 50 * t, 168 - 80 * t * t - 10 * t};
    tailPuffs.push_back(Circle(at, 15 + 6 * std::sin(t * kPi)));
  }
  const Sdf tail = Union(tailPuffs);
  Inked(img, tail, Lit(fur, {260, 120}, 50));
  img.Fill(Intersect(tail, Circle({282, 80}, 20)), Solid(pale));

  const Rgba farFur = Darker(fur, 0.22f);
  // The far legs go under the body; the near ones follow it, with the haunch as a separate
  // outlined part.
  for (const auto& [a, b] :
       {std::pair{Vec2{96, 192}, Vec2{90, 240}}, std::pair{Vec2{214, 190}, Vec2{222, 240}}}) {
    Inked(img, Capsule(a, b, 12), Shade(farFur, a.y, b.y));
    Inked(img, Ellipse(b + Vec2{-6, 4}, {16, 8}), Solid(Darker(pale, 0.2f)), 3);
  }

  const Sdf body = SmoothUnion(Ellipse({168, 166}, {80, 44}), Circle({104, 160}, 42), 20);
  Inked(img, body, Lit(fur, {160, 150}, 80));
  img.Fill(Intersect(body, Ellipse({150, 206}, {64, 22})), Solid(Hex(0xBFC6D2, 0.85f)));
  Gloss(img, body, {168, 132}, {44, 10}, -0.1f, 0.4f);
  Inked(img, Capsule({116, 196}, {112, 244}, 13), Shade(fur, 196, 244));
  Inked(img, Ellipse({106, 248}, {18, 9}), Solid(pale), 3);
  Inked(img, Ellipse({214, 184}, {30, 34}), Lit(fur, {214, 184}, 34));
  Inked(img, Capsule({222, 206}, {230, 244}, 12), Shade(fur, 206, 244));
  Inked(img, Ellipse({224, 248}, {17, 9}), Solid(pale), 3);

  // A ruff of pale fur on the chest.
  std::vector<Vec2> ruff;
  // Points alternate between 36 and 24 from the centre to make the tufts. The angles sweep from
  // the lower right, through the bottom, to just above the left side, and the point added
  // afterwards closes the fan under the head.
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8;
    const float r = i % 2 == 0 ? 36.0f : 24.0f;
    ruff.push_back(Vec2{92, 150} + Rotate({r, 0}, kPi * (0.15f + 0.9f * t)));
  }
  ruff.push_back({92, 140});
  Inked(img, Polygon(ruff), Lit(pale, {90, 170}, 36), 3);

  // The head, snarling to the left.
  const Vec2 head{84, 104};
  for (const auto& [base, tip] :
       {std::pair{Vec2{74, 74}, Vec2{58, 22}}, std::pair{Vec2{104, 70}, Vec2{118, 24}}}) {
    const Sdf ear = Offset(Polygon({base + Vec2{-16, 4}, tip, base + Vec2{16, 2}}), 3);
    Inked(img, ear, Lit(fur, tip, 40));
    // The inner ear's tip is drawn back by 30 percent toward the base, so a rim of fur remains.
    img.Fill(Offset(Polygon({base + Vec2{-8, 2}, tip + (base - tip) * 0.3f, base + Vec2{8, 2}}), 1),
             Solid(Hex(0x5A4A5A)));
  }
  const Sdf skull = SmoothUnion(Circle(head, 42), Ellipse({46, 116}, {36, 18}), 14);
  // The lower jaw hangs open under the snout.
  const Sdf mouth = Offset(Polygon({{22, 124}, {84, 122}, {80, 146}, {34, 150}}), 3);
  // The order builds the open mouth: cavity, tongue, lower teeth, then the jaw over the roots of
  // those teeth, the skull over the top of the cavity, and last the upper fangs hanging from the
  // snout.
  Inked(img, mouth, Solid(Hex(0x6A1A2A)), 3);
  const Sdf jaw = Place(RoundRect({0, 0}, {30, 8}, 8), {54, 154}, 1, 0.16f);
  img.Fill(Place(Ellipse({0, 0}, {18, 6}), {50, 144}, 1, 0.16f), Solid(Hex(0xE05A70)));
  for (float x : {34.0f, 60.0f})
    img.Fill(Fang({x, 148 + (x - 34) * 0.16f}, {0, -12}, 4), Solid(Hex(0xFFFFFF)));
  Inked(img, jaw, Lit(Darker(fur, 0.1f), {54, 154}, 30), 3);
  Inked(img, skull, Lit(fur, head, 46));
  img.Fill(Intersect(skull, Ellipse({44, 126}, {30, 8})), Solid(pale));
  for (float x : {28.0f, 56.0f}) img.Fill(Fang({x, 130}, {1, 14}, 4.5f), Solid(Hex(0xFFFFFF)));
  Inked(img, Ellipse({14, 112}, {10, 8}), Lit(Hex(0x2A2430), {14, 112}, 10), 2.5f);
  Gloss(img, skull, head + Vec2{-10, -24}, {18, 8}, -0.3f, 0.4f);
  Eye(img, {66, 98}, {9, 8}, -0.6f, Hex(0xF2C22A), true);
  Eye(img, {98, 96}, {11, 9}, -0.6f, Hex(0xF2C22A), true);
  Brow(img, {52, 86}, {76, 94}, 3.4f, Hex(0x3A3A4A));
  Brow(img, {90, 92}, {114, 84}, 3.4f, Hex(0x3A3A4A));
  return Reframed(img, 324, 270, 12, 0);
}

Image Dragon() {
  Image img(360, 360);
  GroundShadow(img, {190, 342}, {140, 13});
  const Rgba red = Hex(0xE2432F);
  const Rgba belly = Hex(0xFFD98A);
  const Rgba wingSkin = Hex(0xB8342A);

  // Wings behind the shoulders, the far one darker.
  const std::vector<Vec2> farTips{{196, 14}, {176, 78}, {190, 112}, {214, 134}};
  // The far wing is painted first, in one flat dark colour and without bones, so it stays behind
  // the near one. Its outline repeats the tips because Wing needs those corners in both lists.
  Inked(img, Wing({{232, 140}, {224, 70}, {196, 14}, farTips[1], farTips[2], farTips[3]}, farTips),
        Solid(Darker(wingSkin, 0.3f)));
  const std::vector<Vec2> tips{{350, 40}, {344, 116}, {312, 150}, {276, 168}, {250, 172}};
  const Sdf wing =
      Wing({{236, 150}, {264, 84}, {300, 52}, tips[0], tips[1], tips[2], tips[3], tips[4]}, tips);
  Inked(img, wing, Linear({0, 40}, {0, 170}, {{0, Lighter(wingSkin, 0.15f)}, {1, Darker(wingSkin, 0.3f)}}));
  // Skips the leading tip and the last one at the body, which leaves three bones. The thicker arm
  // from the shoulder is drawn separately below.
  for (size_t i = 1; i + 1 < tips.size(); ++i) {
    img.Fill(Intersect(Offset(wing, -2), Capsule({290, 66}, tips[i], 3)), Solid(Hex(0x7A1A1A)));
  }
  img.Fill(Capsule({244, 150}, {300, 54}, 5), Solid(Hex(0x7A1A1A)));

  // The tail curls out behind, ending in a spade.
  std::vector<Vec2> tailPts;
  // The cubic term keeps the tail low at first and lifts it toward the end: it goes from {250,
  // 300} to {338, 200}.
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12;
    tailPts.push_back({250 + 88 * t, 300 - 30 * t - 70 * t * t * t});
  }
  std::vector<Sdf> tailParts;
  for (size_t i = 1; i < tailPts.size(); ++i) {
    const float t = static_cast<float>(i) / 12;
    // Each piece is thinner than the one before, from about 22.7 down to 8. Joining them before
    // inking avoids an outline at every joint. The divisor 12 must match the number of pieces.
    tailParts.push_back(Capsule(tailPts[i - 1], tailPts[i], 24 - 16 * t));
  }
  const Vec2 tip = tailPts.back();
  // The spade is placed relative to the tail's last point, so it follows changes to the curve, and
  // the tail painted over it hides the join.
  Inked(img,
        Offset(Polygon({tip + Vec2{-14, 6}, tip + Vec2{6, -26}, tip + Vec2{18, 8}, tip + Vec2{2, 0}}), 2),
        Lit(Hex(0xFFB040), tip, 20));
  Inked(img, Union(tailParts), Lit(red, {290, 280}, 60));

  // Spines down the back.
  const Vec2 spines[] = {{206, 106}, {238, 132}, {262, 166}, {280, 206}, {290, 248}};
  // The count must match the array. The angle opens by 0.28 per spine, from steeply up at -1.2 to
  // almost level at -0.08, as the back curves down. The body comes later and covers the roots.
  for (size_t i = 0; i < 5; ++i) {
    const Vec2 dir = Rotate({1, 0}, -1.2f + 0.28f * static_cast<float>(i));
    Inked(img, Fang(spines[i], dir * 26, 11), Lit(Hex(0xFFB040), spines[i], 20), 3);
  }

  const Rgba farRed = Darker(red, 0.22f);
  Inked(img, Ellipse({246, 284}, {40, 44}), Lit(farRed, {246, 284}, 44));
  Inked(img, Ellipse({258, 326}, {38, 14}), Lit(farRed, {258, 326}, 38));
  const Sdf body = SmoothUnion(Ellipse({206, 244}, {84, 88}), Circle({172, 168}, 50), 30);
  Inked(img, body, Lit(red, {190, 220}, 110));
  // Shrinking the body by 6 before the cut leaves a red border where the belly meets the outline.
  const Sdf tummy = Intersect(Offset(body, -6), Ellipse({166, 250}, {54, 82}));
  img.Fill(tummy, Lit(belly, {160, 230}, 80));
  for (float y : {200.0f, 232.0f, 264.0f, 296.0f}) {
    // The arc's centre is 30 above and its vertical radius is 30, so the lowest point of each
    // crease lies exactly at y.
    img.Fill(Intersect(tummy, Stroke(ArcPoints({166, y - 30}, {60, 30}, 0.35f, kPi - 0.35f, 12), 1.8f)),
             Solid(Hex(0xD99A4A)));
  }
  Gloss(img, body, {200, 170}, {40, 14}, -0.6f, 0.35f);
  Inked(img, Ellipse({176, 292}, {42, 42}), Lit(red, {176, 292}, 44));
  Inked(img, Ellipse({156, 330}, {42, 14}), Lit(red, {156, 330}, 42));
  for (float x : {120.0f, 136.0f, 152.0f}) {
    Inked(img, Fang({x, 330}, {-10, 4}, 5), Solid(Hex(0xFFF6E0)), 2);
  }
  Inked(img, Capsule({150, 216}, {118, 236}, 13), Lit(red, {134, 226}, 24));
  for (float y : {228.0f, 240.0f}) Inked(img, Fang({108, y}, {-10, 2}, 4), Solid(Hex(0xFFF6E0)), 2);

  // The head: a long snout to the left, horns swept back.
  for (const auto& [root, off] :
       {std::pair{Vec2{150, 72}, Vec2{46, -48}}, std::pair{Vec2{120, 70}, Vec2{16, -58}}}) {
    // The corners go up one side to the tip and down the other. The two middle corners are shifted
    // against each other, which bends and tapers the horn. The skull covers the roots.
    std::vector<Vec2> horn{root + Vec2{-12, 6}, root + off * 0.5f + Vec2{0, -6}, root + off,
                           root + off * 0.5f + Vec2{10, 4}, root + Vec2{14, 6}};
    Inked(img, Offset(Polygon(horn), 2), Lit(Hex(0xFFF0C8), root + off * 0.5f, 30), 3);
  }
  const Vec2 head{134, 118};
  const Sdf jaw = Place(Ellipse({0, 0}, {44, 14}), {80, 164}, 1, 0.12f);
  // The jaw goes under the skull, so just its lower part shows beneath the snout.
  Inked(img, jaw, Lit(Darker(red, 0.1f), {80, 164}, 44));
  const Sdf skull = SmoothUnion(Circle(head, 56), Ellipse({70, 136}, {56, 28}), 24);
  Inked(img, skull, Lit(red, head, 62));
  img.Fill(Intersect(skull, Ellipse({64, 156}, {50, 10})), Solid(Hex(0xF26A4A)));
  img.Fill(Stroke({{22, 150}, {60, 158}, {112, 156}}, 2.4f), Solid(kInk));
  for (float x : {36.0f, 70.0f, 98.0f}) img.Fill(Fang({x, 156}, {0, 12}, 4.5f), Solid(Hex(0xFFFFFF)));
  Inked(img, Ellipse({32, 122}, {6, 4}), Solid(Hex(0x6A1A1A)), 1.5f);
  Inked(img, Ellipse({52, 118}, {5, 4}), Solid(Hex(0x6A1A1A)), 1.5f);
  Gloss(img, skull, head + Vec2{-20, -32}, {26, 10}, -0.4f, 0.45f);
  Eye(img, {100, 102}, {12, 14}, -0.6f, Hex(0xF2C22A), true);
  Eye(img, {140, 100}, {15, 17}, -0.6f, Hex(0xF2C22A), true);
  Brow(img, {82, 82}, {112, 92}, 4.5f, Hex(0x8A1A1A));
  Brow(img, {126, 90}, {160, 78}, 4.5f, Hex(0x8A1A1A));
  // Two puffs of smoke rise from the snout and shrink on the way. The smaller one reaches x 2, so
  // there is almost no room left at the picture's edge.
  for (const auto& [at, r] : {std::pair{Vec2{16, 100}, 9.0f}, std::pair{Vec2{8, 84}, 6.0f}}) {
    img.Fill(Circle(at, r), Solid(Hex(0xB8B0C0, 0.7f)));
  }
  return img;
}

Image Dog() {
  Image img(300, 250);
  GroundShadow(img, {150, 236}, {108, 10});
  const Rgba brown = Hex(0xB87A46);
  const Rgba cream = Hex(0xF6DDB4);
  const Rgba earBrown = Hex(0x7A4A26);

  // The tail is drawn before the body, which hides its root; the cream tip is a circle over its
  // end.
  Inked(img, Stroke({{84, 150}, {66, 128}, {56, 102}, {60, 84}}, 10), Lit(brown, {64, 110}, 30));
  img.Fill(Circle({60, 82}, 9), Solid(cream));
  const Rgba farBrown = Darker(brown, 0.22f);
  // The far legs are darker and precede the body. The near pair repeats them about 20 further
  // right, with lighter paws.
  for (float x : {106.0f, 190.0f}) {
    Inked(img, Capsule({x, 184}, {x, 222}, 12), Shade(farBrown, 184, 222));
    Inked(img, Ellipse({x + 4, 226}, {15, 8}), Solid(Darker(cream, 0.12f)), 3);
  }
  const Sdf body = Ellipse({142, 162}, {72, 44});
  Inked(img, body, Lit(brown, {142, 162}, 72));
  img.Fill(Intersect(body, Ellipse({190, 180}, {36, 30})), Solid(cream));
  Gloss(img, body, {124, 134}, {34, 10}, -0.2f, 0.45f);
  for (float x : {126.0f, 208.0f}) {
    Inked(img, Capsule({x, 190}, {x - 1, 226}, 13), Shade(brown, 190, 226));
    Inked(img, Ellipse({x + 4, 230}, {16, 8}), Solid(cream), 3);
  }

  // A red collar with a gold tag, under the chin.
  img.Fill(Intersect(Offset(body, 6), Capsule({178, 128}, {198, 180}, 7)), Solid(Hex(0xD8303A)));
  Inked(img, Circle({197, 184}, 7), Lit(Hex(0xFFC83A), {197, 184}, 7), 2);

  // The head looks right: a floppy ear at the back, a cream muzzle, tongue out.
  const Vec2 head{218, 104};
  // The far ear goes behind the face, while the near one is the last part drawn and hangs over the
  // face's edge.
  Inked(img, Place(Ellipse({0, 0}, {14, 24}), {250, 70}, 1, 0.6f),
        Lit(Darker(earBrown, 0.15f), {250, 70}, 24));
  const Sdf face = Circle(head, 50);
  Inked(img, face, Lit(brown, head, 50));
  Gloss(img, face, head + Vec2{-18, -28}, {18, 9}, -0.4f, 0.5f);
  const Sdf muzzle = Ellipse({246, 128}, {32, 22});
  // The tongue comes before the muzzle, whose lower edge at y 150 covers its root, so it seems to
  // hang out of the mouth.
  Inked(img, Place(Ellipse({0, 0}, {14, 10}), {250, 152}, 1, 0.2f), Lit(Hex(0xF47A9A), {250, 152}, 12), 2.5f);
  img.Fill(Capsule({250, 148}, {251, 158}, 1.3f), Solid(Hex(0xC24A6A)));
  Inked(img, muzzle, Lit(cream, {246, 128}, 32), 3);
  Inked(img, Ellipse({268, 118}, {11, 8}), Lit(Hex(0x2A1E24), {268, 118}, 11), 2);
  img.Fill(Circle({265, 115}, 2.5f), Solid(White(0.8f)));
  img.Fill(Stroke({{244, 138}, {252, 143}, {260, 136}, {267, 141}, {272, 134}}, 1.6f), Solid(kInk));
  Eye(img, {212, 98}, {10, 12}, 0.7f, Hex(0x4A2A14));
  Eye(img, {242, 96}, {9, 11}, 0.7f, Hex(0x4A2A14));
  img.Fill(Ellipse({204, 124}, {8, 5}), Solid(kBlush));
  const Vec2 earAt{180, 110};
  // The light is centred 10 above the ear's middle, which keeps the hanging end darker.
  Inked(img, Place(Ellipse({0, 0}, {17, 32}), earAt, 1, 0.25f), Lit(earBrown, earAt + Vec2{0, -10}, 32));

  return img;
}

}  // namespace candrel::artgen
