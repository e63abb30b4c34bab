/*
 * Start looks up the travel sampler and each frame then turns one shared angle, applied to every
 * counted fan.
 */
#include "game/vehicles/DummyCargoFans.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/vehicles/DeltaPosition.hpp"

void DummyCargoFans::Start() {
  if (!RotateFans) return;
  deltaPos = GetComponent<DeltaPosition>();
  missingTravel_.Check(bool(deltaPos), *this);
  fansCount = static_cast<int>(fans.size());
}

void DummyCargoFans::Update() {
  if (!RotateFans || !deltaPos) return;
  // At 90 degrees per second, a 0.02 s frame subtracts 1.8 degrees before travel.
  rot.z -= deltaPos->DeltaPos + IdleRotSpeed * engine::Time::DeltaTime();
  for (int i = 0; i < fansCount; ++i)
    fans[static_cast<size_t>(i)]->SetLocalEulerAngles(rot);
}
