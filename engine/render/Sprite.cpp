/*
 * Forwards sprite loading and registration to the current engine's RenderAssets, which holds the
 * shared instances.
 */
#include "engine/render/Sprite.hpp"

#include "engine/render/RenderAssets.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
  return RenderAssets::Current().LoadSprite(name);
}

void Sprite::Add(std::shared_ptr<Sprite> sprite) { RenderAssets::Current().AddSprite(sprite); }

} // namespace engine
