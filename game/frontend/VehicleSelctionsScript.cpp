/*
 * Runs the yard's two ways into the free mode, directly or after a rewarded advert. Both end in
 * StartLoading, which raises loading_ and starts the routine that fills the percentage and then
 * loads the scene. The flag is never lowered here, so one yard loads once. The advert path takes
 * its vehicle and key from ThirdPersonController's last pick.
 */
#include "game/frontend/VehicleSelctionsScript.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/frontend/FrontendAdverts.hpp"
#include "game/frontend/LoadingFill.hpp"
#include "game/frontend/ThirdPersonController.hpp"
#include "game/frontend/UiClick.hpp"
#include "game/frontend/VehicleType_.hpp"

namespace {
FrontendAdverts& Adverts() { return FrontendAdverts::Current(); }
} // namespace

void VehicleSelctionsScript::Start() {
  if (!instance) instance = engine::Ref<VehicleSelctionsScript>(this);
  engine::Time::SetTimeScale(1);
  Adverts().ShowBanner();
  chooseVeh->SetActive(true);
}

bool VehicleSelctionsScript::LoadRunning() const {
  if (!loading_) return false;
  engine::Log::Warning("VehicleSelctionsScript: the free mode is loading already");
  return true;
}

void VehicleSelctionsScript::DriveVehMethod() {
  PlayUiClick();
  // The click still sounds on a repeated press, but no second routine starts.
  if (LoadRunning()) return;
  LoadingPanel->SetActive(true);
  Adverts().ShowBanner();
  Adverts().ShowMREC();
  StartLoading();
}

// The vehicle is the player's once the advert has been watched, also when the yard is gone by
// the time the reward arrives; the display and the load need the yard.
void VehicleSelctionsScript::DriveAdMethod() {
  PlayUiClick();
  if (LoadRunning()) return;
  ThirdPersonController* character = ThirdPersonController::instance.Get();
  engine::GameObject* picked = character ? character->currentobjectVeh.Get() : nullptr;
  // An unnamed vehicle has an empty key, under which the reward could not be stored for it alone.
  if (!picked || character->VehicleArm.empty()) {
    engine::Log::Warning("VehicleSelctionsScript: no vehicle picked to drive");
    return;
  }
  // The reward arrives later, so the callback holds references that it tests again and its own
  // copy of the key. A pick changed meanwhile does not redirect the reward.
  Adverts().ShowRewarded(
      [yard = engine::Ref<VehicleSelctionsScript>(this),
       vehicle = engine::Ref<VehicleType_>(picked->GetComponent<VehicleType_>()),
       key = character->VehicleArm] {
        if (VehicleType_* alive = vehicle.Get()) {
          alive->purchased = true;
          alive->statusVeh = "true"; // the next touch keeps it unlocked
        }
        // Outside the vehicle test, so the unlock is stored even if the vehicle is gone.
        engine::Prefs::SetString(key, "true");
        VehicleSelctionsScript* shown = yard.Get();
        // A load may have begun while the advert was pending; the unlock above still counts.
        if (!shown || shown->loading_) return;
        shown->LoadingPanel->SetActive(true);
        shown->StartLoading();
      },
      "Drive RewardAd");
}

void VehicleSelctionsScript::StartLoading() {
  // Raised before the routine starts, so LoadRunning refuses presses from this point on.
  loading_ = true;
  StartRoutine(LoadNextLevel_());
}

engine::Routine VehicleSelctionsScript::LoadNextLevel_() {
  LoadingFill fill(LoadingDuration);
  while (!fill.Full()) {
    fill.Advance();
    LoadingPercent->text = fill.Percent();
    co_await engine::NextFrame();
  }
  SceneHandler::LoadScene(AllScenes::FreeMode);
}
