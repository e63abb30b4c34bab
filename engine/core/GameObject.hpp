#pragma once
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;
class Component;
struct TypeDescriptor;

// An object of a scene: name, tag, layer, active flag, a transform, components in the order
// they were added, and children (through its transform).
class GameObject : public Object {
public:
  // A new active root object in the active scene.
  static GameObject& Create(const std::string& name = "GameObject");

  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors, and part of a loaded scene (templates never are).
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const;
  bool isAsset() const { return isAsset_; }

  template <class T> T& AddComponent();
  Component& AddComponent(const TypeDescriptor& type);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInParent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object with this name, in the loaded scenes.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // The template file (its path under assets/templates, without ".json") that this root was
  // loaded from or copied from; null for everything else, templates given as text included.
  const std::string* templateFile() const { return templateFile_; }

private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class AssetDatabase;
  friend class SceneBuilder;
  friend GameObject& CloneHierarchy(const GameObject& original, Scene* scene);
  GameObject(const std::string& name, Scene* scene, bool isAsset);
  Component& Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Component> Detach(Component& component);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isAsset_ = false;
  Scene* scene_ = nullptr; // set on roots; children ask their root
  uint32_t rootPlace_ = 0; // a root's place in its scene's list, kept by the scene
  Transform* transform_ = nullptr;
  const std::string* templateFile_ = nullptr; // interned: lives as long as the process
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> ownedChildren_;
};

template <class T> T& GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  return static_cast<T&>(Attach(std::make_unique<T>()));
}

template <class T> T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = detail::As<T>(*c); t && !c->IsDead()) return t;
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = detail::As<T>(*c); t && !c->IsDead()) out.push_back(t);
  return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto* c : GetComponents<T>())
    out.push_back(c);
  for (auto* child : transform_->children())
    child->gameObject().CollectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

inline Transform& Component::transform() const { return gameObject_->transform(); }
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
