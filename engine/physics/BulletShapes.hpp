#pragma once
// Bullet shapes for collider geometry, with the object's scale baked in.
#include "engine/physics/Collider.hpp"

#include <btBulletCollisionCommon.h>
#include <memory>

namespace engine {

struct BulletShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh; // the triangles a concave mesh shape points into
  Vector3 offset{0, 0, 0};              // the scaled centre, in the collider's rotated frame
  float volume = 0;                     // m³, weighs the shape in an automatic centre of mass
};

// An empty shape for geometry that cannot be built (a mesh without triangles).
BulletShape MakeShape(const ColliderGeometry& geometry, const Vector3& scale);

// True for geometry that a moving body cannot carry.
inline bool IsConcave(const ColliderGeometry& g) {
  return g.kind == ColliderGeometry::Kind::Mesh && !g.convex;
}

} // namespace engine
