/*
 * Decides when scenes are replaced and carries out the swap. Requests are checked against the
 * build list, then either fill a single immediate slot or join a queue of asynchronous loads.
 * Outside frames, hooks and activations an immediate load runs on the spot; otherwise it stays
 * pending for a later pass. Both routes end in Activate, which destroys the loaded scenes, builds
 * the next one, wakes its roots and announces the change, while the DontDestroyOnLoad scene stays.
 */
#include "engine/core/SceneDirector.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/SceneBuilder.hpp"

#include <fmt/format.h>

namespace engine {

SceneDirector::SceneDirector(Engine& engine)
    : engine_(engine), dontDestroy_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  // Handles come from one counter, so reloading a scene gives a SceneInfo that differs from the
  // earlier one.
  dontDestroy_->handle_ = nextHandle_++;
  dontDestroy_->loaded_ = true;
}

SceneDirector::~SceneDirector() = default;

std::vector<Scene*> SceneDirector::AllScenes() {
  std::vector<Scene*> out;
  for (auto& scene : loaded_)
    out.push_back(scene.get());
  out.push_back(dontDestroy_.get());
  return out;
}

Scene& SceneDirector::ActiveSceneOrCreate() {
  if (active_) return *active_;
  // Objects made before any scene load (tests, tools) live in an untitled scene.
  loaded_.push_back(std::make_unique<Scene>("Untitled", -1));
  active_ = loaded_.back().get();
  active_->handle_ = nextHandle_++;
  active_->loaded_ = true;
  return *active_;
}

SceneInfo SceneDirector::Info(const Scene* scene) const {
  // Without a scene the result has handle 0, so its IsValid is false.
  if (!scene) return {};
  return {scene->name(), scene->buildIndex(), scene->handle()};
}

const std::vector<std::string>& SceneDirector::BuildList() {
  if (buildList_) return *buildList_;
  // Set before reading, so a missing or malformed file is reported once and then treated as an
  // empty list.
  buildList_.emplace();
  auto json = AssetDatabase::ReadJsonFile(engine_.assetsDir() / "build.json");
  if (!json || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
    Log::Error("assets/build.json is missing or has no \"scenes\" list");
    return *buildList_;
  }
  // Entries that are not text are dropped and later ones move up: in ["A", 3, "B"], B gets index
  // 1.
  for (auto& name : (*json)["scenes"])
    if (name.is_string()) buildList_->push_back(name.get<std::string>());
  return *buildList_;
}

void SceneDirector::SetBuildList(std::vector<std::string> scenes) {
  buildList_ = std::move(scenes);
}

int SceneDirector::BuildIndexOf(const std::string& name) {
  auto& list = BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneDirector::AddSceneText(const std::string& name, const std::string& jsonText) {
  sceneTexts_[name] = jsonText;
}

bool SceneDirector::CheckIndex(int buildIndex, const std::string& what) {
  if (buildIndex >= 0 && buildIndex < static_cast<int>(BuildList().size())) return true;
  Log::Error(fmt::format("Scene {} couldn't be loaded because it is not in the build list", what));
  return false;
}

void SceneDirector::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (CheckIndex(index, "'" + name + "'")) LoadScene(index);
}

void SceneDirector::LoadScene(int buildIndex) {
  if (!CheckIndex(buildIndex, std::to_string(buildIndex))) return;
  // There is one slot, so a second request made before the load replaces the first.
  pendingImmediate_ = buildIndex;
  // Inside a frame, a hook or an activation the load waits for its end; replacing the scene
  // under a running hook would free the objects it is working on.
  if (engine_.inFrame() || engine_.inHook() || activating_ > 0) return;
  ApplyImmediateLoads();
}

