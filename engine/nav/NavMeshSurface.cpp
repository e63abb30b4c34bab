/*
 * Bakes the shared navigation mesh from this component's settings and clears it when the component
 * is disabled.
 */
#include "engine/nav/NavMeshSurface.hpp"

#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

void NavMeshSurface::BuildNavMesh() {
  if (!NavMesh::Build(settings)) Log::Warning("The navigation mesh found no walkable ground", this);
}

void NavMeshSurface::OnDisable() { NavMesh::Clear(); }

} // namespace engine
