#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>

// Settings of a slow-motion key combination (time-scale multiplier and current scale, each meant
// for 0.01 to 20); nothing acts on them yet. Keys are held by their key names.
class SlowMotion : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SlowMotion>& t) {
    t.Field("resetKey", &SlowMotion::resetKey)
        .Field("combination", &SlowMotion::combination)
        .Field("timeScaleMultiplier", &SlowMotion::timeScaleMultiplier)
        .Field("timeScaleCurrent", &SlowMotion::timeScaleCurrent);
  }

  std::string resetKey = "R";
  std::string combination = "LeftShift";
  float timeScaleMultiplier = 1;
  float timeScaleCurrent = 0;

private:
  [[maybe_unused]] float scale = 1;
};
