/*
 * Loads JSON templates and resources as objects, caching one root per kind and path, and holds
 * root objects by unique pointer. A load tries the cache, then text registered in memory, then the
 * file, and hands the JSON to SceneBuilder. Templates can load inside each other, so a stack of
 * loads in progress catches cycles and excess depth. A root can leave through TakeOwnership and be
 * handed in through Adopt.
 */
#include "engine/core/AssetDatabase.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/FileBytes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/SceneBuilder.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <set>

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
      // Taken out before the erase, which would otherwise delete the object.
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
  const auto text = ReadFileBytes(file);
  if (!text) return std::nullopt;
  std::string error;
  auto json = ParseJson(*text, &error);
  if (!json) Log::Error(fmt::format("{}: {}", file.generic_string(), error));
  return json;
}

// The text serves templates and resources alike, since its key carries no kind, and it takes the
// place of the file. An object already cached for the path is still returned while it lives.
void AssetDatabase::AddTemplateText(const std::string& path, const std::string& jsonText) {
  texts_[path] = jsonText;
}

Ref<GameObject> AssetDatabase::LoadTemplate(const std::string& path) {
  return Load("template", engine_.assetsDir() / "templates" / (path + ".json"), path);
}

Ref<GameObject> AssetDatabase::LoadResource(const std::string& path) {
  return Load("resource", engine_.assetsDir() / "resources" / (path + ".json"), path);
}

namespace {

// A path named in data stays inside its folder: relative, and never climbing out with "..".
bool StaysInside(const std::string& path) {
  // Judged on the normalised path: "a/../b" is accepted as "b", while "a/../../b" becomes "../b"
  // and is refused.
  std::filesystem::path p(path);
  if (path.empty() || p.has_root_path()) return false;
  for (auto& part : p.lexically_normal())
    if (part == "..") return false;
  return true;
}

// Template paths outlive any engine: objects copied from them keep a pointer.
const std::string* Intern(const std::string& path) {
  static std::set<std::string> paths;
  // Set nodes do not move, so the address holds while more paths are added, and equal paths share
  // one pointer.
  return &*paths.insert(path).first;
}

// Templates that name templates load inside each other; deeper chains than this are refused.
constexpr size_t kMaxNestedLoads = 32;

} // namespace

Ref<GameObject> AssetDatabase::Load(const std::string& kind, const std::filesystem::path& file,
                                    const std::string& key) {
  std::string cacheKey = kind + ":" + key;
  // An entry whose reference tests false no longer counts, and the object is loaded afresh.
  if (auto it = cache_.find(cacheKey); it != cache_.end() && it->second) return it->second;
  if (!StaysInside(key)) {
    Log::Error(fmt::format("The {} '{}' lies outside the assets folder; not loaded", kind, key));
    return {};
  }
  // When A names B and B names A, the stack holds A and B as the second request for A arrives, so
  // that request gets an empty reference.
  if (std::find(loading_.begin(), loading_.end(), cacheKey) != loading_.end()) {
    Log::Error(
        fmt::format("The {} '{}' references itself; the reference is left empty", kind, key));
    return {};
  }
  if (loading_.size() >= kMaxNestedLoads) {
    Log::Error(fmt::format("The {} '{}' is nested more than {} templates deep; not loaded", kind,
                           key, kMaxNestedLoads));
    return {};
  }
  std::optional<Json> json;
  bool fromFile = false;
  if (auto text = texts_.find(key); text != texts_.end()) {
    std::string error;
    json = ParseJson(text->second, &error);
    if (!json) Log::Error(fmt::format("{}: {}", key, error));
  } else {
    json = ReadJsonFile(file);
    // Only a template read from disk gets its path recorded on the root below; in-memory text and
    // resources do not.
    fromFile = kind == "template";
  }
  if (!json || !json->is_object() || !json->contains("object")) {
    Log::Error(fmt::format("The {} '{}' could not be loaded", kind, key));
    return {};
  }
  // Moved, not copied: a vehicle's template is tens of thousands of values.
  Json objects = Json::array();
  objects.push_back(std::move((*json)["object"]));
  loading_.push_back(cacheKey);
  auto roots = SceneBuilder::Build(objects, nullptr, this, key);
  loading_.pop_back();
  if (roots.empty()) return {};
  Ref<GameObject> root(roots.front());
  if (fromFile) roots.front()->templateFile_ = Intern(key);
  // Stored only once the build has given a root, so a failed load is tried again next time.
  cache_[cacheKey] = root;
  return root;
}

} // namespace engine
