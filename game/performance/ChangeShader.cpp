/*
 * Walks the renderers under its object and gathers their distinct materials in listMat; one method
 * logs their shaders, the other replaces them. The materials are shared, not copied, so a
 * conversion also shows on objects elsewhere that use the same ones.
 */
#include "game/performance/ChangeShader.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace {

bool Listed(const std::vector<std::shared_ptr<engine::Material>>& list,
            const std::shared_ptr<engine::Material>& material) {
  // Compares pointers, so two materials with the same name count as two.
  return std::ranges::find(list, material) != list.end();
}

} // namespace

void ChangeShader::GetShadersName() {
  listMat.clear();
  for (auto* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    for (const auto& material : renderer->sharedMaterials()) {
      if (Listed(listMat, material)) continue;
      listMat.push_back(material);
      if (material && material->shader())
        engine::Log::Info(fmt::format("{} ({})", material->shader()->name(), material->name()),
                          renderer);
      else
        engine::Log::Error(material ? "A material without a shader" : "An empty material slot",
                           renderer);
    }
  }
  engine::Log::Info(fmt::format("{} Materials Found!", listMat.size()));
}

void ChangeShader::ConvertShader() {
  // Looked up before listMat is cleared, so an unknown target name leaves the earlier list as it
  // was.
  auto shader = engine::Shader::Find(toShader);
  if (!shader) return engine::Log::Error("~Shader Not Found : " + toShader, this);
  listMat.clear();
  for (auto* renderer : GetComponentsInChildren<engine::Renderer>(true))
    for (const auto& material : renderer->sharedMaterials())
      if (material && material->shader() && material->shader()->name() == fromShader &&
          !Listed(listMat, material))
        listMat.push_back(material);
  // A second pass, so the search by the old shader's name is finished before any material changes.
  for (const auto& material : listMat)
    material->SetShader(shader);
  engine::Log::Info(fmt::format("{} Materials Converted Into : {}", listMat.size(), toShader));
}
