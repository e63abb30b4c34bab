#include "game/levels/UIManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelServices.hpp"

#include <string>

namespace {

// Without an audio service the screens stay silent and work all the same.
void Play(ClipType clip) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySFXOneShot(clip);
}

const char* ModeName(GameModes mode) {
  switch (mode) {
  case GameModes::Career:
    return "Career";
  case GameModes::Snow:
    return "Snow";
  case GameModes::Free:
    return "Free";
  }
  return "Unknown";
}

// The stored flags that the main menu reads to open its Snow and Free modes.
void OpenModeAtThreshold(const GameData& data) {
  const ModesData* mode = data.ActiveMode();
  if (!mode) return;
  // Equality, not a bound: only the completion of exactly that level opens the mode.
  if (data.SelectedMode == GameModes::Snow &&
      mode->SelectedLevel == LevelServices::SnowLevelsToPlay())
    engine::Prefs::SetInt("FreeModeOpen", 1);
  if (data.SelectedMode == GameModes::Career &&
      mode->SelectedLevel == LevelServices::CareerLevelsToPlay())
    engine::Prefs::SetInt("SnowModeOpen", 1);
}

bool InFreeModeScene() {
  GamePlayHandler* handler = GamePlayHandler::Instance();
  return handler && handler->Modeselction == GamePlayHandler::ModeType::FreeMode;
}

// The popup's routine stops when the object it runs on is hidden (a job skipped with the Home
// key hides its zone): the panel then goes with it rather than staying up for the rest of the
// level.
class PanelHider {
public:
  explicit PanelHider(engine::Ref<engine::GameObject> panel) : panel_(std::move(panel)) {}
  PanelHider(const PanelHider&) = delete;
  PanelHider& operator=(const PanelHider&) = delete;
  ~PanelHider() {
    if (panel_) panel_->SetActive(false);
  }
  // The routine ended on its own and took the panel away itself.
  void Release() { panel_.Reset(); }

private:
  engine::Ref<engine::GameObject> panel_;
};

} // namespace

void UIManager::Start() {
  LevelServices::HideMREC();
  ReportProgression("Start");
}

void UIManager::ReportProgression(const std::string& state) {
  const GameData& data = GameData::Instance();
  LevelServices::ReportGameData(
      {"Progression", ModeName(data.SelectedMode), data.LevelIDForEvent(), state});
}

void UIManager::LevelCompletePopup(float) {
  if (levelCompleted) return;
  levelCompleted = true;
  OpenCompletePanel();
}

// The time scale is left as it is: the scene keeps running behind the panel. A panel missing
// from the scene data still credits and saves the level.
void UIManager::OpenCompletePanel() {
  if (isCompleted) return;
  isCompleted = true;
  ReportProgression("Complete"); // names the level before progress moves on
  Play(ClipType::LevelComplete);
  if (missingComplete_.Check(LevelCompletePanel && CompleteCoinsText, *this)) {
    LevelCompletePanel->SetActive(true);
    CompleteCoinsText->text = std::to_string(CollectedCoins);
  }
  GameData& data = GameData::Instance();
  data.AddCoins(CollectedCoins);
  bool modeCompleted = false;
  data.ActiveLevelCompleted(modeCompleted);
  GameData::Save();
  OpenModeAtThreshold(data);
  OfferRatingOrMREC();
  LevelServices::ShowBanner();
  LevelServices::ShowInterstitial("GamePlay_LevelComplete");
}

// A run without the prompt keeps the offer for the next completed level.
void UIManager::OfferRatingOrMREC() {
  if (engine::Prefs::GetInt("Rate", 0) != 0) return LevelServices::ShowMREC();
  if (!LevelServices::ShowRatingPrompt()) {
    engine::Log::Warning("UIManager: no rating prompt (FakeRating) in this run; the MREC shows "
                         "in its place",
                         this);
    return LevelServices::ShowMREC();
  }
  engine::Prefs::SetInt("Rate", 1);
}

// The reward may arrive after the level was left: it then reaches no screen and credits nothing.
void UIManager::DoubleRewardOnClick() {
  Play(ClipType::UIClick);
  LevelServices::ShowRewarded(
      [self = engine::Ref<UIManager>(this)] {
        if (UIManager* screens = self.Get()) screens->CreditDoubleReward();
      },
      "GamePlay_DoubleReward");
}

void UIManager::CreditDoubleReward() {
  if (DoubleRewardButton) DoubleRewardButton->SetActive(false);
  if (CompleteCoinsText)
    CompleteCoinsText->text =
        std::to_string(GameData::SaturatingSum(CollectedCoins, CollectedCoins));
  GameData::Instance().AddCoins(CollectedCoins);
  GameData::Save();
}

void UIManager::PauseGame() {
  Play(ClipType::UIClick);
  engine::Time::SetTimeScale(0);
  if (PausePanel) PausePanel->SetActive(true);
  LevelServices::ShowMREC();
  LevelServices::ShowInterstitial("GamePlay_Pause");
}

void UIManager::ResumeGame() {
  Play(ClipType::UIClick);
  engine::Time::SetTimeScale(1);
  if (PausePanel) PausePanel->SetActive(false);
  LevelServices::HideMREC();
}

// The scene change takes effect after the handler returns, so the record saved last holds the
// new selection.
void UIManager::LoadNextLevel() {
  if (InFreeModeScene()) {
    LevelServices::HideMREC();
    return SceneHandler::LoadScene(AllScenes::FreeModeSelction);
  }
  Play(ClipType::UIClick);
  engine::Time::SetTimeScale(1);
  LevelServices::HideMREC();
  LevelServices::HideBanner();
  GameData& data = GameData::Instance();
  if (ModesData* mode = data.ActiveMode(); mode && mode->MoreLevelsAvailable()) {
    ++mode->SelectedLevel;
    SceneHandler::ReloadActiveScene();
  } else {
    if (GameManager* manager = GameManager::instance.Get())
      manager->fromGameplayNextLevel = true;
    else
      engine::Log::Warning("UIManager: no GameManager in this run, so the main menu is not told "
                           "that the mode's last level was played",
                           this);
    LoadMainMenu();
  }
  GameData::Save();
}

void UIManager::LoadMainMenu() {
  Play(ClipType::UIClick);
  LevelServices::HideMREC();
  LevelServices::HideBanner();
  engine::Time::SetTimeScale(1);
  SceneHandler::LoadScene(AllScenes::MainMenu);
}

void UIManager::RetryLevel() {
  Play(ClipType::UIClick);
  engine::Time::SetTimeScale(1);
  LevelServices::HideMREC();
  SceneHandler::ReloadActiveScene();
}

void UIManager::OpenFailPanel() {
  engine::Time::SetTimeScale(0);
  if (LevelFailPanel) LevelFailPanel->SetActive(true);
}

void UIManager::ResetGame() {
  engine::Time::SetTimeScale(1);
  if (ModesData* mode = GameData::Instance().ActiveMode()) mode->SelectedLevel = 1;
  GameData::Save();
  SceneHandler::ReloadActiveScene();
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
  PanelHider cutOff{panel};
  float i = 0;
  while (i < 1) {
    i += engine::Time::UnscaledDeltaTime() * 0.5f;
    if (fill) fill->fillAmount = i;
    co_await engine::NextFrame();
  }
  if (panel) panel->SetActive(false);
  cutOff.Release();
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
