#pragma once

namespace engine {

// Registers the physics components under the names scene data uses (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, WheelCollider, ThirdPersonCharacter).
void RegisterPhysicsTypes();

} // namespace engine
