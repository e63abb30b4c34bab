#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// How AddForce and AddTorque read their vector: a force (N) or an acceleration (m/s²) held for
// the next fixed step, or an impulse (N·s) or a velocity change (m/s) given at once.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A body moved by the physics world: its colliders are those on its object and children that
// have no nearer rigid body. A kinematic body follows its transform instead, reads zero velocity
// and ignores forces; released, it starts from rest. Writing the transform of a body teleports
// it. Forces added between two fixed steps act in the next one.
class Rigidbody : public Component {
public:
  static void Describe(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_);
  }

  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);

  // Metres per second at the centre of mass; zero while kinematic, where setting it is ignored.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  // Radians per second about the centre of mass, in world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);

  // In the body's local space. Unless set, the volume centre of its solid colliders.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vector3& localPoint);
  void ResetCenterOfMass() { automaticCenterOfMass_ = true; }
  bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
  Vector3 worldCenterOfMass() const;

  // The pose of the body's transform; setting it teleports the body.
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force and the torque it makes about the centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);
  // The velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

private:
  friend class PhysicsWorld;
  friend struct PhysicsScene;
  void ClearForces();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool automaticCenterOfMass_ = true;
  Vector3 centerOfMass_{0, 0, 0};

  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  // Held for the next step: forces in newtons and mass-independent accelerations, impulses and
  // velocity changes already spread over one fixed step.
  Vector3 force_{0, 0, 0};
  Vector3 acceleration_{0, 0, 0};
  Vector3 torque_{0, 0, 0};
  Vector3 angularAcceleration_{0, 0, 0};
  int slot_ = -1; // the physics world's record of this body
};

} // namespace engine
