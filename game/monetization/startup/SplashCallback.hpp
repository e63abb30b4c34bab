#pragma once
#include "engine/core/Behaviour.hpp"

// What the start-up gate runs once it has passed.
class SplashCallback : public engine::Behaviour {
public:
  virtual void OnPolicyAccepted() = 0;
};
