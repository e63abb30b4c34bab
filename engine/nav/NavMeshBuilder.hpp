#pragma once
// Bakes triangles into a tiled Detour navigation mesh with Recast. Internal to engine/nav.
#include "engine/math/Types.hpp"
#include "engine/nav/NavMeshBuildSettings.hpp"

#include <DetourNavMesh.h>
#include <memory>
#include <vector>

namespace engine {

struct NavMeshFree {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshData = std::unique_ptr<dtNavMesh, NavMeshFree>;

// Empty when the triangles hold no walkable ground (or refer to missing vertices).
NavMeshData BuildNavMesh(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                         const std::vector<int>& triangles);

} // namespace engine
