/*
 * Polls the shared input record each frame and, while tankShoot is set, shows the effect and
 * recolours the target.
 */
#include "game/levels/EnemyTankDestroy.hpp"

#include "game/vehicles/MobileInputManager.hpp"

// No once-guard: every press shows the hit again.
void EnemyTankDestroy::Update() {
  m_Inputs = &MobileControls::MobileInputManager::GetInputs();
  if (!m_Inputs->tankShoot) return;
  if (missingVfx_.Check(bool(VFX), *this)) VFX->SetActive(true);
  // Index 1 below needs at least two materials.
  bool burnable = renderer && renderer->sharedMaterials().size() >= 2;
  if (missingMaterial_.Check(burnable, *this)) renderer->materials()[1]->color = color;
}
