#pragma once
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. The object owns it; it is destroyed with the object.
class Component : public Object {
public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  const std::string& name() const override;
  void SetName(const std::string& name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // The type name the registry knows this component by ("?" for unregistered types).
  std::string TypeName() const;

  // Creation order across the run: ties between equal execution orders go by it.
  uint64_t CreationIndex() const { return creationIndex_; }

protected:
  Component();

private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  uint64_t creationIndex_;
  size_t registryIndex_ = 0; // place in the engine's component list, kept by the engine
};

} // namespace engine
