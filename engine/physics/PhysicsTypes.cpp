/*
 * Ties each concrete physics component class to a fixed string name; the shared base Collider gets
 * none of its own. Scene data depends on these strings, so a class can be renamed freely but its
 * string cannot.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/ThirdPersonCharacter.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace engine {

void RegisterPhysicsTypes() {
  RegisterType<Rigidbody>("Rigidbody");
  RegisterType<BoxCollider>("BoxCollider");
  RegisterType<SphereCollider>("SphereCollider");
  RegisterType<CapsuleCollider>("CapsuleCollider");
  RegisterType<MeshCollider>("MeshCollider");
  RegisterType<WheelCollider>("WheelCollider");
  RegisterType<ThirdPersonCharacter>("ThirdPersonCharacter");
}

} // namespace engine
