#include "game/vehicles/DummyTankChain.hpp"

#include "engine/render/Shader.hpp"
#include "game/vehicles/DeltaPosition.hpp"

DummyTankChain::DummyTankChain() : texID(engine::Shader::PropertyToID("_MainTex")) {}

void DummyTankChain::Start() {
  if (!RotateChains) return;
  deltaPos = GetComponent<DeltaPosition>();
  metalChain = chainRenderer->sharedMaterials().at(static_cast<size_t>(matIndex));
}

void DummyTankChain::Update() {
  if (!RotateChains) return;
  offset.y += deltaPos->DeltaPos;
  metalChain->SetTextureOffset(texID, offset);
}
