#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// The suspension spring: stiffness (N/m), damper (N·s/m) and the rest point along the travel,
// 0 fully compressed to 1 fully extended. The spring also carries the wheel's share of the body's
// weight, so an unloaded car rests at the target point whatever the stiffness.
struct JointSpring {
  static void Describe(TypeInfo<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
  }
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;
};

// Tyre grip against slip: it rises from zero to the extremum, then falls to the asymptote and
// stays there. The value times the stiffness times the wheel's load is the force in newtons.
struct WheelFrictionCurve {
  static void Describe(TypeInfo<WheelFrictionCurve>& t) {
    t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
  }
  // The curve's value (before stiffness) at a slip of either sign.
  float Evaluate(float slip) const;

  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;
};

// Where a grounded wheel touches: point and normal of the ground, the suspension force (N) and
// the tyre's slip, forward (negative while driving the wheel faster than the ground, positive
// while braking) and sideways.
struct WheelHit {
  Ref<Collider> collider;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector3 forwardDir{0, 0, 0};
  Vector3 sidewaysDir{0, 0, 0};
  float force = 0;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

// A ray-cast wheel of a rigid body on a parent object. Each fixed step the ray runs from `center`
// down the object's y axis over the suspension travel plus the radius; the spring, the damper and
// the tyre forces act on the body at the wheel, and the wheel's spin follows the motor and brake
// torques, the tyre's reaction and the damping. On a kinematic or missing body nothing simulates
// and rpm reads 0.
class WheelCollider : public Collider {
public:
  static void Describe(TypeInfo<WheelCollider>& t) {
    t.Base<Collider>()
        .Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  }

  ColliderGeometry Geometry() const override { return {}; }

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The part of the body's mass that this wheel's spring carries (kg).
  float sprungMass() const { return sprungMass_; }
  // False, leaving hit untouched, while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre at its present suspension travel, and its rotation with steer and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float mass = 20;                // kg, of the wheel alone: its spin inertia
  float wheelDampingRate = 0.25f; // N·m per rad/s against the spin
  float suspensionDistance = 0.3f;
  // Where the wheel's forces act: metres above the bottom of the resting wheel.
  float forceAppPointDistance = 0;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{.extremumSlip = 0.2f,
                                      .extremumValue = 1,
                                      .asymptoteSlip = 0.5f,
                                      .asymptoteValue = 0.75f,
                                      .stiffness = 1};

  float motorTorque = 0; // N·m, positive drives forward
  float brakeTorque = 0; // N·m, of either sign: its size is used
  float steerAngle = 0;  // degrees about the object's y axis, positive turns right

private:
  friend class WheelSolver;

  // Simulation state, written by the physics world each fixed step.
  float rpm_ = 0;
  float angularVelocity_ = 0; // rad/s, positive rolls forward
  float spinAngle_ = 0;       // degrees
  float extension_ = -1;      // travel below `center` (m); below 0: not simulated yet
  float sprungMass_ = 0;
  Vector2 slip_{0, 0}; // forward and sideways, left after the last step's grip
  bool grounded_ = false;
  WheelHit hit_;
};

} // namespace engine
