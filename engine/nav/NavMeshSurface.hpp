#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/nav/NavMeshBuildSettings.hpp"

namespace engine {

// A scene's navigation mesh: baked from the scene's static geometry when the surface is
// enabled (as its scene loads), removed when it is disabled or destroyed.
class NavMeshSurface : public Behaviour {
public:
  static void Describe(TypeInfo<NavMeshSurface>& t) {
    t.Field("settings", &NavMeshSurface::settings)
        .Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
  }

  // Bakes again, for geometry that moved or appeared since.
  void BuildNavMesh();

  NavMeshBuildSettings settings;

protected:
  void OnEnable() override { BuildNavMesh(); }
  void OnDisable() override;
};

} // namespace engine
