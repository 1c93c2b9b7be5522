/*
 * Tests whether a point or a circle touches a circle, a sector or a rectangle, keeping no state. A
 * sector is the circle test plus a limit on the angle from its facing direction. The rectangle
 * tests rest on the sign of GetCross and ignore y.
 */
#include "battle/actors/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace candrel {
namespace {

/// The angle between two vectors in degrees; 0 when either has no length.
float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
  const double lengths = static_cast<double>(a.Length()) * static_cast<double>(b.Length());
  // A point on the centre has no direction; the angle 0 puts it inside any sector of non-negative
  // angle.
  if (lengths < 1e-15) return 0;
  const double dot =
      static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  return static_cast<float>(std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * 180.0 / std::numbers::pi);
}

/// Distance from p to the segment a–b in the x–z plane.
float DistanceToEdge(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p) {
  const float ex = b.x - a.x, ez = b.z - a.z;
  const float px = p.x - a.x, pz = p.z - a.z;
  const float lengthSq = ex * ex + ez * ez;
  const float t = lengthSq > 0 ? std::clamp((px * ex + pz * ez) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - t * ex, pz - t * ez);
}

}  // namespace

bool Collider::PointInCircule(engine::Vec3 CenterPos, float Radius, engine::Vec3 p) {
  return engine::Distance(p, CenterPos) <= Radius;
}

bool Collider::CirculeInCircule(engine::Vec3 CenterPos, float Radius, engine::Vec3 p, float ColliderDia) {
  // ColliderDia is added whole, as a radius: Radius 5 and ColliderDia 2 reach to 7.
  return engine::Distance(p, CenterPos) <= Radius + ColliderDia;
}

bool Collider::PointInSector(engine::Vec3 CenterPos, engine::Vec3 Towards, float Radius, float angle,
                             engine::Vec3 p) {
  return PointInCircule(CenterPos, Radius, p) && AngleBetween(p - CenterPos, Towards) <= angle / 2;
}

bool Collider::CirculeInSector(engine::Vec3 CenterPos, engine::Vec3 Towards, float Radius, float angle,
                               engine::Vec3 p, float ColliderDia) {
  return CirculeInCircule(CenterPos, Radius, p, ColliderDia) &&
         AngleBetween(p - CenterPos, Towards) <= angle / 2;
}

bool Collider::PointInRect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                           engine::Vec3 p) {
  // The corners must run in order around the rectangle. Opposite edges then run in opposite
  // directions, so a point between them gets crosses of equal sign: in a 4 by 2 rectangle from the
  // origin, (1, 1) gives 4 and 4, then 6 and 2, while z = 3 gives 12 and -4 for the first pair.
  return GetCross(p1, p2, p) * GetCross(p3, p4, p) >= 0 && GetCross(p2, p3, p) * GetCross(p4, p1, p) >= 0;
}

bool Collider::CirculeInRect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                             engine::Vec3 p, float ColliderDia) {
  // Tested first because a point deep inside can be farther than ColliderDia from every edge.
  if (PointInRect(p1, p2, p3, p4, p)) return true;
  const float nearest = std::min({DistanceToEdge(p1, p2, p), DistanceToEdge(p2, p3, p),
                                  DistanceToEdge(p3, p4, p), DistanceToEdge(p4, p1, p)});
  return nearest <= ColliderDia;
}

float Collider::GetCross(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p) {
  return (p2.x - p1.x) * (p.z - p1.z) - (p2.z - p1.z) * (p.x - p1.x);
}

}  // namespace candrel
