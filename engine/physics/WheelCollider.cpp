#include "engine/physics/WheelCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"

#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
  float x = std::abs(slip);
  if (x <= extremumSlip) {
    float t = extremumSlip > 0 ? x / extremumSlip : 1;
    return extremumValue * t * (2 - t); // rises steepest at zero slip, flat at the extremum
  }
  if (x >= asymptoteSlip) return asymptoteValue;
  float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
  return extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Transform& t = transform();
  float travel = extension_ < 0 ? suspensionDistance : extension_;
  // One walk up the hierarchy for the rotation serves the axis too.
  Quaternion world = t.rotation();
  position = t.TransformPoint(center) - Quat::Rotate(world, Vec::Up) * travel;
  // Steer about the object's y axis, then spin about the steered axle: Euler(spin, steer, 0)
  // without working out its turn of 0 about z, which is exactly the identity.
  rotation = world * (Quat::AngleAxis(steerAngle, Vec::Up) *
                      Quat::AngleAxis(spinAngle_, Vec::Right) * Quat::Identity());
}

} // namespace engine
