/*
 * Owns the root objects of a scene and keeps each root's stored index equal to its slot in the
 * list, so taking one out needs no search.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size() - emptyPlaces_);
  for (auto& root : roots_)
    if (root) out.push_back(root.get());
  return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  object->rootPlace_ = static_cast<uint32_t>(roots_.size());
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
  const size_t place = object.rootPlace_;
  // The stored place may refer to another scene's list, so the slot must hold this very object
  // before it is given up.
  if (place >= roots_.size() || roots_[place].get() != &object) return nullptr;
  auto owned = std::move(roots_[place]);
  ++emptyPlaces_;
  // Unloads take the last root first: the end of the list shrinks without a compaction.
  while (!roots_.empty() && !roots_.back()) {
    roots_.pop_back();
    --emptyPlaces_;
  }
  // With 5 places, 2 empty ones are left alone (4 > 5 fails) and a third brings the compaction (6
  // > 5).
  if (emptyPlaces_ * 2 > roots_.size()) CompactRoots();
  return owned;
}

void Scene::CompactRoots() {
  std::erase(roots_, nullptr);
  for (size_t i = 0; i < roots_.size(); ++i)
    roots_[i]->rootPlace_ = static_cast<uint32_t>(i);
  emptyPlaces_ = 0;
}

} // namespace engine
