/*
 * Forwards bakes, clears and path queries to the current NavMeshWorld, and keeps just the geometry
 * source and the stored-bake mode itself. Both are shared by the whole process, whichever world is
 * current. Builds without explicit triangles gather them from the source first, so
 * SetGeometrySource has to come before them.
 */
#include "engine/nav/NavMesh.hpp"

#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshWorld.hpp"

namespace engine {
namespace {
// Constructed on the first call, so code that runs during static initialization can already set
// it.
NavMesh::GeometrySource& Source() {
  static NavMesh::GeometrySource source;
  return source;
}
NavMesh::StoredBakes& Mode() {
  static NavMesh::StoredBakes mode = NavMesh::StoredBakes::Load;
  return mode;
}
} // namespace

void NavMesh::SetGeometrySource(GeometrySource source) { Source() = std::move(source); }

void NavMesh::SetStoredBakes(StoredBakes mode) { Mode() = mode; }
NavMesh::StoredBakes NavMesh::StoredBakesMode() { return Mode(); }

namespace {
// Without a source both lists stay empty and the caller still goes on to build with them.
void Collect(const NavMeshBuildSettings& settings, std::vector<Vector3>& vertices,
             std::vector<int>& triangles) {
  if (Source())
    Source()(settings.layerMask, vertices, triangles);
  else
    Log::Warning("No navigation geometry source is set; the navigation mesh stays empty");
}
} // namespace

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Collect(settings, vertices, triangles);
  return Build(settings, vertices, triangles);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings, const StoredBake& stored) {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Collect(settings, vertices, triangles);
  // The mode is read at each build, so SetStoredBakes affects later builds only.
  return NavMeshWorld::Current().Build(settings, vertices, triangles, &stored,
                                       Mode() == StoredBakes::Write);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                    const std::vector<int>& triangles) {
  return NavMeshWorld::Current().Build(settings, vertices, triangles);
}

void NavMesh::Clear() { NavMeshWorld::Current().Clear(); }

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                            NavMeshPath& path) {
  return NavMeshWorld::Current().CalculatePath(source, target, areaMask, path);
}

} // namespace engine
