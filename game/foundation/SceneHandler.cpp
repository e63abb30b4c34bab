/*
 * Records each switch by name, then passes the scene's name to the engine to load at once or in
 * the background.
 */
#include "game/foundation/SceneHandler.hpp"

#include "engine/core/SceneManager.hpp"

void SceneHandler::LoadScene(AllScenes scene) {
  RecordSwitch(scene);
  engine::SceneManager::LoadScene(SceneName(scene));
}

std::shared_ptr<engine::AsyncOperation> SceneHandler::LoadSceneAsync(AllScenes scene) {
  RecordSwitch(scene);
  return engine::SceneManager::LoadSceneAsync(SceneName(scene));
}

// Bypasses RecordSwitch, so after a retry PrevScene still names the scene the player came from.
void SceneHandler::ReloadActiveScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void SceneHandler::ResetForTests() {
  PrevScene = AllScenes::Splash;
  ActiveScene = AllScenes::Splash;
}

void SceneHandler::RecordSwitch(AllScenes scene) {
  // Must come first, or the old scene would be overwritten before it is kept.
  PrevScene = ActiveScene;
  ActiveScene = scene;
}
