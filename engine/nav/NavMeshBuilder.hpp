#pragma once
// Bakes triangles into a tiled Detour navigation mesh with Recast. Internal to engine/nav.
#include "engine/math/Types.hpp"
#include "engine/nav/NavMeshBuildSettings.hpp"

#include <DetourNavMesh.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NavMeshFree {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshData = std::unique_ptr<dtNavMesh, NavMeshFree>;

// Why the settings or the ground's size are out of what a bake can take, naming the field;
// empty when they are in range. Beyond these a bake asks for more memory than a machine has, or
// overflows its voxel counts.
std::string BakeRangeError(const NavMeshBuildSettings& settings,
                           const std::vector<Vector3>& vertices);

// Empty when the settings or the ground are out of range (logged as an error), or when the
// triangles hold no walkable ground (or refer to missing vertices).
NavMeshData BuildNavMesh(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                         const std::vector<int>& triangles);

} // namespace engine
