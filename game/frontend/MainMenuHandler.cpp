/*
 * Drives the main menu from its button handlers, with the stored progress in GameData as the
 * source for what the level grids show. Grid openers and scene loads pass through ShowLoading,
 * whose routine runs the given completion once the timed display is full. A grid opener sets
 * SelectedMode there and rebuilds the grid, and each unlocked button leads to SelectLevel, which
 * saves the choice and starts the scene load. Reward callbacks may run after the menu is
 * destroyed, so they change the stored data first and touch the menu only through a Ref. tempIndex
 * links a press on a locked mode with the popup's text and its unlock offer.
 */
#include "game/frontend/MainMenuHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/frontend/FrontendAdverts.hpp"
#include "game/frontend/LoadingFill.hpp"
#include "game/frontend/UiClick.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr float kDisplaySeconds = 3;
constexpr int kCoinsForAdvert = 500;
constexpr float kLockOpenSeconds = 0.5f;
constexpr float kLockCloseSeconds = 0.4f;

FrontendAdverts& Adverts() { return FrontendAdverts::Current(); }
GameData& Data() { return GameData::Instance(); }

template <class V> bool InRange(int index, const V& values) {
  return index >= 0 && static_cast<size_t>(index) < values.size();
}

} // namespace

bool MainMenuHandler::SnowModeOpen() { return engine::Prefs::GetInt("SnowModeOpen") == 1; }
void MainMenuHandler::SnowModeOpen(bool open) { engine::Prefs::SetInt("SnowModeOpen", open); }
bool MainMenuHandler::FreeModeOpen() { return engine::Prefs::GetInt("FreeModeOpen") == 1; }
void MainMenuHandler::FreeModeOpen(bool open) { engine::Prefs::SetInt("FreeModeOpen", open); }

// The interstitial depends on PrevScene, so it shows only when the last recorded switch left
// GamePlay. With LockModes off, each start stores both mode flags as open; with it on, the stored
// flags stay as they are and decide what the popup guards.
void MainMenuHandler::Start() {
  Adverts().ShowBanner();
  if (AudioManager* audio = AudioManager::Instance.Get())
    audio->PlayMusic(ClipType::MenuMusic, 1, false);
  if (SceneHandler::PrevScene == AllScenes::GamePlay)
    Adverts().ShowInterstitial("MainMenu_GameToMenu");
  UpdateCoinsUI();
  CheckSelectionConditions();
  if (LockModes) return;
  SnowModeOpen(true);
  FreeModeOpen(true);
}

void MainMenuHandler::UpdateCoinsUI() { CoinsText->text = std::to_string(Data().Coins); }

// Back from the last level of a mode: the grid follows the new progress, and a completed mode
// leads to the mode list.
void MainMenuHandler::CheckSelectionConditions() {
  GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    engine::Log::Warning("MainMenuHandler: no GameManager, so no return from gameplay is seen");
    return;
  }
  if (!manager->fromGameplayNextLevel) return;
  // Clearing the flag makes the return count once; otherwise the next start of the menu would
  // handle it again.
  manager->fromGameplayNextLevel = false;
  const ModesData* mode = Data().GetMode(Data().SelectedMode);
  // A mode without a record counts as not completed, so the main panel is shown.
  const bool completed = mode && mode->IsCompleted;
  UnlockLevels();
  MainPanel->SetActive(!completed);
  ModesPanel->SetActive(completed);
  Adverts().HideMREC();
}

std::optional<MainMenuHandler::Grid> MainMenuHandler::GridOf(GameModes mode) {
  if (mode == GameModes::Career) return Grid{&LevelBtns, &LevelLockedBtns, &tweenPlayers};
  if (mode == GameModes::Snow) return Grid{&SnowLevelBtns, &SnowLevelLockedBtns, &SnowTweenPlayers};
  return std::nullopt;
}

// The shortest of the three arrays limits the grid, so one position is valid in all of them. With
// 20 levels in the record and arrays of 15, 15 and 12, 12 positions are shown and the error line
// is logged.
int MainMenuHandler::LevelsShown(const ModesData& mode, const Grid& grid) {
  const size_t gridSize =
      std::min({grid.buttons->size(), grid.badges->size(), grid.highlights->size()});
  const int shown = std::min(mode.LevelCount(), static_cast<int>(gridSize));
  if (mode.MaxLevels > shown)
    engine::Log::Error(fmt::format("MainMenuHandler: the record counts {} levels, {} have an "
                                   "entry and the grid has {} buttons; the rest are not shown",
                                   mode.MaxLevels, mode.Levels.size(), gridSize));
  return std::max(shown, 0);
}

