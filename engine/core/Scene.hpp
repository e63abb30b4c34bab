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
  void AddRoot(std::unique_ptr<GameObject> object);
  // The root out of the list, in constant time: each root knows its place. Null when `object` is
  // not one of this scene's roots.
  std::unique_ptr<GameObject> TakeRoot(GameObject& object);
  void CompactRoots();

  std::string name_;
  int buildIndex_;
  int handle_ = 0;
  bool loaded_ = false;
  // In creation order; a root taken from the middle leaves an empty place until the list is
  // compacted, once half of it is empty.
  std::vector<std::unique_ptr<GameObject>> roots_;
  size_t emptyPlaces_ = 0;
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
