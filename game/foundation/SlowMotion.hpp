#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/KeyCode.hpp"

// Settings of a slow-motion key combination (time-scale multiplier and current scale, each meant
// for 0.01 to 20); nothing acts on them yet.
class SlowMotion : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SlowMotion>& t) {
    t.Field("resetKey", &SlowMotion::resetKey)
        .Field("combination", &SlowMotion::combination)
        .Field("timeScaleMultiplier", &SlowMotion::timeScaleMultiplier)
        .Field("timeScaleCurrent", &SlowMotion::timeScaleCurrent);
  }

  engine::KeyCode resetKey = engine::KeyCode::R;
  engine::KeyCode combination = engine::KeyCode::LeftShift;
  float timeScaleMultiplier = 1;
  float timeScaleCurrent = 0;

private:
  [[maybe_unused]] float scale = 1;
};
