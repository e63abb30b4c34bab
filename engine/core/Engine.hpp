#pragma once
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Signal.hpp"
#include "engine/core/Time.hpp"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class SceneDirector;
class AssetDatabase;
struct ObjectHandle;

// A subsystem that the frame loop calls at its fixed points (input, physics, UI, presentation).
class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  virtual void SampleInput() {}
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  virtual void PointerEvents() {}
  virtual void Present() {}
  virtual void BeforeGUI() {}
  virtual void AfterGUI() {}
  virtual void OnObjectDestroyed(GameObject&) {}
};

// One running engine: the objects of its scenes, its clocks, routines and frame loop. The game
// reaches it through static facades (Time, SceneManager, Destroy, Find...), which use Current().
class Engine {
public:
  struct Options {
    std::filesystem::path assetsDir = "assets";
    std::shared_ptr<Clock> clock; // the system clock when empty
  };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: modules and facades ask for the engine many times a frame.
  static Engine& Current() {
    if (!current_) [[unlikely]]
      NoEngineRunning();
    return *current_;
  }
  static Engine* TryCurrent() { return current_; }

  // One frame of `unscaledDelta` seconds, in the contract's order.
  void Step(double unscaledDelta);
  bool inFrame() const { return inFrame_; }
  // True while a hook of a behaviour runs.
  bool inHook() const { return hookDepth_ > 0; }

  void ApplicationPause(bool paused);
  void ApplicationFocus(bool focused);
  void ApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Raised whenever an object's activation may have changed (SetActive, a scene's objects woken),
  // so modules that keep state per active object (physics) know when to look again.
  uint64_t activationChanges() const { return activationChanges_; }
  Signal<bool> applicationPaused;
  Signal<bool> applicationFocused;
  Signal<> applicationQuitting;

  TimeState& time() { return time_; }
  double RealTime() const { return clock_->Now() - time_.realStart; }
  Clock& clock() { return *clock_; }
  RoutineScheduler& routines() { return routines_; }
  SceneDirector& scenes() { return *scenes_; }
  AssetDatabase& assets() { return *assets_; }
  const std::filesystem::path& assetsDir() const { return options_.assetsDir; }

  void AddSystem(EngineSystem& system) { systems_.push_back(&system); }
  void RemoveSystem(EngineSystem& system) { std::erase(systems_, &system); }

  // One instance per engine of a subsystem module (physics world, event system, mixer...),
  // made on first use, called at the frame's fixed points, destroyed with the engine.
  // Display sizes, input and UI state are read through it many times a frame: the found path is
  // a few loads, and the search and the making stay out of line.
  template <class T>
  requires std::is_base_of_v<EngineSystem, T> T& Module() {
    const size_t slot = ModuleSlot<T>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) [[likely]]
      return static_cast<T&>(*moduleSlots_[slot]);
    return FindOrMakeModule<T>();
  }
  // O(1) once found: each module type has a slot in a per-engine table (modules are found on
  // every rectangle and body, so a search of the list would cost per use).
  template <class T> T* FindModule() const {
    const size_t slot = ModuleSlot<T>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot])
      return static_cast<T*>(moduleSlots_[slot]);
    for (auto& module : modules_)
      if (auto* found = dynamic_cast<T*>(module.get())) {
        if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
        moduleSlots_[slot] = found;
        return found;
      }
    return nullptr;
  }

  // Runs fn, containing any exception: it is logged as an error line and the frame goes on.
  template <class F> static void Guard(const Object* context, const char* what, F&& fn);

  // Object lifecycle, used by GameObject, Behaviour and the object functions.
  GameObject& CreateGameObject(const std::string& name, Scene* scene);
  void OnComponentAttached(Component& component);
  void UpdateActivation(GameObject& object);
  void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
  void Reparent(GameObject& object, GameObject* newParent);
  void Destroy(Object& object, double delay);
  void DestroyImmediate(Object& object);
  void DontDestroyOnLoad(GameObject& object);
  // Wakes freshly built objects (Awake then OnEnable, per object), as scene loads and
  // Instantiate do.
  void Wake(const std::vector<GameObject*>& roots);
  // Objects loaded while a scope lives are not woken, however the scope ends.
  class BuildScope {
  public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.building_; }
    ~BuildScope() { --engine_.building_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    Engine& engine_;
  };

  // Components of loaded scenes in creation order (destroyed ones skipped).
  template <class F> void ForEachComponent(F&& fn) const;

  size_t BehaviourCount() const;