// A load asked for while a scene wakes outside a frame follows that activation; a chain of them
// is cut short so a scene that loads itself cannot hang the caller, and the rest waits for the
// end of the next frame.
void SceneDirector::ApplyImmediateLoads() {
  constexpr int kChainLimit = 8;
  for (int i = 0; i < kChainLimit && pendingImmediate_; ++i) {
    // The slot is cleared before activation so that the scene's hooks can request the next one. A
    // scene that keeps loading itself activates 8 times here, and its last request stays pending.
    int index = *std::exchange(pendingImmediate_, std::nullopt);
    Activate(index, ReadSceneData(BuildList()[index]));
  }
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (!CheckIndex(index, "'" + name + "'")) return nullptr;
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(int buildIndex) {
  if (!CheckIndex(buildIndex, std::to_string(buildIndex))) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  asyncLoads_.push_back({operation, buildIndex, engine_.time().frameCount, std::nullopt});
  return operation;
}

std::optional<Json> SceneDirector::ReadSceneData(const std::string& name) {
  // Registered text takes precedence, and text that fails to parse does not fall back to the file.
  if (auto it = sceneTexts_.find(name); it != sceneTexts_.end()) {
    std::string error;
    auto json = ParseJson(it->second, &error);
    if (!json) Log::Error(fmt::format("Scene '{}': {}", name, error));
    return json;
  }
  auto json = AssetDatabase::ReadJsonFile(engine_.assetsDir() / "scenes" / (name + ".scene.json"));
  if (!json) Log::Error(fmt::format("Scene '{}' has no readable scene file", name));
  return json;
}

void SceneDirector::ApplyPendingLoads() {
  if (pendingImmediate_) {
    int index = *std::exchange(pendingImmediate_, std::nullopt);
    Activate(index, ReadSceneData(BuildList()[index]));
  }
  if (asyncLoads_.empty()) return;
  // Only the front load advances. Requested in frame 10, it is read in frame 11 at the earliest
  // and activated by a later call. Holding back its activation also holds up the loads behind it.
  AsyncLoad& load = asyncLoads_.front();
  // Loading takes at least one frame, however small the scene.
  if (engine_.time().frameCount <= load.requestFrame) return;
  if (!load.data) {
    load.data = ReadSceneData(BuildList()[load.buildIndex]);
    // An unreadable scene becomes an empty object, so it is not read again and still activates,
    // without objects.
    if (!load.data) load.data = Json::object();
    load.operation->SetProgress(0.9f);
    return;
  }
  if (!load.operation->allowSceneActivation) return;
  // Taken off the queue before activation, whose hooks may queue further loads.
  AsyncLoad done = std::move(load);
  asyncLoads_.pop_front();
  Activate(done.buildIndex, done.data);
  // The next queued load starts counting from this frame.
  if (!asyncLoads_.empty())
    asyncLoads_.front().requestFrame =
        std::max(asyncLoads_.front().requestFrame, engine_.time().frameCount);
  done.operation->Complete();
}

void SceneDirector::UnloadAll() {
  // The members are cleared before the objects are destroyed, so teardown code does not find the
  // old scenes there. The local vector keeps the scenes alive until DestroyRootsNow returns.
  auto scenes = std::move(loaded_);
  active_ = nullptr;
  std::vector<GameObject*> roots;
  for (auto& scene : scenes) {
    scene->loaded_ = false;
    for (auto* root : scene->GetRootGameObjects())
      roots.push_back(root);
  }
  engine_.DestroyRootsNow(roots);
}

void SceneDirector::Activate(int buildIndex, const std::optional<Json>& data) {
  ++activating_;
  // Lowers the counter on exceptions too; while it is above zero, LoadScene only records its
  // request.
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{activating_};
  // Copied now, since UnloadAll frees the scene.
  SceneInfo previous = Info(active_);
  UnloadAll();
  const std::string& name = BuildList()[buildIndex];
  loaded_.push_back(std::make_unique<Scene>(name, buildIndex));
  Scene* scene = loaded_.back().get();
  scene->handle_ = nextHandle_++;
  active_ = scene;
  std::vector<GameObject*> roots;
  if (data && data->is_object() && data->contains("objects"))
    roots = SceneBuilder::Build((*data)["objects"], scene, nullptr, name + ".scene.json");
  // Set before waking, so hooks find the scene loaded.
  scene->loaded_ = true;
  engine_.Wake(roots);
  activeSceneChanged.Emit(previous, Info(scene));
}

} // namespace engine
