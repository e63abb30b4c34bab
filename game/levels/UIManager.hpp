#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenFadeX.hpp"
#include "game/foundation/SingletonX.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <functional>
#include <string>

// The interface controller of the gameplay scenes, reached through SingletonX: the touch
// controls and the tank's shoot button, the objective panel, the parking bar, the advert popup
// before a job's ending, and the level's complete panel, opened exactly once. Its fade overlay
// serves the cut scenes, the pickups and the tank shot.
class UIManager : public SingletonX<UIManager> {
public:
  static void Describe(engine::TypeInfo<UIManager>& t) {
    t.Field("ControlsCanvas", &UIManager::ControlsCanvas)
        .Field("ControlsPanel", &UIManager::ControlsPanel)
        .Field("ShootBtn", &UIManager::ShootBtn)
        .Field("ScreenFade", &UIManager::ScreenFade)
        .Field("LevelCompletePanel", &UIManager::LevelCompletePanel)
        .Field("LevelFailPanel", &UIManager::LevelFailPanel)
        .Field("PausePanel", &UIManager::PausePanel)
        .Field("BannerBG", &UIManager::BannerBG)
        .Field("ParkingIndication", &UIManager::ParkingIndication)
        .Field("ObjectivePanel", &UIManager::ObjectivePanel)
        .Field("ObjectiveText", &UIManager::ObjectiveText)
        .Field("DoubleRewardButton", &UIManager::DoubleRewardButton)
        .Field("CompleteCoinsText", &UIManager::CompleteCoinsText)
        .Field("LoadingAdPopopPanel", &UIManager::LoadingAdPopopPanel)
        .Field("LoadingAdFillImage", &UIManager::LoadingAdFillImage)
        .Method("OnClick_ObjectiveStartButton", &UIManager::OnClick_ObjectiveStartButton)
        .Method("PauseGame", &UIManager::PauseGame)
        .Method("ResumeGame", &UIManager::ResumeGame)
        .Method("LoadNextLevel", &UIManager::LoadNextLevel)
        .Method("RetryLevel", &UIManager::RetryLevel)
        .Method("LoadMainMenu", &UIManager::LoadMainMenu)
        .Method("DoubleRewardOnClick", &UIManager::DoubleRewardOnClick)
        .Method("OpenFailPanel", &UIManager::OpenFailPanel)
        .Method("ResetGame", &UIManager::ResetGame);
  }

  // Opens the complete panel unless it was opened before; the delay is not used.
  void LevelCompletePopup(float delay);
  // Enables or disables the touch-controls canvas as a whole.
  void SetActive_MobileControls(bool value);
  // The tank's firing stance: the shoot button in place of the pedals and steering; the banner
  // and its backdrop go either way.
  void SetActive_ShootTankBtn(bool value);
  // Shows the parking bar if hidden, filled to `value`.
  void ParkingStatus(float value);
  // Hides the parking bar, emptied.
  void StopParkingStatus();
  // The two-second advert popup in unscaled time, run by the caller on its own component: it
  // fills, requests the "GamePlay_JobCompleted" interstitial, then runs `callback` whether or
  // not an advert showed.
  engine::Routine LoadingAdPopupCoroutine(std::function<void()> callback);
  // The level's objective panel with its text (opened at the first job).
  void ShowObjective(const std::string& text);
  // The objective panel's button: gives the controls and the vehicle back.
  void OnClick_ObjectiveStartButton();

  // Stops game time behind the pause panel; resuming gives it back.
  void PauseGame();
  void ResumeGame();
  // The next level of the mode, or the main menu after its last one; in free mode the yard.
  // Saves the selection (not in free mode).
  void LoadNextLevel();
  // The level again; nothing saved.
  void RetryLevel();
  // Back to the main menu; nothing saved.
  void LoadMainMenu();
  // A rewarded advert whose reward credits the level's coins a second time.
  void DoubleRewardOnClick();
  // The fail panel, with game time stopped; only scene data opens it.
  void OpenFailPanel();
  // The mode from its first level again, saved.
  void ResetGame();

  engine::Ref<ScreenFadeX> ScreenFade; // the scene's fade overlay
  engine::Ref<engine::GameObject> ObjectivePanel;
  engine::Ref<engine::Text> ObjectiveText;
  int CollectedCoins = 0; // coins collected in this level
  engine::Ref<engine::Text> CompleteCoinsText;
  bool isCompleted = false; // once-flag of OpenCompletePanel
  engine::Ref<engine::GameObject> LoadingAdPopopPanel;
  engine::Ref<engine::Image> LoadingAdFillImage;

protected:
  void Start() override;

private:
  void OpenCompletePanel();
  // The rating prompt once per install, otherwise the MREC.
  void OfferRatingOrMREC();
  void CreditDoubleReward();
  static void ReportProgression(const std::string& state);

  engine::Ref<engine::Canvas> ControlsCanvas;
  engine::Ref<engine::GameObject> ControlsPanel;
  engine::Ref<engine::GameObject> ShootBtn;
  engine::Ref<engine::GameObject> LevelCompletePanel;
  engine::Ref<engine::GameObject> LevelFailPanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> BannerBG;
  engine::Ref<engine::Image> ParkingIndication;
  engine::Ref<engine::GameObject> DoubleRewardButton;
  bool levelCompleted = false; // once-flag of LevelCompletePopup
  MissingReference missingControls_{"controls canvas (ControlsCanvas)"};
  MissingReference missingBar_{"parking bar (ParkingIndication)"};
  MissingReference missingPopup_{"advert popup (LoadingAdPopopPanel, LoadingAdFillImage)"};
  MissingReference missingObjective_{"objective panel (ObjectivePanel, ObjectiveText)"};
  MissingReference missingComplete_{"complete panel (LevelCompletePanel, CompleteCoinsText)"};
};
