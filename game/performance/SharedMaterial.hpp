/*
 * Pairs shared ownership of a material with a queue number stored apart from the material's own,
 * and describes both to the type registry.
 */
#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Material.hpp"

#include <memory>

// A material with the render queue recorded for it.
struct SharedMaterial {
  static void Describe(engine::TypeInfo<SharedMaterial>& t) {
    t.Field("material", &SharedMaterial::material)
        .Field("renderQueue", &SharedMaterial::renderQueue);
  }

  // An entry made this way has no material, and SetRenderQueues skips it.
  SharedMaterial() = default;
  SharedMaterial(std::shared_ptr<engine::Material> material, int queue)
      : material(std::move(material)), renderQueue(queue) {}

  std::shared_ptr<engine::Material> material;
  int renderQueue = 0;
};
