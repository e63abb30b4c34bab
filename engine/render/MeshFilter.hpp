#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

#include <string>
#include <vector>

namespace engine {

// The shape a MeshRenderer on the same object draws: a built-in primitive by name ("Cube",
// "Sphere", "Cylinder", "Capsule", "Plane", "Quad"), each of the usual unit size, scaled by the
// transform; or, when it has vertices, its own triangles in the object's local space (three
// vertex indices each, as a MeshCollider takes them). The colour tints the renderer's
// material, so scene data can colour a shape without a material asset of its own.
class MeshFilter : public Component {
public:
  static void Describe(TypeInfo<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh)
        .Field("color", &MeshFilter::color)
        .Field("vertices", &MeshFilter::vertices)
        .Field("triangles", &MeshFilter::triangles);
  }

  std::string mesh = "Cube";
  Color color{1, 1, 1, 1};
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

} // namespace engine
