/*
 * Builds a Bullet shape from collider geometry, multiplying the scale into the dimensions or
 * vertices. MakeShape picks one builder by kind, and each returns the shape with its scaled centre
 * and a volume. Sizes use the absolute scale, while the centre keeps its sign, so a mirrored
 * object moves its shape without turning it inside out.
 */
#include "engine/physics/BulletShapes.hpp"

#include "engine/physics/BulletMath.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

BulletShape Box(const ColliderGeometry& g, const Vector3& scale) {
  // Bullet's box takes half extents: size 2 at scale -3 gives 3. The factor 8 below turns their
  // product back into the full volume.
  Vector3 extent = glm::abs(g.size * scale) * 0.5f;
  return {std::make_unique<btBoxShape>(ToBt(extent)), nullptr, g.center * scale,
          8 * extent.x * extent.y * extent.z};
}

BulletShape Sphere(const ColliderGeometry& g, const Vector3& scale) {
  Vector3 s = glm::abs(scale);
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes 1.5.
  float radius = std::abs(g.radius) * std::max({s.x, s.y, s.z});
  return {std::make_unique<btSphereShape>(radius), nullptr, g.center * scale,
          4.0f / 3.0f * kPi * radius * radius * radius};
}

BulletShape Capsule(const ColliderGeometry& g, const Vector3& scale) {
  Vector3 s = glm::abs(scale);
  int axis = std::clamp(g.direction, 0, 2);
  float across = axis == 0   ? std::max(s.y, s.z)
                 : axis == 1 ? std::max(s.x, s.z)
                             : std::max(s.x, s.y);
  float radius = std::abs(g.radius) * across;
  // Bullet measures only the part between the caps: height 2 with radius 0.5 leaves 1. A height
  // below the diameter leaves 0, which makes a sphere.
  float cylinder = std::max(0.0f, std::abs(g.height) * s[axis] - 2 * radius);
  std::unique_ptr<btCollisionShape> shape;
  if (axis == 0)
    shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
  else if (axis == 1)
    shape = std::make_unique<btCapsuleShape>(radius, cylinder);
  else
    shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  // The two caps together make one full sphere.
  float volume = kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
  return {std::move(shape), nullptr, g.center * scale, volume};
}

bool ValidMesh(const ColliderGeometry& g) {
  if (!g.vertices || !g.triangles || g.triangles->size() < 3) return false;
  int count = static_cast<int>(g.vertices->size());
  return std::all_of(g.triangles->begin(), g.triangles->end(),
                     [count](int i) { return i >= 0 && i < count; });
}

float BoundsVolume(const std::vector<Vector3>& points, const Vector3& scale) {
  // The inverted start values need at least one point to become real bounds; ValidMesh ensures
  // that, since its indices must name existing vertices. A flat mesh gives volume 0.
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (auto& p : points) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  Vector3 d = hi - lo;
  return d.x * d.y * d.z;
}

BulletShape Mesh(const ColliderGeometry& g, const Vector3& scale) {
  if (!ValidMesh(g)) return {};
  const auto& vertices = *g.vertices;
  const auto& triangles = *g.triangles;
  float volume = BoundsVolume(vertices, scale);
  if (g.convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Only vertices that a triangle uses shape the hull. Passing false puts off the bounds update
    // until all points are in.
    for (int index : triangles)
      hull->addPoint(ToBt(vertices[static_cast<size_t>(index)] * scale), false);
    hull->recalcLocalAabb();
    return {std::move(hull), nullptr, Vector3(0), volume};
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    mesh->addTriangle(ToBt(vertices[static_cast<size_t>(triangles[i])] * scale),
                      ToBt(vertices[static_cast<size_t>(triangles[i + 1])] * scale),
                      ToBt(vertices[static_cast<size_t>(triangles[i + 2])] * scale));
  // The shape keeps a pointer to the triangle data without owning it, so both are returned
  // together and must live equally long.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  return {std::move(shape), std::move(mesh), Vector3(0), volume};
}

} // namespace

BulletShape MakeShape(const ColliderGeometry& geometry, const Vector3& scale) {
  switch (geometry.kind) {
  case ColliderGeometry::Kind::Box:
    return Box(geometry, scale);
  case ColliderGeometry::Kind::Sphere:
    return Sphere(geometry, scale);
  case ColliderGeometry::Kind::Capsule:
    return Capsule(geometry, scale);
  case ColliderGeometry::Kind::Mesh:
    return Mesh(geometry, scale);
  case ColliderGeometry::Kind::None:
    break;
  }
  return {};
}

} // namespace engine
