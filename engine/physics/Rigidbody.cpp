/*
 * Holds a rigid body's motion state and gathers the pushes made on it between fixed steps. The
 * relative and at-position calls reduce to AddForce and AddTorque, which sort each push by mode
 * into a sum that depends on mass or one that does not. The pose is not stored here: reads and
 * writes go to the object's transform. A body registers with the current engine's world when
 * constructed and leaves it when destroyed.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody::Rigidbody() { PhysicsWorld::Current().Register(*this); }

Rigidbody::~Rigidbody() {
  // Find does not make a world, so destroying a body cannot bring one into being; with none there
  // is nothing to leave.
  if (auto* world = PhysicsWorld::Find()) world->Unregister(*this);
}

void Rigidbody::SetMass(float mass) { mass_ = mass; }

void Rigidbody::SetIsKinematic(bool isKinematic) {
  // Setting the same value again must not wipe the velocity and the held forces.
  if (isKinematic == isKinematic_) return;
  isKinematic_ = isKinematic;
  // Frozen or released, the body starts from rest.
  velocity_ = angularVelocity_ = Vector3(0);
  ClearForces();
}

Vector3 Rigidbody::velocity() const { return isKinematic_ ? Vector3(0) : velocity_; }
void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!isKinematic_) velocity_ = velocity;
}
Vector3 Rigidbody::angularVelocity() const { return isKinematic_ ? Vector3(0) : angularVelocity_; }
void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  if (!isKinematic_) angularVelocity_ = angularVelocity;
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
  centerOfMass_ = localPoint;
  // The given point stays in force until ResetCenterOfMass turns the automatic mode back on.
  automaticCenterOfMass_ = false;
}

// The body frame has no scale: the centre of mass is an offset in the body's rotated frame.
Vector3 Rigidbody::worldCenterOfMass() const {
  return position() + Quat::Rotate(rotation(), centerOfMass_);
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const Vector3& position) { transform().SetPosition(position); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(const Quaternion& rotation) { transform().SetRotation(rotation); }

namespace {
// Holds a push for the next step: as a force (times mass) or as an acceleration (mass-free);
// impulses and velocity changes are spread over one fixed step.
void Hold(Vector3& scaledByMass, Vector3& massFree, const Vector3& push, ForceMode mode) {
  float dt = Time::FixedDeltaTime();
  switch (mode) {
  case ForceMode::Force:
    scaledByMass += push;
    break;
  case ForceMode::Acceleration:
    massFree += push;
    break;
  case ForceMode::Impulse:
    // Dividing by the step makes the push add up to the full impulse over that step: 10 N·s at a
    // step of 0.02 s is held as 500 N.
    scaledByMass += push / dt;
    break;
  case ForceMode::VelocityChange:
    massFree += push / dt;
    break;
  }
}
} // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!isKinematic_) Hold(force_, acceleration_, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!isKinematic_) Hold(torque_, angularAcceleration_, torque, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  // The direction is fixed with the rotation at the time of the call; turning the body afterwards
  // does not turn the held force.
  AddForce(Quat::Rotate(rotation(), localForce), mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(Quat::Rotate(rotation(), localTorque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  AddForce(force, mode);
  // The arm runs from the centre of mass: a force (0, 0, 10) applied 2 metres along +x gives the
  // torque (0, -20, 0). In the mass-free modes the same product counts as an angular acceleration.
  AddTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::ClearForces() {
  force_ = acceleration_ = torque_ = angularAcceleration_ = Vector3(0);
}

} // namespace engine
