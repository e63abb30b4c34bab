#pragma once
#include "engine/core/Engine.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/Physics.hpp"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsScene;

// The current engine's physics world: it keeps Bullet in line with the rigid bodies and
// colliders, steps it once per fixed step and sends the contact reports. Made with the first
// physics component of an engine.
class PhysicsWorld : public EngineSystem {
public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Current() { return Engine::Current().Module<PhysicsWorld>(); }
  // The current engine's world, without making one.
  static PhysicsWorld* Find();

  void PhysicsStep(float fixedDeltaTime) override;
  void OnObjectDestroyed(GameObject& object) override;

  // Brings in bodies and colliders made, moved, switched or reshaped since the last step.
  void SyncTransforms();

  struct RayQuery {
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int layerMask;
    bool hitTriggers;
    const Rigidbody* ignore = nullptr; // this body's colliders are not hit
  };
  bool Raycast(const RayQuery& query, RaycastHit* hit);
  void CollectStaticGeometry(int layerMask, std::vector<Vector3>& vertices,
                             std::vector<int>& triangles);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  bool queriesHitTriggers = true;

  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // The collider's switches or shape changed: it is looked at again in the next sync.
  void MarkChanged(Collider& collider);

private:
  // Takes the collider out of the world for good; its contacts end with reports when `report`.
  void Drop(Collider& collider, bool report);

  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<PhysicsScene> scene_;
};

} // namespace engine
