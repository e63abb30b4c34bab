/*
 * Holds a surface's shader, colour and queue, with textures and offsets in maps keyed by property
 * id. The overloads that take a name turn it into an id and call the id version, so both reach the
 * same entry. Load and Add hand over to RenderAssets, which keeps materials by name.
 */
#include "engine/render/Material.hpp"

#include "engine/render/RenderAssets.hpp"

namespace engine {

namespace {
constexpr int kDefaultQueue = 2000;
}

Material::Material(std::string name, std::shared_ptr<Shader> shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

// Lists the members by hand to change the name, so a new member must be added here or copies lose
// it. Shader and textures are shared with the original, not duplicated.
Material::Material(const Material& other)
    : color(other.color), name_(other.name_ + " (Instance)"), shader_(other.shader_),
      renderQueue_(other.renderQueue_), textures_(other.textures_), offsets_(other.offsets_) {}

std::shared_ptr<Material> Material::Load(const std::string& name) {
  return RenderAssets::Current().LoadMaterial(name);
}

void Material::Add(std::shared_ptr<Material> material) {
  RenderAssets::Current().AddMaterial(std::move(material));
}

int Material::MainTexId() {
  // Looked up on the first call and kept from then on.
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

int Material::renderQueue() const {
  // 0 is a valid queue; a negative number means none was set.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : kDefaultQueue;
}

std::shared_ptr<Texture> Material::GetTexture(int property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  return GetTexture(Shader::PropertyToID(property));
}

void Material::SetTexture(int property, std::shared_ptr<Texture> texture) {
  textures_[property] = std::move(texture);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  SetTexture(Shader::PropertyToID(property), std::move(texture));
}

Vector2 Material::GetTextureOffset(int property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vector2(0, 0) : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
  return GetTextureOffset(Shader::PropertyToID(property));
}

void Material::SetTextureOffset(int property, Vector2 offset) { offsets_[property] = offset; }

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
  SetTextureOffset(Shader::PropertyToID(property), offset);
}

} // namespace engine
