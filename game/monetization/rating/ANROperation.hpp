#pragma once
#include "engine/core/Behaviour.hpp"

// Starts the makers' Android not-responding watchdog when it starts; lives for the run.
class ANROperation : public engine::Behaviour {
protected:
  void Awake() override;
  void Start() override;
};
