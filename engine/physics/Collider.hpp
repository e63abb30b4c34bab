#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;

// A collider's shape in its object's local space, before the object's scale is applied.
struct ColliderGeometry {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};                          // box
  float radius = 0.5f;                            // sphere, capsule
  float height = 2;                               // capsule, from end to end
  int direction = 1;                              // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vector3>* vertices = nullptr; // mesh
  const std::vector<int>* triangles = nullptr;    // mesh, three indices per triangle
  bool convex = false;                            // mesh: use its convex hull
  uint32_t revision = 0;                          // mesh: raised by every SetMesh

  bool operator==(const ColliderGeometry&) const = default;
};

// The base of every collider. It takes part in the physics world while it is enabled and its
// object is active in the hierarchy; it moves with the nearest rigid body on its object or a
// parent, and is static without one. The tag and layer are those of its object.
class Collider : public Component {
public:
  static void Describe(TypeInfo<Collider>& t) {
    t.Field("enabled", &Collider::enabled_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction);
  }

  Collider();
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // The rigid body this collider moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderGeometry Geometry() const = 0;
  // Written shape fields (center, size, radius...) or friction are read again when the collider
  // is next moved, enabled or activated, or at once after this call: the world does not look
  // at resting colliders.
  void ShapeChanged();

  // Surface friction; where two colliders slide on each other the product of theirs applies.
  // A body takes the lowest of its colliders'.
  float friction = 0.6f;

private:
  friend class PhysicsWorld;
  friend struct PhysicsScene;
  bool enabled_ = true;
  bool isTrigger_ = false;
  int slot_ = -1; // the physics world's record of this collider
};

} // namespace engine
