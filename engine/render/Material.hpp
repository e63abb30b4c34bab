#pragma once
#include "engine/math/Types.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Surface settings shared by every renderer that draws with it: a shader, a colour, textures by
// property ("_MainTex" is the main texture) with their offsets, and a render queue. A renderer
// that asks for its own material gets a copy, so changes to it stay on that renderer.
class Material {
public:
  explicit Material(std::string name, std::shared_ptr<Shader> shader = nullptr);
  // The copy a renderer takes for itself: the same settings, named "<name> (Instance)".
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  // The material of the running engine: one added with Add, else
  // assets/materials/<name>.material.json ({"shader", "color", "mainTexture", "renderQueue"});
  // nullptr with a logged error when there is neither.
  static std::shared_ptr<Material> Load(const std::string& name);
  static void Add(std::shared_ptr<Material> material);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  // The queue set on the material, else its shader's (2000 without a shader).
  int renderQueue() const;
  // -1 returns to the shader's queue.
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  Color color{1, 1, 1, 1};

  std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MainTexId(), texture); }
  std::shared_ptr<Texture> GetTexture(int property) const;
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(int property, std::shared_ptr<Texture> texture);
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);

  Vector2 GetTextureOffset(int property) const;
  Vector2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(int property, Vector2 offset);
  void SetTextureOffset(const std::string& property, Vector2 offset);
  Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTexId(), offset); }

private:
  static int MainTexId();

  std::string name_;
  std::shared_ptr<Shader> shader_;
  int renderQueue_ = -1;
  std::map<int, std::shared_ptr<Texture>> textures_;
  std::map<int, Vector2> offsets_;
};

template <> struct Codec<std::shared_ptr<Material>> : NamedAssetCodec<Material, &Material::Load> {};

} // namespace engine
