/*
 * Start resolves the sampler and the track material, and each frame then adds the sampled travel
 * to a texture offset.
 */
#include "game/vehicles/DummyTankChain.hpp"

#include "engine/render/Shader.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/TrackMaterial.hpp"

DummyTankChain::DummyTankChain() : texID(engine::Shader::PropertyToID("_MainTex")) {}

void DummyTankChain::Start() {
  if (!RotateChains) return;
  deltaPos = GetComponent<DeltaPosition>();
  missingTravel_.Check(bool(deltaPos), *this);
  metalChain = TrackMaterial(chainRenderer, matIndex, *this);
}

void DummyTankChain::Update() {
  if (!RotateChains || !metalChain || !deltaPos) return;
  // Travel is signed, so moving backwards scrolls the track the other way.
  offset.y += deltaPos->DeltaPos;
  metalChain->SetTextureOffset(texID, offset);
}
