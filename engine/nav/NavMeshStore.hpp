#pragma once
// Baked navigation meshes kept in files, each with the key of what it was baked from. Internal
// to engine/nav.
#include "engine/nav/NavMeshBuilder.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Names the geometry and settings a mesh is baked from: equal keys bake equal meshes.
using NavMeshKey = std::uint64_t;
NavMeshKey KeyOfBake(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                     const std::vector<int>& triangles);

// Writes the mesh and its key; false when the file cannot be written.
bool WriteStoredNavMesh(const std::filesystem::path& file, NavMeshKey key, const dtNavMesh& mesh);

// The mesh stored in the file under `key`; empty, with `why` saying what was found instead,
// for a missing, unreadable, corrupt or truncated file and for one baked from something else.
NavMeshData ReadStoredNavMesh(const std::filesystem::path& file, NavMeshKey key, std::string& why);

} // namespace engine
