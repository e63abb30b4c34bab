#include "game/levels/PickupTrigger.hpp"

#include "engine/core/Log.hpp"
#include "engine/math/Quat.hpp"
#include "game/foundation/GameConstants.hpp"
#include "game/levels/LevelScene.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/vehicles/VehicleRefers.hpp"

namespace {

bool IsVehicle(const engine::Collider& collider) {
  return collider.gameObject().CompareTag(GameConstants::Tag_Vehicle);
}

void SetActive(engine::Ref<engine::GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}

} // namespace

void PickupTrigger::FadeThrough(std::function<void()> step) {
  UIManager* screens = UIManager::Instance();
  if (!screens || !screens->ScreenFade) {
    engine::Log::Warning("No fade overlay in the scene: the step runs at once");
    return step();
  }
  screens->ScreenFade->InOut(2, true, 0, std::move(step), {});
}

void PickupTrigger::StartPickup(engine::Collider& other) {
  isTriggered = true;
  FadeThrough(
      [self = engine::Ref<PickupTrigger>(this), collider = engine::Ref<engine::Collider>(&other)] {
        if (self) self->PickupStep(collider);
      });
}

// The popup runs on this trigger, so the trigger has to stay active until it is through.
void PickupTrigger::PickupStep(engine::Ref<engine::Collider> collider) {
  otherCollider = collider;
  if (!showInterstitial) return DelayOnAction();
  StartRoutine(Screens()->LoadingAdPopupCoroutine([self = engine::Ref<PickupTrigger>(this)] {
    if (self) self->DelayOnAction();
  }));
}

void PickupTrigger::HideCommonObjects() {
  engine::Ref<engine::Transform> common = Gameplay()->CurrentLevel->CommonObjects;
  if (missingCommon_.Check(bool(common), *this)) common->gameObject().SetActive(false);
}

// The body keeps its world velocity: a vehicle still rolling carries on backwards.
void PickupTrigger::TurnAbout() {
  if (!otherCollider) return;
  engine::Transform& vehicle = otherCollider->transform();
  vehicle.SetRotation(vehicle.rotation() * engine::Quat::AngleAxis(180, {0, 1, 0}));
}

void PickupTrigger::SwapMarkers() {
  SetActive(Indication1, false);
  SetActive(Indication2, true);
  SetActive(Pickables1, false);
  SetActive(Pickables2, true);
  SetActive(ParkingSpot, true);
}

void PickupTrigger::ReleaseToParkingSpot() {
  GamePlayHandler& handler = *Gameplay();
  handler.UnfreezeVehicleAndControls();
  CarController* vehicle = handler.ActiveVehicle();
  if (PathDrawer::instance && vehicle && ParkingSpot)
    PathDrawer::instance->UpdatePathTransforms(&vehicle->transform(), &ParkingSpot->transform());
}

void AmbulanceTrigger::OnTriggerStay(engine::Collider& other) {
  if (isTriggered || !IsVehicle(other)) return;
  StartPickup(other);
}

void AmbulanceTrigger::DelayOnAction() {
  HideCommonObjects();
  TurnAbout();
  SwapMarkers();
  ReleaseToParkingSpot();
}

// Like the parking zone, the glide starts on the first report of any collider, tagged or not.
void PrisonerTrigger::OnTriggerStay(engine::Collider& other) {
  if (isTriggered) return;
  if (canRun) {
    canRun = false;
    if (target) Gameplay()->ParkVehicleOnTarget(target);
  }
  if (!IsVehicle(other)) return;
  StartPickup(other);
}

// A truck without a prisoners' seat still picks up and is released: the level goes on.
void PrisonerTrigger::DelayOnAction() {
  auto* refers =
      otherCollider ? otherCollider->gameObject().GetComponent<VehicleRefers>() : nullptr;
  if (missingPrisoners_.Check(refers && refers->Prisoners, *this))
    refers->Prisoners->SetActive(true);
  Gameplay()->EndGlides();
  HideCommonObjects();
  TurnAbout();
  SwapMarkers();
  ReleaseToParkingSpot();
}
