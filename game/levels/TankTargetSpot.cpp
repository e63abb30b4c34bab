#include "game/levels/TankTargetSpot.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "game/foundation/GameConstants.hpp"
#include "game/levels/LevelScene.hpp"
#include "game/levels/PickupTrigger.hpp"
#include "game/vehicles/VehicleRefers.hpp"

// The spot is spent by the first tagged collider, which the vehicle data makes the tank's own.
void TankTargetSpot::OnTriggerStay(engine::Collider& other) {
  if (isTriggered) return;
  if (canRun) {
    canRun = false;
    if (target) Gameplay()->ParkVehicleOnTarget(target);
  }
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  isTriggered = true;
  auto* refers = other.gameObject().GetComponent<VehicleRefers>();
  if (!missingScope_.Check(refers && refers->TankScope, *this)) {
    // A vehicle that cannot fire gets its controls back rather than standing frozen by the glide.
    Gameplay()->UnfreezeVehicleAndControls();
    return;
  }
  PickupTrigger::FadeThrough(
      [self = engine::Ref<TankTargetSpot>(this), refers = engine::Ref<VehicleRefers>(refers)] {
        if (self && refers) self->FiringStep(refers);
      });
}

void TankTargetSpot::FiringStep(engine::Ref<VehicleRefers> refers) {
  GamePlayHandler& handler = *Gameplay();
  handler.EndGlides();
  auto* body = refers->gameObject().GetComponent<engine::Rigidbody>();
  if (missingBody_.Check(body != nullptr, *this)) body->SetIsKinematic(true);
  engine::Ref<engine::Transform> spot = handler.CurrentLevel->TankSpot;
  if (missingSpot_.Check(bool(spot), *this))
    refers->transform().SetPositionAndRotation(spot->position(), spot->rotation());
  refers->TankScope->SetActive(true);
  handler.UnfreezeVehicleAndControls();
  Screens()->SetActive_ShootTankBtn(true);
  // Released only for the controls to come back: the tank stands frozen at the firing position.
  handler.SetVehicleKinematic(true);
}
