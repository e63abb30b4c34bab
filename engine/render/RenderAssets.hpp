#pragma once
#include "engine/core/Engine.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// The shaders, textures, sprites and materials of one engine, each loaded once by name and
// shared by everything that names it. Assets added in memory take precedence over files.
class RenderAssets : public EngineSystem {
public:
  static RenderAssets& Current() { return Engine::Current().Module<RenderAssets>(); }
  RenderAssets();

  std::shared_ptr<Shader> FindShader(const std::string& name) const;
  std::shared_ptr<Shader> AddShader(const std::string& name, int renderQueue);

  std::shared_ptr<Texture> LoadTexture(const std::string& name);
  void AddTexture(std::shared_ptr<Texture> texture);
  std::shared_ptr<Sprite> LoadSprite(const std::string& name);
  void AddSprite(std::shared_ptr<Sprite> sprite);
  std::shared_ptr<Material> LoadMaterial(const std::string& name);
  void AddMaterial(std::shared_ptr<Material> material);

  // Drops the textures, sprites and materials read from files that nothing uses any more (this
  // cache holds their only reference); asked for again, they are read anew. Assets added in
  // memory stay, since no file would bring them back. Returns how many went.
  size_t UnloadUnusedAssets();

private:
  std::shared_ptr<Texture> ReadTexture(const std::string& name) const;
  std::shared_ptr<Sprite> ReadSprite(const std::string& name);
  std::shared_ptr<Material> ReadMaterial(const std::string& name) const;

  std::map<std::string, std::shared_ptr<Shader>> shaders_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::set<const void*> readFromFiles_;
};

} // namespace engine
