/*
 * Keeps shaders, textures, sprites and materials by name, and reads all but shaders from files
 * when first asked. The Load methods go through Cached, which returns the held asset or calls the
 * matching Read method and stores its result. The Add methods put in assets made by code,
 * replacing one of the same name. readFromFiles_ records the addresses of assets that were read,
 * since UnloadUnusedAssets may drop only those, and only when the cache is their last holder.
 * Assets lead to others: loading a sprite can load its texture.
 */
#include "engine/render/RenderAssets.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Log.hpp"

#include <array>
#include <fmt/format.h>
#include <fstream>

namespace engine {
namespace {

struct BuiltInShader {
  const char* name;
  int renderQueue;
};

// The constructor adds each of these. ReadMaterial starts from "Standard", so that name has to
// stay.
constexpr BuiltInShader kBuiltInShaders[] = {
    {"Standard", 2000},       {"Mobile/Diffuse", 2000},     {"Mobile/Unlit", 2000},
    {"Unlit/Color", 2000},    {"Unlit/Texture", 2000},      {"Unlit/Transparent", 3000},
    {"Legacy/Diffuse", 2000}, {"Legacy/Transparent", 3000}, {"Sprites/Default", 3000},
    {"UI/Default", 3000},     {"Particles/Unlit", 3000},    {"Skybox/Procedural", 1000},
};

template <class A, class Read>
std::shared_ptr<A> Cached(std::map<std::string, std::shared_ptr<A>>& cache, const std::string& name,
                          std::set<const void*>& readFromFiles, Read read) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto asset = read(name);
  // A failed read is not stored, so the next request for the name tries the file again.
  if (asset) {
    cache[name] = asset;
    readFromFiles.insert(asset.get());
  }
  return asset;
}

template <class A>
size_t DropUnused(std::map<std::string, std::shared_ptr<A>>& cache,
                  std::set<const void*>& readFromFiles) {
  return std::erase_if(cache, [&](const auto& entry) {
    const auto& [name, asset] = entry;
    // A count of 1 means the cache's own pointer is the last one. Assets added by code are not in
    // the set and stay, even when nothing else holds them.
    if (asset.use_count() > 1 || !readFromFiles.contains(asset.get())) return false;
    // The address must go with the asset: a later asset could be allocated at the same place and
    // would pass for one read from a file.
    readFromFiles.erase(asset.get());
    return true;
  });
}

// Width and height from the IHDR chunk that every PNG file starts with.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width
  // at 16 and height at 20. A shorter file fails the read.
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin())) return false;
  // PNG stores numbers with the highest byte first: 00 00 02 80 gives 640.
  auto big = [&](int at) {
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                            header[at + 3]);
  };
  width = big(16);
  height = big(20);
  return true;
}

template <class V> void ReadMember(const Json& json, const char* key, V& value, ReadContext& ctx) {
  auto it = json.find(key);
  // A missing key leaves the value alone, so callers set their defaults before the call.
  if (it == json.end()) return;
  ctx.path.push_back(key);
  Codec<V>::Read(*it, value, ctx);
  ctx.path.pop_back();
}

// Logs every error and is true only when there were none, so a single bad member rejects the whole
// asset.
bool ReportErrors(const ReadContext& ctx, const std::filesystem::path& file) {
  for (auto& error : ctx.errors)
    Log::Error(fmt::format("{}: {}", file.generic_string(), error));
  return ctx.errors.empty();
}

} // namespace

RenderAssets::RenderAssets() {
  for (auto& shader : kBuiltInShaders)
    AddShader(shader.name, shader.renderQueue);
}

