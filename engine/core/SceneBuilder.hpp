#pragma once
#include "engine/core/Fields.hpp"

#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class GameObject;
class Scene;

// Builds the objects described by a scene or template file. Live objects join `scene` unwoken
// (the caller wakes them); template objects are assets that never run. Problems are logged with
// the file name and the member's path, and the rest of the file still loads.
class SceneBuilder {
public:
  // `objects`: an array of object descriptions. With `assets` the roots become templates owned
  // by it; otherwise they become roots of `scene`.
  static std::vector<GameObject*> Build(const Json& objects, Scene* scene, AssetDatabase* assets,
                                        const std::string& source);
};

// Copies an object with all its children; references inside the copy point to the copy. The
// copy is not woken; the caller wakes it.
GameObject& CloneHierarchy(const GameObject& original, Scene* scene);

} // namespace engine
