#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Objects.hpp"

// Base of a scene's one controller (T derives from SingletonX<T>): code anywhere reaches the
// controller of the loaded scene through Instance. Subclasses claim m_Instance when they are
// created; Instance finds the controller even before that.
template <class T> class SingletonX : public engine::Behaviour {
public:
  SingletonX() = default;

  // The cached controller while it lives, otherwise the first T on an active object of the
  // loaded scenes (cached), otherwise nullptr. Never creates one.
  static T* Instance() {
    if (T* cached = m_Instance.Get()) return cached;
    T* found = engine::FindFirstObjectByType<T>();
    m_Instance = engine::Ref<T>(found);
    return found;
  }

protected:
  // Reads empty once its controller is destroyed, e.g. with the scene that held it.
  static inline engine::Ref<T> m_Instance;
};
