/*
 * Compares the object's forward direction with the way to a target and stores the result in three
 * forms.
 */
#include "game/performance/TestScript.hpp"

#include "engine/math/Vec.hpp"

void TestScript::Update() {
  if (!target) return;
  const engine::Vector3 toTarget = target->position() - transform().position();
  const engine::Vector3 forward = transform().forward();
  // A target level and exactly to the right gives 90, 90 and 0.
  simple = engine::Vec::Angle(toTarget, forward);
  signed_ = engine::Vec::SignedAngle(forward, toTarget, engine::Vec::Up);
  dot = engine::Vec::Dot(engine::Vec::Normalized(forward), engine::Vec::Normalized(toTarget));
}
