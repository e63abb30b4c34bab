#pragma once
// The current engine's baked navigation mesh and its query. Internal to engine/nav: game code
// uses the NavMesh facade.
#include "engine/core/Engine.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshPath.hpp"

#include <memory>
#include <vector>

namespace engine {

class NavMeshWorld : public EngineSystem {
public:
  NavMeshWorld();
  ~NavMeshWorld() override;

  static NavMeshWorld& Current() { return Engine::Current().Module<NavMeshWorld>(); }

  // With `stored`, the bake kept in its file stands in for baking when its key matches; with
  // `write`, the bake is made and stored.
  bool Build(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
             const std::vector<int>& triangles, const NavMesh::StoredBake* stored = nullptr,
             bool write = false);
  void Clear();
  bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                     NavMeshPath& path) const;

private:
  struct Baked;
  std::unique_ptr<Baked> baked_;
};

} // namespace engine