// Resets and rebuilds each shown position from the record, so it can run again after any change of
// progress. It reads SelectedMode, which callers must set first; a mode without a grid returns
// without a log line.
void MainMenuHandler::UnlockLevels() {
  const GameModes selected = Data().SelectedMode;
  ModesData* mode = Data().GetMode(selected);
  std::optional<Grid> grid = GridOf(selected);
  if (!grid) return;
  if (!mode) {
    engine::Log::Error(
        fmt::format("MainMenuHandler: the record has no mode {}", static_cast<int>(selected)));
    return;
  }
  const int count = LevelsShown(*mode, *grid);
  int unlocked = 0;
  for (int j = 0; j < count; ++j) {
    engine::Button& button = *(*grid->buttons)[j];
    engine::GameObject& badge = *(*grid->badges)[j];
    button.interactable = false;
    badge.SetActive(false);
    (*grid->highlights)[j]->SetEnabled(false);
    // Without this, every rebuild would add another listener and one press would call SelectLevel
    // several times.
    button.onClick.RemoveAllListeners();
    if (!mode->Levels[j].IsUnlocked) {
      badge.SetActive(true);
      continue;
    }
    button.interactable = true;
    // j is captured by value, so each button keeps its own zero-based position.
    button.onClick.AddListener([this, j] { SelectLevel(j); });
    ++unlocked;
  }
  // The count of unlocked levels, not the highest unlocked position, picks the highlight.
  if (unlocked >= 1 && !mode->Levels[unlocked - 1].IsCompleted)
    (*grid->highlights)[unlocked - 1]->SetEnabled(true);
}

// Each pass writes the percentage before waiting a frame, so the full value is also on screen for
// a frame. OnComplete runs while the panel still covers the screen, which hides the change of
// panels behind it. An empty OnComplete is skipped.
engine::Routine MainMenuHandler::DisplayLoading(float LoadingDuration, bool disableAfterComplete,
                                                Action OnComplete) {
  LoadingPanel->SetActive(true);
  Adverts().ShowMREC();
  LoadingFill fill(LoadingDuration);
  while (!fill.Full()) {
    fill.Advance();
    LoadingPercent->text = fill.Percent();
    co_await engine::NextFrame();
  }
  Adverts().HideMREC();
  if (OnComplete) OnComplete();
  // Scene loads pass false, so the display stays up until the new scene replaces the menu.
  LoadingPanel->SetActive(!disableAfterComplete);
}

void MainMenuHandler::ShowLoading(bool disableAfterComplete, Action OnComplete) {
  StartRoutine(DisplayLoading(kDisplaySeconds, disableAfterComplete, std::move(OnComplete)));
}

void MainMenuHandler::OpenMoreCoinsPanel() {
  PlayUiClick();
  Adverts().ShowMREC();
  MoreCoinsPanel->SetActive(true);
}

void MainMenuHandler::CloseMoreCoinsPanel() {
  PlayUiClick();
  Adverts().HideMREC();
  MoreCoinsPanel->SetActive(false);
}

// The coins are the player's once the advert has been watched, also when the menu is gone by
// the time the reward arrives.
void MainMenuHandler::GetMoreCoins() {
  PlayUiClick();
  Adverts().HideMREC();
  Adverts().ShowRewarded(
      [menu = engine::Ref<MainMenuHandler>(this)] {
        Data().AddCoins(kCoinsForAdvert);
        GameData::Save();
        // The coins are already saved here; only the label and the panel need a living menu.
        if (MainMenuHandler* alive = menu.Get()) {
          alive->UpdateCoinsUI();
          alive->MoreCoinsPanel->SetActive(false);
        }
      },
      "MainMenu_GetMoreCoins");
}

void MainMenuHandler::MoreGames() {
  PlayUiClick();
  engine::Application::OpenURL(MoreGames_);
}

void MainMenuHandler::RateUs() {
  PlayUiClick();
  engine::Application::OpenURL(RateUs_);
}

