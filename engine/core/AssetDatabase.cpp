#include "engine/core/AssetDatabase.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneBuilder.hpp"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace engine {

AssetDatabase::AssetDatabase(Engine& engine) : engine_(engine) {}

AssetDatabase::~AssetDatabase() {
  cache_.clear();
  roots_.clear();
}

GameObject& AssetDatabase::CreateObject(const std::string& name) {
  roots_.push_back(std::unique_ptr<GameObject>(new GameObject(name, nullptr, true)));
  return *roots_.back();
}

std::unique_ptr<GameObject> AssetDatabase::TakeOwnership(GameObject& object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &object) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

void AssetDatabase::Adopt(std::unique_ptr<GameObject> object) {
  roots_.push_back(std::move(object));
}

std::optional<Json> AssetDatabase::ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    Log::Error(fmt::format("{}: not valid JSON", file.generic_string()));
    return std::nullopt;
  }
  return json;
}

void AssetDatabase::AddTemplateText(const std::string& path, const std::string& jsonText) {
  texts_[path] = jsonText;
}

Ref<GameObject> AssetDatabase::LoadTemplate(const std::string& path) {
  return Load("template", engine_.assetsDir() / "templates" / (path + ".json"), path);
}

Ref<GameObject> AssetDatabase::LoadResource(const std::string& path) {
  return Load("resource", engine_.assetsDir() / "resources" / (path + ".json"), path);
}

Ref<GameObject> AssetDatabase::Load(const std::string& kind, const std::filesystem::path& file,
                                    const std::string& key) {
  std::string cacheKey = kind + ":" + key;
  if (auto it = cache_.find(cacheKey); it != cache_.end() && it->second) return it->second;
  std::optional<Json> json;
  if (auto text = texts_.find(key); text != texts_.end()) {
    Json parsed = Json::parse(text->second, nullptr, false);
    if (!parsed.is_discarded()) json = std::move(parsed);
  } else if (key.find("..") == std::string::npos) {
    json = ReadJsonFile(file);
  }
  if (!json || !json->is_object() || !json->contains("object")) {
    Log::Error(fmt::format("The {} '{}' could not be loaded", kind, key));
    return {};
  }
  auto roots = SceneBuilder::Build(Json::array({(*json)["object"]}), nullptr, this, key);
  if (roots.empty()) return {};
  Ref<GameObject> root(roots.front());
  cache_[cacheKey] = root;
  return root;
}

} // namespace engine
