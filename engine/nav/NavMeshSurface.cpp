#include "engine/nav/NavMeshSurface.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {
namespace {

// A template's stored bake sits beside it: <template>.navmesh.
std::filesystem::path StoredFile(const std::string& templateFile) {
  return Engine::Current().assetsDir() / "templates" / (templateFile + ".navmesh");
}

// The stored bake of the newest root of the scene copied from a template file: the level that
// the scene's controller placed. Loading asks for one whose file is there; writing makes it.
const std::string* StoredTemplate(const Scene* scene, bool write) {
  if (!scene) return nullptr;
  const GameObject* newest = nullptr;
  for (const GameObject* root : scene->GetRootGameObjects()) {
    const std::string* file = root->templateFile();
    if (!file || (newest && newest->GetInstanceID() > root->GetInstanceID())) continue;
    if (write || std::filesystem::exists(StoredFile(*file))) newest = root;
  }
  return newest ? newest->templateFile() : nullptr;
}

} // namespace

void NavMeshSurface::BuildNavMesh() {
  bool write = NavMesh::StoredBakesMode() == NavMesh::StoredBakes::Write;
  const std::string* stored = StoredTemplate(gameObject().scene(), write);
  bool built =
      stored ? NavMesh::Build(settings, {StoredFile(*stored), *stored}) : NavMesh::Build(settings);
  if (!built) Log::Warning("The navigation mesh found no walkable ground", this);
}

void NavMeshSurface::OnDisable() { NavMesh::Clear(); }

} // namespace engine
