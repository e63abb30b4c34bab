/*
 * Forwards texture loading to the current engine's RenderAssets; Add builds the texture from the
 * given size, registers it and returns that same instance.
 */
#include "engine/render/Texture.hpp"

#include "engine/render/RenderAssets.hpp"

namespace engine {

std::shared_ptr<Texture> Texture::Load(const std::string& name) {
  return RenderAssets::Current().LoadTexture(name);
}

std::shared_ptr<Texture> Texture::Add(const std::string& name, int width, int height) {
  auto texture = std::make_shared<Texture>(name, width, height);
  RenderAssets::Current().AddTexture(texture);
  return texture;
}

} // namespace engine
