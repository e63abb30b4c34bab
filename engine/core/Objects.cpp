/*
 * Forwards destruction to the current engine and makes copies of objects. Both Instantiate forms
 * go through Place, which clones, names, parents and positions the copy before waking it.
 */
#include "engine/core/Objects.hpp"

#include "engine/core/SceneBuilder.hpp"
#include "engine/core/SceneDirector.hpp"

namespace engine {

void Destroy(Object& object, float delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object& object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

namespace {
GameObject& Place(const GameObject& original, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
  Engine& engine = Engine::Current();
  Scene* scene = &engine.scenes().ActiveSceneOrCreate();
  GameObject& copy = CloneHierarchy(original, scene);
  // A copy of "Enemy" becomes "Enemy(Clone)", and a copy of that gains a second suffix.
  copy.SetName(original.name() + "(Clone)");
  {
    Engine::BuildScope scope(engine);
    if (parent) copy.transform().SetParent(parent, position != nullptr);
    // Applied after parenting, so the requested pose is set under the final parent.
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
  }
  // Comes last, so Awake already sees the final name, parent and pose.
  engine.Wake({&copy});
  return copy;
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Place(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return Place(original, parent, &position, &rotation);
}

} // namespace engine
