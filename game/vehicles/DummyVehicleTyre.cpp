/*
 * Start looks up the travel sampler, and each frame then adds its signed travel to one angle, so
 * the tyres roll back when the object does.
 */
#include "game/vehicles/DummyVehicleTyre.hpp"

#include "engine/core/Transform.hpp"
#include "game/vehicles/DeltaPosition.hpp"

void DummyVehicleTyre::Start() {
  if (!RotateTyres) return;
  deltaPos = GetComponent<DeltaPosition>();
  missingTravel_.Check(bool(deltaPos), *this);
  tyresCount = static_cast<int>(tyres.size());
}

void DummyVehicleTyre::Update() {
  if (!RotateTyres || !deltaPos) return;
  rot.x += deltaPos->DeltaPos;
  for (int i = 0; i < tyresCount; ++i)
    tyres[static_cast<size_t>(i)]->SetLocalEulerAngles(rot);
}