void MainMenuHandler::ModeSelection_Open() {
  PlayUiClick();
  MainPanel->SetActive(false);
  // The mode list is switched on at once, beneath the loading display, rather than in the
  // completion as the level grids are.
  ModesPanel->SetActive(true);
  ShowLoading(true, [] { Adverts().HideMREC(); });
}

void MainMenuHandler::ModeSelection_Close() {
  PlayUiClick();
  MainPanel->SetActive(true);
}

void MainMenuHandler::CareerLevelSelection_Open() {
  PlayUiClick();
  MainPanel->SetActive(false);
  ShowLoading(true, [this] {
    Adverts().HideMREC();
    // UnlockLevels picks its grid by SelectedMode, so the mode must be set before the rebuild.
    Data().SelectedMode = GameModes::Career;
    UnlockLevels();
    CareerLevelSelection->SetActive(true);
  });
}

void MainMenuHandler::SnowLevelSelection_Open() {
  PlayUiClick();
  // Set before the flag is tested, because the popup's text and its unlock offer both read it.
  tempIndex = 1;
  if (!SnowModeOpen()) return OpenModeLocked();
  MainPanel->SetActive(false);
  ShowLoading(true, [this] {
    Adverts().HideMREC();
    Data().SelectedMode = GameModes::Snow;
    UnlockLevels();
    SnowLevelSelection->SetActive(true);
  });
}

void MainMenuHandler::LevelSelection_Close() {
  PlayUiClick();
  // One close handler serves both grids, so both are switched off whichever was open.
  CareerLevelSelection->SetActive(false);
  SnowLevelSelection->SetActive(false);
  MainPanel->SetActive(true);
}

// sceneLoad_ is not cleared once set, so after the first load starts this menu object refuses
// every further one.
bool MainMenuHandler::SceneLoadRunning() const {
  if (!sceneLoad_) return false;
  engine::Log::Warning("MainMenuHandler: a scene is loading already; the press is ignored");
  return true;
}

void MainMenuHandler::LoadBehindDisplay(AllScenes scene) {
  Adverts().ShowInterstitial("MainMenu_SelectEpisode");
  sceneLoad_ = SceneHandler::LoadSceneAsync(scene);
  // Holds the new scene back until the display completes; otherwise it could replace the menu
  // while the bar is still filling.
  sceneLoad_->allowSceneActivation = false;
  // The completion holds its own share of the load operation and needs nothing from the menu. It
  // goes by the display's time alone and does not look at the load's progress.
  ShowLoading(false, [load = sceneLoad_] {
    Adverts().DestroyBanner();
    load->allowSceneActivation = true;
  });
}

void MainMenuHandler::SelectLevel(int index) {
  PlayUiClick();
  if (SceneLoadRunning()) return;
  ModesData* mode = Data().ActiveMode();
  if (!mode || index < 0 || index >= mode->LevelCount()) {
    engine::Log::Error(fmt::format("MainMenuHandler: no level {} to select", index));
    return;
  }
  // Positions count from 0 and SelectedLevel from 1, so the fifth button, index 4, stores 5. The
  // save comes before the load starts, so the choice is already on record by then.
  mode->SelectedLevel = index + 1;
  GameData::Save();
  CareerLevelSelection->SetActive(false);
  LoadBehindDisplay(AllScenes::GamePlay);
}

void MainMenuHandler::FreeModeselection_() {
  PlayUiClick();
  tempIndex = 2;
  if (!FreeModeOpen()) return OpenModeLocked();
  if (SceneLoadRunning()) return;
  LoadBehindDisplay(AllScenes::FreeModeSelction);
}

// Callers set tempIndex first, since the text is chosen by it. The panel grows from whatever scale
// it has, so a reopening during a close continues from there.
void MainMenuHandler::OpenModeLocked() {
  ModeLocked->SetActive(true);
  SetModeLockedText();
  // A close still running would otherwise hide the popup under the player's eyes.
  lockTween_.Cancel();
  lockTween_ =
      engine::Tween::Scale(*ModeLockedPanel, 1, kLockOpenSeconds).SetEase(engine::Ease::OutBack);
}

