/*
 * Builds game objects, attaches and detaches their components, works out whether they are active
 * and searches for them by name or tag. An object owns its components and children, while the
 * engine keeps a registry of raw component pointers. Construction and attachment report to that
 * registry, and the searches walk it. Activity is computed on demand from the object's flags, its
 * ancestors and the root's scene.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <algorithm>

namespace engine {

GameObject::GameObject(const std::string& name, Scene* scene, bool isAsset)
    : name_(name), isAsset_(isAsset), scene_(scene) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
  // The transform's owner and `transform_` must be set by now, because the engine asks the
  // component for its game object.
  if (auto* engine = Engine::TryCurrent()) engine->OnComponentAttached(*transform_);
}

GameObject::~GameObject() {
  // Children first, so no child outlives the transform it points to.
  ownedChildren_.clear();
  components_.clear();
}

GameObject& GameObject::Create(const std::string& name) {
  return Engine::Current().CreateGameObject(name, nullptr);
}

bool GameObject::activeInHierarchy() const {
  if (!activeSelf_ || isAsset_ || IsDead()) return false;
  if (Transform* parent = transform_->parent()) return parent->gameObject().activeInHierarchy();
  // Only a root gets here, so once DestroyAll marks a scene unloaded, its whole trees read as
  // inactive although their own flags stay set.
  return scene_ && scene_->isLoaded();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag changes first: the engine rereads activeInHierarchy() to choose between waking and
  // disabling each behaviour.
  Engine::Current().UpdateActivation(*this);
}

Scene* GameObject::scene() const {
  const GameObject* root = &transform_->root().gameObject();
  return root->scene_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // This may run the new behaviour's wake hooks at once, so the component is already owned and
  // listed.
  Engine::Current().OnComponentAttached(ref);
  return ref;
}

Component& GameObject::AddComponent(const TypeDescriptor& type) { return Attach(type.create()); }

std::unique_ptr<Component> GameObject::Detach(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](auto& c) { return c.get() == &component; });
  // Null means the component is not in this object's list; otherwise the caller decides when it
  // dies.
  if (it == components_.end()) return nullptr;
  auto owned = std::move(*it);
  components_.erase(it);
  return owned;
}

namespace {
template <class Pred> GameObject* FindFirstObject(Pred pred) {
  GameObject* found = nullptr;
  Engine::Current().ForEachComponent([&](Component& c) {
    // Acting only on an object's own transform tests each object once, however many components it
    // has.
    if (&c != &c.gameObject().transform()) return false;
    GameObject& object = c.gameObject();
    // The cheap test first: walking up the hierarchy for every object costs more than a name.
    if (!pred(object) || !object.activeInHierarchy()) return false;
    found = &object;
    return true;
  });
  return found;
}
} // namespace

GameObject* GameObject::Find(const std::string& name) {
  return FindFirstObject([&](GameObject& o) { return o.name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return FindFirstObject([&](GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  FindFirstObject([&](GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    return false;
  });
  return out;
}

} // namespace engine
