#pragma once
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Signal.hpp"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The engine's scenes: the build list, the loaded scene and the one kept across loads, and the
// immediate and background loads waiting for the end of the frame.
class SceneDirector {
public:
  explicit SceneDirector(Engine& engine);
  ~SceneDirector();

  std::vector<Scene*> AllScenes();
  Scene* ActiveScene() const { return active_; }
  Scene& ActiveSceneOrCreate();
  Scene& DontDestroyScene() { return *dontDestroy_; }
  SceneInfo Info(const Scene* scene) const;

  // assets/build.json ({"scenes": [...]}) unless set here.
  const std::vector<std::string>& BuildList();
  void SetBuildList(std::vector<std::string> scenes);
  int BuildIndexOf(const std::string& name);
  // Scene data held in memory (tests); takes precedence over assets/scenes/<name>.scene.json.
  void AddSceneText(const std::string& name, const std::string& jsonText);

  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  void ApplyPendingLoads();

  Signal<SceneInfo, SceneInfo> activeSceneChanged;

private:
  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> operation;
    int buildIndex;
    int requestFrame;
    std::optional<Json> data;
  };

  bool CheckIndex(int buildIndex, const std::string& what);
  std::optional<Json> ReadSceneData(const std::string& name);
  void Activate(int buildIndex, const std::optional<Json>& data);
  void ApplyImmediateLoads();
  void UnloadAll();

  Engine& engine_;
  std::optional<std::vector<std::string>> buildList_;
  std::map<std::string, std::string> sceneTexts_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* active_ = nullptr;
  std::optional<int> pendingImmediate_;
  int activating_ = 0; // scene activations under way
  std::deque<AsyncLoad> asyncLoads_;
  int nextHandle_ = 1;
};

} // namespace engine
