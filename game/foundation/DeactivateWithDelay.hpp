#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

// Switches its object off `delayDuration` seconds of game time after it starts, once.
class DeactivateWithDelay : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<DeactivateWithDelay>& t) {
    t.Field("delayDuration", &DeactivateWithDelay::delayDuration)
        .Method("DelayOnDeactivation", &DeactivateWithDelay::DelayOnDeactivation);
  }

protected:
  void Start() override;

private:
  void DelayOnDeactivation();

  float delayDuration = 0; // scene data
};
