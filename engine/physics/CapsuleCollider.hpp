#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A capsule around `center` whose axis runs along local x, y or z (`direction` 0, 1, 2);
// `height` is measured from end to end, caps included.
class CapsuleCollider : public Collider {
public:
  static void Describe(TypeInfo<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }

  ColliderGeometry Geometry() const override {
    return {.kind = ColliderGeometry::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .direction = direction};
  }

  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

} // namespace engine
