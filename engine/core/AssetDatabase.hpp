#pragma once
#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Templates (assets/templates/<path>.json) and resources (assets/resources/<path>.json), loaded
// once and kept as inactive asset objects that Instantiate copies.
class AssetDatabase {
public:
  explicit AssetDatabase(Engine& engine);
  ~AssetDatabase();

  // A path leaving the folder, a template that names itself (directly or through others) and
  // chains deeper than a sane limit are refused with a logged error and give an empty Ref.
  Ref<GameObject> LoadTemplate(const std::string& path);
  Ref<GameObject> LoadResource(const std::string& path);
  // Template data held in memory (tests); takes precedence over the files.
  void AddTemplateText(const std::string& path, const std::string& jsonText);

  // A new root template object (inactive for ever: assets never run).
  GameObject& CreateObject(const std::string& name);
  std::unique_ptr<GameObject> TakeOwnership(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object);

  // Reads and parses a JSON file; on failure logs why and gives nothing.
  static std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

private:
  Ref<GameObject> Load(const std::string& kind, const std::filesystem::path& file,
                       const std::string& key);

  Engine& engine_;
  std::map<std::string, Ref<GameObject>> cache_;
  std::map<std::string, std::string> texts_;
  std::vector<std::string> loading_; // templates being built, innermost last
  std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
