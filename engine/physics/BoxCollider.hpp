#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A box of `size`, centred on `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
  static void Describe(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
  }

  ColliderGeometry Geometry() const override {
    return {.kind = ColliderGeometry::Kind::Box, .center = center, .size = size};
  }

  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
};

} // namespace engine
