#pragma once
#include "engine/core/AsyncOperation.hpp"
#include "game/foundation/AllScenes.hpp"

#include <memory>

// Switches scenes by their AllScenes names and remembers the scene before the last switch.
// Scenes loaded any other way (the first scene, a reload, a load by build index) leave the
// record as it is.
class SceneHandler {
public:
  // The scene that was active before the last LoadScene or LoadSceneAsync.
  static inline AllScenes PrevScene = AllScenes::Splash;

  // Replaces the loaded scenes with `scene` (at the end of the frame when called in one).
  static void LoadScene(AllScenes scene);
  // Starts loading `scene` in the background; it replaces the loaded scenes when it activates.
  static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(AllScenes scene);
  // Loads the active scene again by its build index (retry, next level).
  static void ReloadActiveScene();

  // Back to the process-start state (tests).
  static void ResetForTests();

private:
  static void RecordSwitch(AllScenes scene);

  static inline AllScenes ActiveScene = AllScenes::Splash;
};
