#pragma once
#include "engine/math/Types.hpp"
#include "engine/nav/NavMeshBuildSettings.hpp"
#include "engine/nav/NavMeshPath.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The current engine's navigation mesh: baked from the static geometry of the loaded scenes
// (a NavMeshSurface bakes it as its scene loads), then asked for paths.
class NavMesh {
public:
  static constexpr int AllAreas = -1;

  // Where the static geometry comes from: the world triangles of the layers in the mask,
  // appended to the two lists. The physics world's CollectStaticGeometry is the usual source.
  using GeometrySource = std::function<void(int layerMask, std::vector<Vector3>& vertices,
                                            std::vector<int>& triangles)>;
  static void SetGeometrySource(GeometrySource source);

  // Bakes the geometry source's triangles; false (and no mesh) when nothing walkable came out.
  static bool Build(const NavMeshBuildSettings& settings = {});
  static bool Build(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                    const std::vector<int>& triangles);
  static void Clear();

  // A bake kept in a file (the content generator's, beside a level's template) with the key of
  // the geometry and settings it came from. Loading uses the stored mesh when its key matches
  // the geometry now; otherwise it warns, naming `name`, and bakes. Writing bakes and stores.
  struct StoredBake {
    std::filesystem::path file;
    std::string name;
  };
  enum class StoredBakes { Load, Write };
  static void SetStoredBakes(StoredBakes mode);
  static StoredBakes StoredBakesMode();
  static bool Build(const NavMeshBuildSettings& settings, const StoredBake& stored);

  // A path over the areas in areaMask between the mesh points nearest to source and target.
  // True for a complete path and for a partial one, which ends at the reachable point nearest
  // to the target; false, with no corners, when either end is off the mesh or none is baked.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                            NavMeshPath& path);
};

} // namespace engine
