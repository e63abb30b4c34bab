/*
 * Gathers the distinct materials used below this object with their present render queues, and
 * writes the listed queues back on request.
 */
#include "game/performance/Optimize_Materials.hpp"

#include "engine/render/Renderer.hpp"

#include <algorithm>

void Optimize_Materials::FetchChildMaterials() {
  allMaterials.clear();
  sharedMats.clear();
  // Empty material slots are skipped. The search compares pointers, so two separate materials with
  // equal settings both stay.
  for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>(InlcudeInactive))
    for (const auto& material : renderer->sharedMaterials())
      if (material && std::ranges::find(sharedMats, material) == sharedMats.end())
        sharedMats.push_back(material);
  for (const auto& material : sharedMats)
    allMaterials.emplace_back(material, material->renderQueue());
  std::ranges::stable_sort(allMaterials, {}, &SharedMaterial::renderQueue);
}

void Optimize_Materials::SetRenderQueues() {
  for (const auto& entry : allMaterials)
    if (entry.material) entry.material->SetRenderQueue(entry.renderQueue);
}
