#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A triangle mesh in the object's local space. Static or on a kinematic body it collides as
// given; on a moving body only its convex hull can (`convex`), so without it the collider is left
// out there, with a warning.
class MeshCollider : public Collider {
public:
  static void Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>()
        .Field("vertices", &MeshCollider::vertices_)
        .Field("triangles", &MeshCollider::triangles_)
        .Field("convex", &MeshCollider::convex);
  }

  // Replaces the mesh; `triangles` holds three vertex indices per triangle.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++revision_;
    ShapeChanged();
  }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

  ColliderGeometry Geometry() const override {
    return {.kind = ColliderGeometry::Kind::Mesh,
            .vertices = &vertices_,
            .triangles = &triangles_,
            .convex = convex,
            .revision = revision_};
  }

  bool convex = false;

private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  uint32_t revision_ = 0;
};

} // namespace engine
