#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

// A set-up tool: removes the animator of its own object.
class RemoveAnimator : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<RemoveAnimator>& t) {
    t.Method("Remove", &RemoveAnimator::Remove);
  }

  // At once, when the object has an animator.
  void Remove();
};
