#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>

namespace engine {

// The state-machine animation of an object, named by its controller. Headless, its states are
// not simulated: scene data carries it, and tools may remove it from objects that need none.
class Animator : public Behaviour {
public:
  static void Describe(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
  }

  std::string controller;
  float speed = 1;
};

} // namespace engine
