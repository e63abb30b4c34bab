/*
 * Manages a renderer's material slots, where shared access hands out what a slot holds and own
 * access first swaps in a private copy. Both work on the same list, so after material() the shared
 * getters return the copy too.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  sharedMaterials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials_.empty())
    sharedMaterials_.push_back(std::move(material));
  else
    sharedMaterials_.front() = std::move(material);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
  auto& current = sharedMaterials_[slot];
  // Copies are recognised by address, so repeated calls return the same material instead of
  // copying a copy; an empty slot stays null.
  if (!current || std::ranges::find(copies_, current.get()) != copies_.end()) return current;
  current = std::make_shared<Material>(*current);
  copies_.push_back(current.get());
  return current;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t slot = 0; slot < sharedMaterials_.size(); ++slot)
    OwnCopy(slot);
  return sharedMaterials_;
}

std::shared_ptr<Material> Renderer::material() {
  return sharedMaterials_.empty() ? nullptr : OwnCopy(0);
}

} // namespace engine
