#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Objects.hpp"

// Base of a scene's one controller (T derives from SingletonX<T>): code anywhere reaches the
// controller of the loaded scene through Instance. A controller claims m_Instance when it is
// created; Instance finds it even before that.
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
  // A controller claims the cache when it is created, unless a live one holds it already.
  void Awake() override {
    if (!m_Instance) m_Instance = engine::Ref<T>(static_cast<T*>(this));
  }

  // Reads empty once its controller is destroyed, e.g. with the scene that held it.
  static inline engine::Ref<T> m_Instance;
};
