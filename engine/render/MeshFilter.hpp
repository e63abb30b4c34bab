#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

#include <string>

namespace engine {

// The shape a MeshRenderer on the same object draws: a built-in primitive by name ("Cube",
// "Sphere", "Cylinder", "Capsule", "Plane", "Quad"), each of the usual unit size, scaled by the
// transform. The colour tints the renderer's material, so scene data can colour a shape without
// a material asset of its own.
class MeshFilter : public Component {
public:
  static void Describe(TypeInfo<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh).Field("color", &MeshFilter::color);
  }

  std::string mesh = "Cube";
  Color color{1, 1, 1, 1};
};

} // namespace engine
