#include "game/levels/UIManager.hpp"

#include "engine/core/Time.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelServices.hpp"

#include <string>

void UIManager::Start() { LevelServices::HideMREC(); }

void UIManager::LevelCompletePopup(float) {
  if (levelCompleted) return;
  levelCompleted = true;
  OpenCompletePanel();
}

// The time scale is left as it is: the scene keeps running behind the panel.
void UIManager::OpenCompletePanel() {
  if (isCompleted) return;
  isCompleted = true;
  AudioManager::Instance->PlaySFXOneShot(ClipType::LevelComplete);
  LevelCompletePanel->SetActive(true);
  CompleteCoinsText->text = std::to_string(CollectedCoins);
}

void UIManager::SetActive_MobileControls(bool value) {
  if (missingControls_.Check(bool(ControlsCanvas), *this)) ControlsCanvas->SetEnabled(value);
}

void UIManager::SetActive_ShootTankBtn(bool value) {
  if (ControlsPanel) ControlsPanel->SetActive(!value);
  if (ShootBtn) ShootBtn->SetActive(value);
  LevelServices::HideBanner();
  if (BannerBG) BannerBG->SetActive(false);
}

void UIManager::ParkingStatus(float value) {
  if (!missingBar_.Check(bool(ParkingIndication), *this)) return;
  engine::GameObject& bar = ParkingIndication->gameObject();
  if (!bar.activeSelf()) bar.SetActive(true);
  ParkingIndication->fillAmount = value;
}

void UIManager::StopParkingStatus() {
  if (!missingBar_.Check(bool(ParkingIndication), *this)) return;
  ParkingIndication->gameObject().SetActive(false);
  ParkingIndication->fillAmount = 0;
}

// Without its panel the popup still waits its two seconds and runs the action, so the job
// always ends.
engine::Routine UIManager::LoadingAdPopupCoroutine(std::function<void()> callback) {
  engine::Ref<engine::GameObject> panel = LoadingAdPopopPanel;
  engine::Ref<engine::Image> fill = LoadingAdFillImage;
  missingPopup_.Check(panel && fill, *this);
  if (panel) panel->SetActive(true);
  float i = 0;
  while (i < 1) {
    i += engine::Time::UnscaledDeltaTime() * 0.5f;
    if (fill) fill->fillAmount = i;
    co_await engine::NextFrame();
  }
  if (panel) panel->SetActive(false);
  LevelServices::ShowInterstitial("GamePlay_JobCompleted");
  if (callback) callback();
}

void UIManager::ShowObjective(const std::string& text) {
  if (!missingObjective_.Check(ObjectivePanel && ObjectiveText, *this)) return;
  ObjectivePanel->SetActive(true);
  ObjectiveText->text = text;
}

// No click sound here.
void UIManager::OnClick_ObjectiveStartButton() {
  if (ObjectivePanel) ObjectivePanel->SetActive(false);
  if (ControlsCanvas) ControlsCanvas->SetEnabled(true);
  GamePlayHandler* handler = GamePlayHandler::Instance();
  CarController* vehicle = handler ? handler->ActiveVehicle() : nullptr;
  if (vehicle && vehicle->rigid) vehicle->rigid->SetIsKinematic(false);
}
