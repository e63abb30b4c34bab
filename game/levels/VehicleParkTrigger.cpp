#include "game/levels/VehicleParkTrigger.hpp"

#include "engine/core/Time.hpp"
#include "game/foundation/GameConstants.hpp"
#include "game/levels/LevelScene.hpp"

namespace {
constexpr float kHoldRate = 0.25f; // per second of one tagged collider inside: a 4 s hold
}

// The glide starts on the first report of any collider, tagged or not, and every tagged
// collider inside adds its own share of the hold, so a vehicle built of several tagged colliders
// parks sooner. Both are the game's long-standing rules.
void VehicleParkTrigger::OnTriggerStay(engine::Collider& other) {
  if (isTriggered) return;
  if (canRun) {
    canRun = false;
    if (target) Gameplay()->ParkVehicleOnTarget(target);
  }
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  if (parkingTimer >= 1) return ParkedSuccessfuly();
  parkingTimer += engine::Time::DeltaTime() * kHoldRate;
  Screens()->ParkingStatus(parkingTimer);
}

// Any collider leaving empties the bar, also one of several tagged ones of the same vehicle.
void VehicleParkTrigger::OnTriggerExit(engine::Collider&) {
  if (isTriggered) return;
  parkingTimer = 0;
  Screens()->StopParkingStatus();
}

void VehicleParkTrigger::ParkedSuccessfuly() {
  if (isTriggered) return;
  isTriggered = true;
  if (!showInterstitial) return DelayOnAction();
  StartRoutine(Screens()->LoadingAdPopupCoroutine([self = engine::Ref<VehicleParkTrigger>(this)] {
    if (self) self->DelayOnAction();
  }));
}

void VehicleParkTrigger::DelayOnAction() {
  Gameplay()->CurrentLevel->PlayEndingCam();
  parkingTimer = 0;
  Screens()->StopParkingStatus();
  if (missingMarker_.Check(bool(Parent), *this)) Parent->SetActive(false);
}