private:
  friend class SceneDirector;
  [[noreturn]] static void NoEngineRunning();
  static size_t NextModuleSlot();
  template <class T> [[gnu::noinline]] T& FindOrMakeModule() {
    if (T* found = FindModule<T>()) return *found;
    modules_.push_back(std::make_unique<T>());
    AddSystem(*modules_.back());
    return static_cast<T&>(*modules_.back());
  }
  template <class T> static size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
  }
  void RunStarts();
  // Every live, started behaviour whose type has the frame hook (all of them for -1).
  template <class Hook> void ForEachActiveBehaviour(int frameHook, const char* what, Hook hook);
  void RebuildHookLists();
  void CompactIfSparse();
  template <class F> void ForEachSystem(const char* what, F fn);
  void FixedSteps();
  void EndFrame();
  void RunDueDestroys();
  void MergePendingBehaviours();
  void Compact();
  void Unregister(Component& component);
  void ApplyActivation(const std::vector<GameObject*>& roots);
  void CallDestroyHooks(const std::vector<GameObject*>& roots);
  void CallDestroyHooks(Behaviour& behaviour);
  // Destroys whole hierarchies (a scene unload, the teardown): every destroy hook first, in
  // execution order, then the objects that are still there.
  void DestroyRootsNow(const std::vector<GameObject*>& roots);
  void MarkDead(GameObject& object);
  std::unique_ptr<GameObject> TakeOwnership(GameObject& object);
  void DestroyGameObjectNow(GameObject& object);
  void FreeGameObject(GameObject& object);
  void DestroyComponentNow(Component& component);
  void DestroyAll();

  static inline Engine* current_ = nullptr;

  Options options_;
  std::shared_ptr<Clock> clock_;
  TimeState time_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneDirector> scenes_;
  std::unique_ptr<AssetDatabase> assets_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> modules_;
  mutable std::vector<EngineSystem*> moduleSlots_;

  // Destroyed entries read null until the next compaction; each object knows its place, so a
  // destroy never scans the lists.
  std::vector<Component*> components_;
  std::vector<Behaviour*> behaviours_; // sorted by (execution order, creation)
  std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>> pendingBehaviours_;
  // Behaviours enabled in an active object whose Start has not run yet.
  std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>> unstarted_;
  // Per frame hook, the places in behaviours_ of the behaviours whose type overrides it.
  std::vector<std::vector<uint32_t>> hookLists_;
  bool hookListsDirty_ = true;
  size_t deadEntries_ = 0;
  int iterating_ = 0;
  int building_ = 0;
  uint64_t activationChanges_ = 0;
  int hookDepth_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool needsCompaction_ = false;
  uint64_t nextCreationIndex_ = 1;

  struct PendingDestroy {
    std::shared_ptr<struct ObjectHandle> target;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;

  friend class Component;
  friend struct HookCaller;
};

// The message of a caught exception, for error lines.
std::string DescribeException(const std::exception_ptr& error);

template <class F> void Engine::Guard(const Object* context, const char* what, F&& fn) {
  try {
    fn();
  } catch (...) {
    Log::Error(
        fmt::format("Exception in {}: {}", what, DescribeException(std::current_exception())),
        context);
  }
}

template <class F> void Engine::ForEachComponent(F&& fn) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && fn(*c)) return;
}

} // namespace engine