std::shared_ptr<Shader> RenderAssets::FindShader(const std::string& name) const {
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> RenderAssets::AddShader(const std::string& name, int renderQueue) {
  // Materials that already hold a replaced shader keep the old one.
  return shaders_[name] = std::make_shared<Shader>(name, renderQueue);
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(const std::string& name) {
  return Cached(textures_, name, readFromFiles_,
                [this](const std::string& n) { return ReadTexture(n); });
}

void RenderAssets::AddTexture(std::shared_ptr<Texture> texture) {
  if (!texture) return;
  // From here on the texture counts as added by code, even if it was first read from a file, so
  // unloading leaves it in place.
  readFromFiles_.erase(texture.get());
  // std::move is only a cast, so name() still has its texture when the key is worked out; the
  // pointer is emptied by the assignment after that.
  textures_[texture->name()] = std::move(texture);
}

std::shared_ptr<Sprite> RenderAssets::LoadSprite(const std::string& name) {
  return Cached(sprites_, name, readFromFiles_,
                [this](const std::string& n) { return ReadSprite(n); });
}

void RenderAssets::AddSprite(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  readFromFiles_.erase(sprite.get());
  sprites_[sprite->name()] = std::move(sprite);
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& name) {
  return Cached(materials_, name, readFromFiles_,
                [this](const std::string& n) { return ReadMaterial(n); });
}

void RenderAssets::AddMaterial(std::shared_ptr<Material> material) {
  if (!material) return;
  readFromFiles_.erase(material.get());
  materials_[material->name()] = std::move(material);
}

size_t RenderAssets::UnloadUnusedAssets() {
  // Sprites and materials hold textures: they go first, so the textures they held can follow.
  const size_t users =
      DropUnused(sprites_, readFromFiles_) + DropUnused(materials_, readFromFiles_);
  // A statement of its own, because the operands of one sum could run in any order.
  return users + DropUnused(textures_, readFromFiles_);
}

std::shared_ptr<Texture> RenderAssets::ReadTexture(const std::string& name) const {
  auto file = Engine::Current().assetsDir() / "textures" / (name + ".png");
  int width = 0, height = 0;
  // A missing file and one that is not a PNG end in the same message. Only the size is taken; the
  // pixels are not read.
  if (!ReadPngSize(file, width, height)) {
    Log::Error(fmt::format("Texture '{}' not found ({})", name, file.generic_string()));
    return nullptr;
  }
  return std::make_shared<Texture>(name, width, height);
}

std::shared_ptr<Sprite> RenderAssets::ReadSprite(const std::string& name) {
  auto file = Engine::Current().assetsDir() / "sprites" / (name + ".sprite.json");
  if (!std::filesystem::exists(file)) {
    // A texture imported as a single sprite: the whole image.
    auto texture = LoadTexture(name);
    // ReadTexture has already logged the error.
    if (!texture) return nullptr;
    TextureRect whole{0, 0, static_cast<float>(texture->width()),
                      static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(name, texture, whole);
  }
  auto json = AssetDatabase::ReadJsonFile(file);
  if (!json || !json->is_object()) return nullptr;
  ReadContext ctx;
  std::shared_ptr<Texture> texture;
  Vector4 rect{0, 0, 0, 0};
  ReadMember(*json, "texture", texture, ctx);
  // The whole image is the default, so the texture has to be read before "rect": one of 64 by 32
  // gives 0, 0, 64, 32 unless the file sets its own.
  if (texture) rect = {0, 0, texture->width(), texture->height()};
  ReadMember(*json, "rect", rect, ctx);
  auto sprite =
      std::make_shared<Sprite>(name, texture, TextureRect{rect.x, rect.y, rect.z, rect.w});
  ReadMember(*json, "pivot", sprite->pivot, ctx);
  ReadMember(*json, "pixelsPerUnit", sprite->pixelsPerUnit, ctx);
  ReadMember(*json, "border", sprite->border, ctx);
  return ReportErrors(ctx, file) ? sprite : nullptr;
}

std::shared_ptr<Material> RenderAssets::ReadMaterial(const std::string& name) const {
  auto file = Engine::Current().assetsDir() / "materials" / (name + ".material.json");
  auto json = AssetDatabase::ReadJsonFile(file);
  if (!json || !json->is_object()) {
    Log::Error(fmt::format("Material '{}' not found ({})", name, file.generic_string()));
    return nullptr;
  }
  ReadContext ctx;
  std::shared_ptr<Shader> shader = FindShader("Standard");
  std::shared_ptr<Texture> mainTexture;
  // -1 leaves the queue to the shader when the file gives none.
  int renderQueue = -1;
  ReadMember(*json, "shader", shader, ctx);
  // Made only now because the constructor takes the shader; the colour is then read straight into
  // the material.
  auto material = std::make_shared<Material>(name, shader);
  ReadMember(*json, "color", material->color, ctx);
  ReadMember(*json, "mainTexture", mainTexture, ctx);
  ReadMember(*json, "renderQueue", renderQueue, ctx);
  material->SetMainTexture(mainTexture);
  material->SetRenderQueue(renderQueue);
  // On nullptr Cached stores nothing, so a half-read material never reaches the cache.
  return ReportErrors(ctx, file) ? material : nullptr;
}

} // namespace engine
