#pragma once
#include "engine/anim/Tween.hpp"
#include "engine/anim/TweenPlayer.hpp"
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/AllScenes.hpp"
#include "game/foundation/GameModes.hpp"
#include "game/foundation/SingletonX.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModesData;

// The main menu: coins, the mode list, the Career and Snow level grids built from the stored
// progress, the lock popup in front of Snow and Free mode, the rewarded offers, and the loads of
// a level or of the free-mode yard behind a three-second loading display. Reached through
// SingletonX; every public handler is bound to a button of the "MainMenu" scene.
class MainMenuHandler : public SingletonX<MainMenuHandler> {
public:
  using Action = std::function<void()>;

  static void Describe(engine::TypeInfo<MainMenuHandler>& t) {
    t.Field("MainPanel", &MainMenuHandler::MainPanel)
        .Field("MoreCoinsPanel", &MainMenuHandler::MoreCoinsPanel)
        .Field("CoinsText", &MainMenuHandler::CoinsText)
        .Field("ModesPanel", &MainMenuHandler::ModesPanel)
        .Field("CareerLevelSelection", &MainMenuHandler::CareerLevelSelection)
        .Field("LevelBtns", &MainMenuHandler::LevelBtns)
        .Field("LevelLockedBtns", &MainMenuHandler::LevelLockedBtns)
        .Field("tweenPlayers", &MainMenuHandler::tweenPlayers)
        .Field("SnowLevelSelection", &MainMenuHandler::SnowLevelSelection)
        .Field("SnowLevelBtns", &MainMenuHandler::SnowLevelBtns)
        .Field("SnowLevelLockedBtns", &MainMenuHandler::SnowLevelLockedBtns)
        .Field("SnowTweenPlayers", &MainMenuHandler::SnowTweenPlayers)
        .Field("LoadingPanel", &MainMenuHandler::LoadingPanel)
        .Field("LoadingPercent", &MainMenuHandler::LoadingPercent)
        .Field("RateUs_", &MainMenuHandler::RateUs_)
        .Field("MoreGames_", &MainMenuHandler::MoreGames_)
        .Field("ModeLocked", &MainMenuHandler::ModeLocked)
        .Field("ModeLockedPanel", &MainMenuHandler::ModeLockedPanel)
        .Field("ModeLockedText", &MainMenuHandler::ModeLockedText)
        .Field("LockModes", &MainMenuHandler::LockModes)
        .Method("OpenMoreCoinsPanel", &MainMenuHandler::OpenMoreCoinsPanel)
        .Method("CloseMoreCoinsPanel", &MainMenuHandler::CloseMoreCoinsPanel)
        .Method("GetMoreCoins", &MainMenuHandler::GetMoreCoins)
        .Method("MoreGames", &MainMenuHandler::MoreGames)
        .Method("RateUs", &MainMenuHandler::RateUs)
        .Method("ModeSelection_Open", &MainMenuHandler::ModeSelection_Open)
        .Method("ModeSelection_Close", &MainMenuHandler::ModeSelection_Close)
        .Method("CareerLevelSelection_Open", &MainMenuHandler::CareerLevelSelection_Open)
        .Method("SnowLevelSelection_Open", &MainMenuHandler::SnowLevelSelection_Open)
        .Method("LevelSelection_Close", &MainMenuHandler::LevelSelection_Close)
        .Method("SelectLevel", &MainMenuHandler::SelectLevel)
        .Method("FreeModeselection_", &MainMenuHandler::FreeModeselection_)
        .Method("CloseModeLock", &MainMenuHandler::CloseModeLock)
        .Method("UnlockFreeMode", &MainMenuHandler::UnlockFreeMode)
        .Method("WatchVideoLevel", &MainMenuHandler::WatchVideoLevel)
        .Method("SelectMode", &MainMenuHandler::SelectMode)
        .Method("WatchVideoMode", &MainMenuHandler::WatchVideoMode)
        .Method("UpdateCoinsUI", &MainMenuHandler::UpdateCoinsUI);
  }

  // The stored mode flags "SnowModeOpen" and "FreeModeOpen" (1 open; absent reads closed).
  static bool SnowModeOpen();
  static void SnowModeOpen(bool open);
  static bool FreeModeOpen();
  static void FreeModeOpen(bool open);

  void UpdateCoinsUI();
  void UnlockLevels();
  // The loading display; the caller starts it. It follows game time and completes by time alone.
  engine::Routine DisplayLoading(float LoadingDuration, bool disableAfterComplete,
                                 Action OnComplete);

  void OpenMoreCoinsPanel();
  void CloseMoreCoinsPanel();
  void GetMoreCoins();
  void MoreGames();
  void RateUs();
  void ModeSelection_Open();
  void ModeSelection_Close();
  void CareerLevelSelection_Open();
  void SnowLevelSelection_Open();
  void LevelSelection_Close();
  void SelectLevel(int index);
  void FreeModeselection_();
  void CloseModeLock();
  void UnlockFreeMode();
  void WatchVideoLevel(int index);
  void SelectMode(int index);
  void WatchVideoMode(int index);

  engine::Ref<engine::GameObject> MainPanel;
  engine::Ref<engine::GameObject> MoreCoinsPanel;
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::GameObject> ModesPanel;
  engine::Ref<engine::GameObject> CareerLevelSelection;
  std::vector<engine::Ref<engine::Button>> LevelBtns;
  std::vector<engine::Ref<engine::GameObject>> LevelLockedBtns;
  std::vector<engine::Ref<engine::TweenPlayer>> tweenPlayers;
  engine::Ref<engine::GameObject> SnowLevelSelection;
  std::vector<engine::Ref<engine::Button>> SnowLevelBtns;
  std::vector<engine::Ref<engine::GameObject>> SnowLevelLockedBtns;
  std::vector<engine::Ref<engine::TweenPlayer>> SnowTweenPlayers;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Text> LoadingPercent;
  std::string RateUs_;
  std::string MoreGames_;
  engine::Ref<engine::GameObject> ModeLocked;
  engine::Ref<engine::GameObject> ModeLockedPanel;
  engine::Ref<engine::Text> ModeLockedText;
  bool LockModes = false;

protected:
  void Start() override;

private:
  // The three arrays of one level grid, by position.
  struct Grid {
    std::vector<engine::Ref<engine::Button>>* buttons;
    std::vector<engine::Ref<engine::GameObject>>* badges;
    std::vector<engine::Ref<engine::TweenPlayer>>* highlights;
  };

  void CheckSelectionConditions();
  void OpenModeLocked();
  void SetModeLockedText();
  void UnlockNow();
  // The stored flag of the lock popup's mode (1 Snow, 2 Free).
  static void OpenMode(int modeIndex);
  // The grid of a mode with levels to choose; none for Free mode.
  std::optional<Grid> GridOf(GameModes mode);
  // How many positions of `mode` the grid can show, with an error line when the record holds
  // more levels than the grid has buttons.
  static int LevelsShown(const ModesData& mode, const Grid& grid);
  // Starts the three-second display of a grid opener or a scene load.
  void ShowLoading(bool disableAfterComplete, Action OnComplete);
  // Starts loading `scene` behind the display; a second load while one runs is refused.
  void LoadBehindDisplay(AllScenes scene);
  bool SceneLoadRunning() const;

  int tempIndex = 0; // the lock popup's mode: 1 Snow, 2 Free
  engine::TweenHandle lockTween_;
  std::shared_ptr<engine::AsyncOperation> sceneLoad_;
};
