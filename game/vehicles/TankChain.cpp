/*
 * Start looks up the drive model, travel sampler and track material once; Update then advances a
 * running offset and writes it to the material.
 */
#include "game/vehicles/TankChain.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/Shader.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/TrackMaterial.hpp"

TankChain::TankChain() : texID(engine::Shader::PropertyToID("_MainTex")) {}

void TankChain::RotateChain(float speed, bool forward) {
  if (!metalChain) return;
  const float step = engine::Time::DeltaTime() * speed;
  offset.y += forward ? step : -step;
  metalChain->SetTextureOffset(texID, offset);
}

void TankChain::Start() {
  deltaPos = GetComponent<DeltaPosition>();
  vehicle = GetComponent<CarController>();
  missingDrive_.Check(vehicle && deltaPos, *this);
  // Null when the slot is unusable, which the guards in Update and RotateChain test.
  metalChain = TrackMaterial(chainRenderer, matIndex, *this);
}

// With the default multiplier the texture moves 0.02 units per second for each km/h.
void TankChain::Update() {
  if (!metalChain || !vehicle || !deltaPos) return;
  // Accumulated, so a change of speed never makes the texture jump. At speed 50, direction 1 and
  // multiplier 1, a 0.02 s frame adds 0.02.
  offset.y +=
      engine::Time::DeltaTime() * (vehicle->speed * deltaPos->Direction) * (speedMultiplier / 50);
  metalChain->SetTextureOffset(texID, offset);
}
