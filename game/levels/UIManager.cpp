#include "game/levels/UIManager.hpp"

#include "game/foundation/AudioManager.hpp"

#include <string>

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
