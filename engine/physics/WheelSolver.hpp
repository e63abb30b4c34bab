#pragma once
// One fixed step of the wheel colliders of one moving body. Internal to engine/physics.
//
// Each wheel casts its ray; the suspension pushes with the wheel's share of the body's weight
// plus spring and damper about the rest point, and a stop keeps a bottomed-out wheel from
// sinking. The tyres then hold the contact points still along and across the tyre, as a few
// rounds of impulses against the body, up to a grip limit: the curve's extremum while the tyre
// held in the last step, the curve's value at its slip once it slides. Each tyre is solved
// together with its wheel's spin and brake, so a brake stronger than the tyre's pull locks its
// wheel and a weaker one slows the car by its full torque. Everything is found on velocities that
// already carry this step's forces, so a car at rest gets no push and settles without jitter.
#include "engine/physics/PhysicsScene.hpp"

#include <vector>

namespace engine {

class WheelSolver {
public:
  WheelSolver(PhysicsScene& scene, BodyRecord& body, float dt, const Vector3& gravity);
  void Run();
  // A wheel that does not simulate: no spin, no ground.
  static void Rest(WheelCollider& wheel);

private:
  struct Contact {
    WheelCollider* wheel;
    Vector3 forward, side; // tyre directions on the ground
    Vector3 arm;           // where the forces act, from the centre of mass
    float load = 0;        // N
    bool grounded = false;
    float radius = 1;
    float spinInertia = 1;
    float freeSpin = 0;                    // rad/s after motor and damping, before tyre and brake
    float spin = 0;                        // rad/s as solved so far
    float forwardMass = 0, sideMass = 0;   // of the body at the contact
    float forwardLimit = 0, sideLimit = 0; // tyre impulse limits (N·s)
    float brakeLimit = 0;                  // brake impulse limit (N·m·s)
    float forwardImpulse = 0, sideImpulse = 0; // accumulated this step
  };
  // The wheel's mount as the ray found it: the suspension's axis, the mount from the centre of
  // mass and the travel the spring rests at.
  struct Mount {
    Vector3 up, arm;
    float rest;
  };
  struct Turning {
    float brake; // impulse on the spin
    float spin;
  };

  void ShareWeight(std::vector<Vector3>& mounts);
  void FindGround(const std::vector<Vector3>& mounts, std::vector<const btDbvtNode*>& near) const;
  bool Probe(WheelCollider& wheel, const Vector3& mount, const std::vector<const btDbvtNode*>& near,
             Contact& contact);
  void Suspend(WheelCollider& wheel, Contact& contact, const Mount& mount, float extension);
  void SpinFreely(WheelCollider& wheel, Contact& contact) const;
  static Turning Turn(const Contact& contact, float tyreImpulse);
  static float PullAlong(const Contact& contact, float groundSpeed);
  void PrepareGrip(WheelCollider& wheel, Contact& contact);
  void SolveGrip(Contact& contact);
  void MeasureSlip(WheelCollider& wheel, const Contact& contact) const;
  void Finish(WheelCollider& wheel, float spin);

  Vector3 PointVelocity(const Vector3& arm) const;
  void ApplyImpulse(const Vector3& impulse, const Vector3& arm);
  float InverseMass(const Vector3& direction, const Vector3& arm) const;

  PhysicsScene& scene_;
  BodyRecord& body_;
  btRigidBody& rigid_;
  float dt_;
  Vector3 gravity_;
  // The body's motion as it will be after this step's forces, updated by every impulse here.
  Vector3 velocity_, angularVelocity_, centre_;
  float inverseMass_;
  btMatrix3x3 inverseInertia_;
};

} // namespace engine
