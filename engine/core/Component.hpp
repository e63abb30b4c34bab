#pragma once
#include "engine/core/ComponentPool.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. The object owns it; it is destroyed with the object.
class Component : public Object {
public:
  GameObject& gameObject() const { return *gameObject_; }
  // Defined with GameObject, which it reads: inline, as scripts ask for it many times a frame.
  inline Transform& transform() const;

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

  // Components of one size share slabs, so the frame loop reads them in sequence.
  static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    ComponentPool::Release(memory, size);
  }
  // Over-aligned types keep the global heap, which honours their alignment.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* memory, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(memory, size, align);
  }

protected:
  Component();

private:
  friend class GameObject;
  friend class Engine;
  // Small and first: it fills the object's tail padding, so behaviours stay compact.
  uint32_t registryIndex_ = 0; // place in the engine's component list, kept by the engine
  GameObject* gameObject_ = nullptr;
  uint64_t creationIndex_;
};

} // namespace engine
