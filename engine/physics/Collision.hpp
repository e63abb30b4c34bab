#pragma once
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side: the normal points out of
// the other collider towards this one.
struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float separation = 0; // negative while the two overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// A collision report, seen from the receiving side: what it touches, how fast the other side
// moved relative to it before the contact was resolved (other minus this), and where.
struct Collision {
  Ref<Collider> collider;   // the other collider
  Ref<Rigidbody> rigidbody; // the other collider's rigid body, if any
  Vector3 relativeVelocity{0, 0, 0};
  Vector3 impulse{0, 0, 0}; // the total impulse that resolved the contact this step
  std::vector<ContactPoint> contacts;

  // The other side's rigid body object, or its collider's when it has no rigid body.
  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
};

} // namespace engine
