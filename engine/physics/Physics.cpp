/*
 * Forwards static calls to the current engine's physics world, looked up anew on each call, so no
 * state is kept here. Both raycasts meet in one helper that settles the trigger choice; the world
 * then syncs moved objects before casting. A hit stores only its collider, and its body and
 * transform are derived from that when asked.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Ref<Rigidbody> RaycastHit::rigidbody() const {
  Collider* hit = collider.Get();
  return Ref<Rigidbody>(hit ? hit->attachedRigidbody() : nullptr);
}

// A box on a child object of a car body yields the car's transform, not the box's. Null once the
// collider reference is empty.
Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody().Get()) return &body->transform();
  Collider* hit = collider.Get();
  return hit ? &hit->transform() : nullptr;
}

namespace {
// Ignore yields false simply by not being Collide; only UseGlobal reads the world's flag. On a
// miss `hit` keeps its old contents, and it may be null.
bool Cast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
          int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                         ? world.queriesHitTriggers
                         : triggers == QueryTriggerInteraction::Collide;
  return world.Raycast({origin, direction, maxDistance, layerMask, hitTriggers}, hit);
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return Cast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Cast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }

// Colliders attached to a body are left out, even a kinematic one.
void Physics::CollectStaticGeometry(int layerMask, std::vector<Vector3>& vertices,
                                    std::vector<int>& triangles) {
  PhysicsWorld::Current().CollectStaticGeometry(layerMask, vertices, triangles);
}

} // namespace engine
