#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

// Samples its object's travel every 0.02 s of game time: which way it went along its own forward
// axis, and how far, scaled for the cosmetic rollers, tracks and propellers that read it.
class DeltaPosition : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<DeltaPosition>& t) {
    t.Field("Speed", &DeltaPosition::Speed);
  }

  engine::Vector3 changeInPos{0, 0, 0}; // world displacement over the last sample
  engine::Vector3 prevPos{0, 0, 0};     // position at the last sample
  float Speed = 0;                      // scene data: scale of DeltaPos
  // Speed x distance x Direction x frame time, held between samples.
  float DeltaPos = 0;
  // +1 when the last displacement pointed forward or was zero (a still object reads +1), else -1.
  float Direction = 1;
  float freshRate = 0; // time since the last sample

protected:
  void OnEnable() override;
  // After all per-frame updates.
  void LateUpdate() override;
};
