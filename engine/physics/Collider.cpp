/*
 * Reports each collider's lifetime and changes to the physics world, and finds the object behind a
 * collision. Destruction and changes go through Find, so they do nothing when it returns no world.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::Collider() { PhysicsWorld::Current().Register(*this); }

Collider::~Collider() {
  if (auto* world = PhysicsWorld::Find()) world->Unregister(*this);
}

void Collider::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (auto* world = PhysicsWorld::Find()) world->MarkChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// The body takes precedence, since its object may be a parent of the collider's. With neither
// reference set, the result is null.
GameObject* Collision::gameObject() const {
  if (Rigidbody* body = rigidbody.Get()) return &body->gameObject();
  Collider* other = collider.Get();
  return other ? &other->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* object = gameObject();
  return object ? &object->transform() : nullptr;
}

} // namespace engine