// The Snow popup names the Career threshold and the Free popup the Snow threshold, as each mode
// opens after the one before it. Another tempIndex leaves the text unchanged.
void MainMenuHandler::SetModeLockedText() {
  if (tempIndex == 1)
    ModeLockedText->text = fmt::format(
        "You  need  to  complete  <color=#FFFF00>{0}</color>  levels  of  <color=#FFFF00>Career  "
        "Mode</color>  to  unlock  this  mode.",
        Adverts().CareerLevelsToPlay());
  else if (tempIndex == 2)
    ModeLockedText->text = fmt::format(
        "You  need  to  complete  <color=#FFFF00>{0}</color>  levels  of  <color=#FFFF00>Snow  "
        "Mode</color>  to  unlock  this  mode.",
        Adverts().SnowLevelsToPlay());
}

// The popup is switched off only when the shrink completes, so the animation stays visible.
// Cancelling first stops an opening that would pull the scale the other way. The completion
// captures the popup's Ref, not the menu.
void MainMenuHandler::CloseModeLock() {
  lockTween_.Cancel();
  lockTween_ = engine::Tween::Scale(*ModeLockedPanel, 0, kLockCloseSeconds)
                   .SetEase(engine::Ease::InBack)
                   .SetOnComplete([popup = ModeLocked] {
                     if (engine::GameObject* alive = popup.Get()) alive->SetActive(false);
                   });
}

// An index other than 1 or 2 stores nothing.
void MainMenuHandler::OpenMode(int modeIndex) {
  if (modeIndex == 1) SnowModeOpen(true);
  if (modeIndex == 2) FreeModeOpen(true);
}

// The mode the player paid for with the advert opens also when the menu is gone by then.
void MainMenuHandler::UnlockFreeMode() {
  PlayUiClick();
  Adverts().ShowRewarded(
      [menu = engine::Ref<MainMenuHandler>(this), asked = tempIndex] {
        // A living menu unlocks the mode in tempIndex at the time of the reward; the value taken
        // at the tap counts only once the menu is gone.
        if (MainMenuHandler* alive = menu.Get()) return alive->UnlockNow();
        OpenMode(asked);
      },
      "UnlockMode");
}

void MainMenuHandler::UnlockNow() {
  OpenMode(tempIndex);
  // A tween still running would overwrite the zero scale set next, from which the following
  // opening grows.
  lockTween_.Cancel();
  ModeLockedPanel->transform().SetLocalScale({0, 0, 0});
  ModeLocked->SetActive(false);
}

void MainMenuHandler::WatchVideoLevel(int index) {
  PlayUiClick();
  Adverts().ShowRewarded(
      [menu = engine::Ref<MainMenuHandler>(this), index] {
        // The record is looked up and the index checked when the reward arrives, not at the tap,
        // so the level belongs to the mode active at that moment.
        ModesData* mode = Data().ActiveMode();
        if (!mode || !InRange(index, mode->Levels)) {
          engine::Log::Error(fmt::format("MainMenuHandler: no level {} to unlock", index));
          return;
        }
        mode->Levels[index].IsUnlocked = true;
        GameData::Save();
        if (MainMenuHandler* alive = menu.Get()) alive->UnlockLevels();
      },
      "LevelSelection_UnlockLevel");
}

void MainMenuHandler::SelectMode(int index) {
  PlayUiClick();
  // The range is checked before the cast, so a wrong number from a button binding never reaches
  // SelectedMode.
  if (index < static_cast<int>(GameModes::Career) || index > static_cast<int>(GameModes::Free)) {
    engine::Log::Error(fmt::format("MainMenuHandler: no mode {} to select", index));
    return;
  }
  Data().SelectedMode = static_cast<GameModes>(index);
  GameData::Save();
  CareerLevelSelection_Open();
  Adverts().ShowInterstitial("MainMenu_SelectSeason");
}

void MainMenuHandler::WatchVideoMode(int index) {
  PlayUiClick();
  Adverts().ShowRewarded(
      [index] {
        // The index is a position in m_Modes, not a GameModes value. The callback captures nothing
        // of the menu, so it works the same after the menu is gone.
        auto& modes = Data().m_Modes;
        if (!InRange(index, modes)) {
          engine::Log::Error(fmt::format("MainMenuHandler: no mode record {} to unlock", index));
          return;
        }
        modes[index].IsUnlocked = true;
        GameData::Save();
      },
      "ModeSelection_UnlockMode");
}
