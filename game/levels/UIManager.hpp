#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenFadeX.hpp"
#include "game/foundation/SingletonX.hpp"

// The interface controller of the gameplay scenes, reached through SingletonX: its fade overlay
// serves the cut scenes, the pickups and the tank shot, and it opens the level's complete panel
// exactly once.
class UIManager : public SingletonX<UIManager> {
public:
  static void Describe(engine::TypeInfo<UIManager>& t) {
    t.Field("ScreenFade", &UIManager::ScreenFade)
        .Field("LevelCompletePanel", &UIManager::LevelCompletePanel)
        .Field("CompleteCoinsText", &UIManager::CompleteCoinsText);
  }

  // Opens the complete panel unless it was opened before; the delay is not used.
  void LevelCompletePopup(float delay);

  engine::Ref<ScreenFadeX> ScreenFade; // scene data: the scene's fade overlay
  int CollectedCoins = 0;              // coins collected in this level
  engine::Ref<engine::Text> CompleteCoinsText;
  bool isCompleted = false; // once-flag of OpenCompletePanel

private:
  void OpenCompletePanel();

  engine::Ref<engine::GameObject> LevelCompletePanel;
  bool levelCompleted = false; // once-flag of LevelCompletePopup
};
