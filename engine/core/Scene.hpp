#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: it owns its root objects. The objects kept across loads live in a scene of
// their own ("DontDestroyOnLoad").
class Scene {
public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;

private:
  friend class Engine;
  friend class SceneDirector;
  std::string name_;
  int buildIndex_;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene as game code holds it: a value that stays valid after the scene is gone.
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool IsValid() const { return handle != 0; }
  bool operator==(const SceneInfo& other) const { return handle == other.handle; }
};

} // namespace engine
