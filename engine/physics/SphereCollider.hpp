#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A sphere of `radius` around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
  static void Describe(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
  }

  ColliderGeometry Geometry() const override {
    return {.kind = ColliderGeometry::Kind::Sphere, .center = center, .radius = radius};
  }

  Vector3 center{0, 0, 0};
  float radius = 0.5f;
};

} // namespace engine
