/*
 * Turns contact with a parked vehicle into the current pick and matching buttons. While the touch
 * lasts, each report rewrites the selected mode, the stored index and the fields that
 * VehicleSelctionsScript reads when the advert button is pressed. Leaving a trigger hides the
 * buttons but keeps the pick.
 */
#include "game/frontend/ThirdPersonController.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/frontend/FrontendAdverts.hpp"
#include "game/frontend/UiClick.hpp"
#include "game/frontend/VehicleSelctionsScript.hpp"
#include "game/frontend/VehicleType_.hpp"

void ThirdPersonController::Awake() {
  if (!instance) instance = engine::Ref<ThirdPersonController>(this);
  ThirdPersonCharacter::Awake();
}

void ThirdPersonController::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Vehicle")) return;
  VehicleType_* vehicle = other.GetComponentInParent<VehicleType_>();
  if (!vehicle) return;
  GameData::Instance().SelectedMode = vehicle->gameMode;
  currentobjectVeh = engine::Ref<engine::GameObject>(&vehicle->gameObject());
  VehicleCollCount = vehicle->Vehcount;
  engine::Prefs::SetInt("VehicleselCount", vehicle->Vehcount);
  VehicleArm = vehicle->NameVeh;
  // Any other text, such as the empty status of a vehicle with no stored flag at its start, leaves
  // the scene's purchased value in force.
  if (vehicle->statusVeh == "true") vehicle->purchased = true;
  if (vehicle->statusVeh == "false") vehicle->purchased = false;
  // Exactly one button shows: plain Drive if purchased, otherwise the advert one.
  ShowDriveButtons(vehicle->purchased, !vehicle->purchased);
}

void ThirdPersonController::OnTriggerExit(engine::Collider&) { ShowDriveButtons(false, false); }

void ThirdPersonController::ShowDriveButtons(bool drive, bool driveAd) {
  VehicleSelctionsScript* yard = VehicleSelctionsScript::instance.Get();
  // Without a started yard interface there are no buttons to switch.
  if (!yard) return;
  yard->DriveButton->SetActive(drive);
  yard->DriveAdButton->SetActive(driveAd);
}

void ThirdPersonController::LoadMainMenu() {
  PlayUiClick();
  FrontendAdverts::Current().HideMREC();
  FrontendAdverts::Current().HideBanner();
  engine::Time::SetTimeScale(1);
  SceneHandler::LoadScene(AllScenes::MainMenu);
}
