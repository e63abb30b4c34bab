/*
 * Passes the static scene calls on to the director of the current engine, which holds the build
 * list, the waiting loads and the signal. Nothing is stored here: each call looks the director up
 * again, so it acts on whichever engine is current at that moment.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneDirector.hpp"

namespace engine {
namespace {
SceneDirector& Director() { return Engine::Current().scenes(); }
} // namespace

void SceneManager::LoadScene(const std::string& name) { Director().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Director().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Director().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Director().LoadSceneAsync(buildIndex);
}
SceneInfo SceneManager::GetActiveScene() { return Director().Info(Director().ActiveScene()); }
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Director().BuildList().size());
}
// Hands out the director's own signal, so subscriptions live and die with that director.
Signal<SceneInfo, SceneInfo>& SceneManager::activeSceneChanged() {
  return Director().activeSceneChanged;
}

} // namespace engine
