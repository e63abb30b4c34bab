#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Types.hpp"

#include <vector>

namespace engine {

// Destroys at the end of the frame, or after `delay` seconds of game time.
void Destroy(Object& object, float delay = 0);
template <class T> void Destroy(const Ref<T>& object, float delay = 0) {
  if (auto* target = object.Get()) Destroy(*target, delay);
}
void DestroyImmediate(Object& object);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

// Copies a template or a live object with all its children; Awake and OnEnable of the copy run
// inside the call. Without a parent the copy is a root of the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
  GameObject& copy = Instantiate(original.gameObject(), parent);
  return *copy.GetComponent<T>();
}

// The first component T, in creation order, whose object is active in the hierarchy (the
// component itself may be disabled); nullptr when none.
template <class T> T* FindFirstObjectByType() {
  T* found = nullptr;
  Engine::Current().ForEachComponent([&](Component& c) {
    auto* t = detail::As<T>(c);
    if (!t || !c.gameObject().activeInHierarchy()) return false;
    found = t;
    return true;
  });
  return found;
}

template <class T> std::vector<T*> FindObjectsByType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachComponent([&](Component& c) {
    if (auto* t = detail::As<T>(c); t && (includeInactive || c.gameObject().activeInHierarchy()))
      out.push_back(t);
    return false;
  });
  return out;
}

} // namespace engine
