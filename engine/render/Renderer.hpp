#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Material.hpp"

#include <memory>
#include <vector>

namespace engine {

// What draws an object: its material slots. The shared materials are the assets themselves;
// `material()` and `materials()` give this renderer copies of its own on first use (and put them
// in its slots), so changing them changes no other renderer.
class Renderer : public Behaviour {
public:
  static void Describe(TypeInfo<Renderer>& t) {
    t.Field("sharedMaterials", &Renderer::sharedMaterials_);
  }

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot, or nullptr.
  std::shared_ptr<Material> sharedMaterial() const;
  // Replaces the first slot (makes one when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);

  std::vector<std::shared_ptr<Material>> materials();
  std::shared_ptr<Material> material();

private:
  std::shared_ptr<Material> OwnCopy(size_t slot);

  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::vector<const Material*> copies_; // the copies this renderer made for itself
};

// A renderer of a mesh (headless: its material state only).
class MeshRenderer : public Renderer {
public:
  static void Describe(TypeInfo<MeshRenderer>& t) { t.Base<Renderer>(); }
};

} // namespace engine
