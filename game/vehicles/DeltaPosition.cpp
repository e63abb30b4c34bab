/*
 * Adds up frame time until it exceeds the interval, then compares the position with the last
 * sample to get a sign and a scaled distance.
 */
#include "game/vehicles/DeltaPosition.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vec.hpp"

namespace {
constexpr float kSampleInterval = 0.02f;
}

// Restarting from here keeps movement made while disabled out of the next sample.
void DeltaPosition::OnEnable() { prevPos = transform().position(); }

void DeltaPosition::LateUpdate() {
  const float frameTime = engine::Time::DeltaTime();
  freshRate += frameTime;
  if (freshRate <= kSampleInterval) return;
  freshRate = 0;
  const engine::Vector3 position = transform().position();
  changeInPos = position - prevPos;
  const float along = engine::Vec::Dot(transform().forward(), engine::Vec::Normalized(changeInPos));
  Direction = along >= 0 ? 1.0f : -1.0f;
  // Uses the current frame's time, not the whole sample's.
  DeltaPos = engine::Vec::Magnitude(changeInPos) * Speed * Direction * frameTime;
  prevPos = position;
}
