/*
 * Checks the renderer, then the slot index, then the slot's content, and leaves at the first
 * failure with one logged error and a null result.
 */
#include "game/vehicles/TrackMaterial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <string>

std::shared_ptr<engine::Material> TrackMaterial(const engine::Ref<engine::MeshRenderer>& renderer,
                                                int index, const engine::Component& owner) {
  // Returns a plain nullptr, which becomes an empty shared_ptr at each return of the outer
  // function.
  auto refuse = [&](const std::string& why) {
    engine::Log::Error(
        fmt::format("{} on '{}' cannot scroll its track: {}", owner.TypeName(), owner.name(), why),
        &owner);
    return nullptr;
  };
  if (!renderer) return refuse("it has no renderer (chainRenderer)");
  const auto& materials = renderer->sharedMaterials();
  // The negative test comes first because the cast would turn -1 into a huge value. With two
  // materials, 0 and 1 pass and 2 is refused.
  if (index < 0 || static_cast<size_t>(index) >= materials.size())
    return refuse(fmt::format("the renderer of '{}' has no material {} (matIndex; it has {})",
                              renderer->name(), index, materials.size()));
  const auto& material = materials[static_cast<size_t>(index)];
  if (!material)
    return refuse(
        fmt::format("material {} of the renderer of '{}' is empty", index, renderer->name()));
  // Shares ownership of the renderer's own material instead of cloning it, so a changed offset
  // shows on everything drawn with it.
  return material;
}
