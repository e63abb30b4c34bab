#pragma once
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Signal.hpp"

#include <memory>
#include <string>

namespace engine {

// Scene loading as game code calls it. A load asked for during a frame happens at the end of
// that frame; a background load takes at least one frame and waits at progress 0.9 while its
// activation is held; further background loads queue behind it.
class SceneManager {
public:
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static SceneInfo GetActiveScene();
  static int sceneCountInBuildSettings();
  // (previous active scene, new active scene)
  static Signal<SceneInfo, SceneInfo>& activeSceneChanged();
};

} // namespace engine
