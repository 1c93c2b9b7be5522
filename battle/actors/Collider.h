#pragma once
// Geometry tests on 3D positions (angles in degrees; rectangles in the x–z plane). The battle does
// not use them: every strike lands on the skill's target.

#include "engine/core/Math.h"

namespace candrel {

class Collider {
 public:
  static bool PointInCircule(engine::Vec3 CenterPos, float Radius, engine::Vec3 p);
  static bool CirculeInCircule(engine::Vec3 CenterPos, float Radius, engine::Vec3 p, float ColliderDia);
  static bool PointInSector(engine::Vec3 CenterPos, engine::Vec3 Towards, float Radius, float angle,
                            engine::Vec3 p);
  static bool CirculeInSector(engine::Vec3 CenterPos, engine::Vec3 Towards, float Radius, float angle,
                              engine::Vec3 p, float ColliderDia);
  static bool PointInRect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4, engine::Vec3 p);
  static bool CirculeInRect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                            engine::Vec3 p, float ColliderDia);
  static float GetCross(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p);
};

}  // namespace candrel
