#pragma once
#include "engine/math/Types.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangles (three vertices each, no index buffer) of a shape with its outward normals.
struct MeshData {
  std::vector<MeshVertex> vertices;
};

// The built-in shapes at their usual unit sizes, centred on the origin: Cube (1 m), Sphere
// (0.5 m radius), Cylinder (0.5 m radius, 2 m tall), Capsule (the same outline, rounded ends),
// Plane (10 × 10 m, facing up), Quad (1 × 1 m, facing -z). Nothing for other names.
std::optional<MeshData> MakePrimitive(const std::string& name);
// Triangles given as vertices and three indices each, with a flat normal per triangle and
// texture coordinates from the ground plane (x, z). Triangles with an index outside the
// vertices are left out.
MeshData MakeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

} // namespace engine
