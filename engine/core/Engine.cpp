#include "engine/core/Engine.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

Engine* current = nullptr;

bool RunsBefore(const Behaviour* a, const Behaviour* b, int orderA, int orderB) {
  if (orderA != orderB) return orderA < orderB;
  return a->CreationIndex() < b->CreationIndex();
}

// A behaviour with its liveness cell, for loops whose hooks may destroy what comes later.
using LiveBehaviour = std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>;

} // namespace

struct HookCaller {
  template <class F> static void Call(Behaviour& b, const char* hook, F&& fn) {
    // Scene loads asked for inside a hook wait for the end of the frame or activation.
    ++current->hookDepth_;
    Engine::Guard(&b, hook, [&] {
      try {
        fn(b);
      } catch (const NullReferenceError& e) {
        throw NullReferenceError(
            fmt::format("{} of {} on '{}': {}", hook, b.TypeName(), b.name(), e.what()));
      } catch (const std::exception& e) {
        throw std::runtime_error(
            fmt::format("{} of {} on '{}': {}", hook, b.TypeName(), b.name(), e.what()));
      }
    });
    --current->hookDepth_;
  }
  // Awake once, then OnEnable if the behaviour is enabled and still alive in an active hierarchy.
  static void Wake(Behaviour& b) {
    auto alive = b.HandleCell();
    if (!b.awoken_) {
      b.awoken_ = true;
      Call(b, "Awake", [](Behaviour& self) { self.Awake(); });
    }
    if (alive->object) Enable(b);
  }
  static void Enable(Behaviour& b) {
    if (!b.enabled_ || b.enabledCalled_ || !b.gameObject().activeInHierarchy()) return;
    b.enabledCalled_ = true;
    Call(b, "OnEnable", [](Behaviour& self) { self.OnEnable(); });
  }
  static void Disable(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    Call(b, "OnDisable", [](Behaviour& self) { self.OnDisable(); });
  }
  static int Order(const Behaviour& b) { return b.executionOrder_; }
  static bool RunsFirst(const LiveBehaviour& a, const LiveBehaviour& b) {
    return RunsBefore(a.first, b.first, Order(*a.first), Order(*b.first));
  }
  // The live behaviours of the hierarchies under `roots`, in execution order then creation order.
  static std::vector<LiveBehaviour> InOrder(const std::vector<GameObject*>& roots) {
    std::vector<LiveBehaviour> out;
    for (auto* root : roots)
      Collect(*root, out);
    std::sort(out.begin(), out.end(), RunsFirst);
    return out;
  }
  static void Collect(GameObject& object, std::vector<LiveBehaviour>& out) {
    for (auto& c : object.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->IsDead())
        out.emplace_back(b, b->HandleCell());
    for (auto* child : object.transform().children())
      Collect(child->gameObject(), out);
  }
  static bool Started(const Behaviour& b) { return b.started_; }
  static bool Live(const Behaviour& b) { return b.enabledCalled_; }
};

std::string DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : options_(std::move(options)),
      clock_(options_.clock ? options_.clock : std::make_shared<SystemClock>()) {
  if (current) throw std::logic_error("Only one engine may run at a time");
  current = this;
  RegisterCoreTypes();
  time_.realStart = clock_->Now();
  LayerMask::LoadProjectSettings(options_.assetsDir.string());
  assets_ = std::make_unique<AssetDatabase>(*this);
  scenes_ = std::make_unique<SceneDirector>(*this);
}

Engine::~Engine() {
  DestroyAll();
  routines_.Clear();
  systems_.clear();
  modules_.clear();
  scenes_.reset();
  assets_.reset();
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}

Engine* Engine::TryCurrent() { return current; }

void Engine::DestroyAll() {
  // As with a scene unload, the scenes count as gone before their objects are destroyed, so
  // modules (physics) can tell a teardown from a destroy in play.
  std::vector<GameObject*> roots;
  for (Scene* scene : scenes_->AllScenes()) {
    scene->loaded_ = false;
    for (auto* root : scene->GetRootGameObjects())
      roots.push_back(root);
  }
  DestroyRootsNow(roots);
}

void Engine::DestroyRootsNow(const std::vector<GameObject*>& roots) {
  // Handles, because an OnDestroy may destroy a later root at once.
  std::vector<std::shared_ptr<ObjectHandle>> handles;
  for (auto* root : roots)
    handles.push_back(root->HandleCell());
  CallDestroyHooks(roots);
  for (auto& handle : handles)
    if (handle->object) DestroyImmediate(*handle->object);
}

// ---- frame loop ---------------------------------------------------------------------------

void Engine::Step(double unscaledDelta) {
  inFrame_ = true;
  auto& t = time_;
  t.unscaledDeltaTime = std::clamp(unscaledDelta, 0.0, t.maximumDeltaTime);
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.unscaledTime += t.unscaledDeltaTime;
  t.gameTime += t.deltaTime;
  ++t.frameCount;

  ForEachSystem("input", [](EngineSystem& s) { s.SampleInput(); });
  RunStarts();
  FixedSteps();
  ForEachSystem("pointer events", [](EngineSystem& s) { s.PointerEvents(); });
  ForEachActiveBehaviour("Update", [](Behaviour& b) { b.Update(); });
  routines_.RunPhase(RoutineScheduler::Phase::Frame);
  routines_.RunDueInvokes();
  ForEachActiveBehaviour("LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
  ForEachSystem("presentation", [](EngineSystem& s) { s.Present(); });
  ForEachSystem("overlay", [](EngineSystem& s) { s.BeforeGUI(); });
  ForEachActiveBehaviour("OnGUI", [](Behaviour& b) { b.OnGUI(); });
  ForEachSystem("overlay", [](EngineSystem& s) { s.AfterGUI(); });
  EndFrame();
  inFrame_ = false;
}

void Engine::FixedSteps() {
  auto& t = time_;
  if (t.timeScale <= 0) return;
  t.fixedAccumulator += t.deltaTime;
  while (t.fixedAccumulator + kTimeTolerance >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    t.inFixedStep = true;
    ForEachActiveBehaviour("FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
    const float step = static_cast<float>(t.fixedDeltaTime);
    ForEachSystem("physics", [step](EngineSystem& s) { s.PhysicsStep(step); });
    routines_.RunPhase(RoutineScheduler::Phase::FixedStep);
    t.inFixedStep = false;
  }
}

void Engine::EndFrame() {
  routines_.RunPhase(RoutineScheduler::Phase::EndOfFrame);
  RunDueDestroys();
  scenes_->ApplyPendingLoads();
  MergePendingBehaviours();
  Compact();
}

void Engine::RunStarts() {
  // Starts may create objects whose own Start must still run before their first Update.
  for (int pass = 0; pass < 8 && !unstarted_.empty(); ++pass) {
    std::vector<Behaviour*> ready, waiting;
    for (auto* b : unstarted_) {
      if (!b) continue;
      (HookCaller::Live(*b) ? ready : waiting).push_back(b);
    }
    unstarted_ = std::move(waiting);
    if (ready.empty()) return;
    std::stable_sort(ready.begin(), ready.end(), [](Behaviour* a, Behaviour* b) {
      return RunsBefore(a, b, HookCaller::Order(*a), HookCaller::Order(*b));
    });
    // Handles, because a Start may destroy behaviours later in this batch.
    std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>> batch;
    for (auto* b : ready)
      batch.emplace_back(b, b->HandleCell());
    for (auto& [b, alive] : batch) {
      if (!alive->object) continue;
      b->started_ = true;
      HookCaller::Call(*b, "Start", [](Behaviour& self) { self.Start(); });
    }
  }
}

// By index: a system may make another module on first use, which appends to the list.
template <class F> void Engine::ForEachSystem(const char* what, F fn) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* system = systems_[i];
    Guard(nullptr, what, [&] { fn(*system); });
  }
}

template <class Hook> void Engine::ForEachActiveBehaviour(const char* what, Hook hook) {
  ++iterating_;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !HookCaller::Live(*b) || !HookCaller::Started(*b)) continue;
    HookCaller::Call(*b, what, hook);
  }
  --iterating_;
  if (iterating_ == 0) MergePendingBehaviours();
}

size_t Engine::BehaviourCount() const {
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                           [](Behaviour* b) { return b != nullptr; }));
}

void Engine::MergePendingBehaviours() {
  if (iterating_ > 0 || pendingBehaviours_.empty()) return;
  for (auto* b : pendingBehaviours_) {
    if (!b) continue;
    auto pos =
        std::upper_bound(behaviours_.begin(), behaviours_.end(), b, [](Behaviour* x, Behaviour* y) {
          if (!y) return true;
          if (!x) return false;
          return RunsBefore(x, y, HookCaller::Order(*x), HookCaller::Order(*y));
        });
    behaviours_.insert(pos, b);
  }
  pendingBehaviours_.clear();
}

void Engine::Compact() {
  if (!needsCompaction_ || iterating_ > 0) return;
  std::erase(components_, nullptr);
  std::erase(behaviours_, nullptr);
  std::erase(unstarted_, nullptr);
  needsCompaction_ = false;
}

// ---- application events -----------------------------------------------------------------

void Engine::ApplicationPause(bool paused) {
  ForEachActiveBehaviour("OnApplicationPause",
                         [paused](Behaviour& b) { b.OnApplicationPause(paused); });
  applicationPaused.Emit(paused);
}

void Engine::ApplicationFocus(bool focused) {
  ForEachActiveBehaviour("OnApplicationFocus",
                         [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
  applicationFocused.Emit(focused);
}

void Engine::ApplicationQuit() {
  ForEachActiveBehaviour("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
  applicationQuitting.Emit();
}

// ---- objects ------------------------------------------------------------------------------

GameObject& Engine::CreateGameObject(const std::string& name, Scene* scene) {
  if (!scene) scene = &scenes_->ActiveSceneOrCreate();
  auto object = std::unique_ptr<GameObject>(new GameObject(name, scene, false));
  GameObject& ref = *object;
  scene->roots_.push_back(std::move(object));
  return ref;
}

void Engine::OnComponentAttached(Component& component) {
  component.creationIndex_ = nextCreationIndex_++;
  if (component.gameObject().isAsset()) return;
  components_.push_back(&component);
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  const TypeDescriptor* type = TypeRegistry::Global().FindFor(component);
  behaviour->executionOrder_ = type ? type->executionOrder : 0;
  pendingBehaviours_.push_back(behaviour);
  unstarted_.push_back(behaviour);
  MergePendingBehaviours();
  if (building_ == 0 && component.gameObject().activeInHierarchy()) HookCaller::Wake(*behaviour);
}

void Engine::UpdateActivation(GameObject& object) {
  ++activationChanges_;
  if (object.isAsset() || building_ > 0) return;
  ApplyActivation({&object});
}

void Engine::Wake(const std::vector<GameObject*>& roots) {
  if (building_ > 0) return;
  std::vector<GameObject*> live;
  for (auto* root : roots)
    if (!root->isAsset()) live.push_back(root);
  ApplyActivation(live);
}

// Each behaviour's state is read when its turn comes: an earlier hook may have destroyed,
// deactivated or woken it already.
void Engine::ApplyActivation(const std::vector<GameObject*>& roots) {
  for (auto& [b, alive] : HookCaller::InOrder(roots)) {
    if (!alive->object) continue;
    if (b->gameObject().activeInHierarchy()) {
      HookCaller::Wake(*b);
    } else {
      routines_.StopAll(*b);
      HookCaller::Disable(*b);
    }
  }
}

void Engine::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  if (b.gameObject().isAsset() || building_ > 0) return;
  if (!enabled)
    HookCaller::Disable(b);
  else if (b.awoken_)
    HookCaller::Enable(b);
}

std::unique_ptr<GameObject> Engine::TakeOwnership(GameObject& object) {
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return;
    owned = std::move(*it);
    list.erase(it);
  };
  if (Transform* parent = object.transform().parent()) {
    take(parent->gameObject().ownedChildren_);
    object.transform().DetachFromParentList();
  } else if (object.scene_) {
    take(object.scene_->roots_);
  } else {
    owned = assets_->TakeOwnership(object);
  }
  return owned;
}

void Engine::Reparent(GameObject& object, GameObject* newParent) {
  if (newParent && newParent->isAsset() != object.isAsset()) {
    Log::Error("Cannot parent a template object to a scene object (or the reverse)", &object);
    return;
  }
  bool wasActive = object.activeInHierarchy();
  Scene* scene = object.scene();
  auto owned = TakeOwnership(object);
  if (!owned) return;
  if (newParent) {
    object.scene_ = nullptr;
    object.transform().parent_ = &newParent->transform();
    newParent->transform().children_.push_back(&object.transform());
    newParent->ownedChildren_.push_back(std::move(owned));
  } else if (scene) {
    object.scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  } else {
    assets_->Adopt(std::move(owned));
  }
  if (object.activeInHierarchy() != wasActive) UpdateActivation(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects", &object);
    return;
  }
  Scene& keep = scenes_->DontDestroyScene();
  if (object.scene_ == &keep || object.isAsset()) return;
  auto owned = TakeOwnership(object);
  if (!owned) return;
  object.scene_ = &keep;
  keep.roots_.push_back(std::move(owned));
}

void Engine::Destroy(Object& object, double delay) {
  destroyQueue_.push_back({object.HandleCell(), time_.gameTime + std::max(0.0, delay)});
}

void Engine::RunDueDestroys() {
  std::vector<std::shared_ptr<ObjectHandle>> due;
  std::erase_if(destroyQueue_, [&](const PendingDestroy& entry) {
    if (!entry.target->object) return true;
    if (entry.due > time_.gameTime + kTimeTolerance) return false;
    due.push_back(entry.target);
    return true;
  });
  for (auto& handle : due)
    if (handle->object) DestroyImmediate(*handle->object);
}

void Engine::DestroyImmediate(Object& object) {
  if (object.IsDead()) return;
  if (auto* go = dynamic_cast<GameObject*>(&object)) return DestroyGameObjectNow(*go);
  if (auto* component = dynamic_cast<Component*>(&object)) return DestroyComponentNow(*component);
}

void Engine::CallDestroyHooks(Behaviour& b) {
  auto alive = b.HandleCell();
  routines_.StopAll(b);
  routines_.CancelInvoke(b);
  HookCaller::Disable(b);
  if (!alive->object || !b.awoken_) return; // OnDisable may have destroyed it
  b.awoken_ = false;
  HookCaller::Call(b, "OnDestroy", [](Behaviour& self) { self.OnDestroy(); });
}

void Engine::CallDestroyHooks(const std::vector<GameObject*>& roots) {
  for (auto& [b, alive] : HookCaller::InOrder(roots))
    if (alive->object) CallDestroyHooks(*b);
}

void Engine::Unregister(Component& component) {
  for (auto*& c : components_)
    if (c == &component) c = nullptr;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    for (auto*& x : behaviours_)
      if (x == b) x = nullptr;
    for (auto*& x : pendingBehaviours_)
      if (x == b) x = nullptr;
    for (auto*& x : unstarted_)
      if (x == b) x = nullptr;
    routines_.StopAll(*b);
    routines_.CancelInvoke(*b);
  }
  needsCompaction_ = true;
}

void Engine::MarkDead(GameObject& object) {
  for (auto& child : object.ownedChildren_)
    MarkDead(*child);
  for (auto& component : object.components_) {
    Unregister(*component);
    component->MarkDead();
  }
  ForEachSystem("destroy report", [&](EngineSystem& s) { s.OnObjectDestroyed(object); });
  object.MarkDead();
}

void Engine::DestroyGameObjectNow(GameObject& object) {
  auto alive = object.HandleCell();
  if (!object.isAsset()) CallDestroyHooks({&object});
  if (!alive->object) return; // a hook destroyed it already
  MarkDead(object);
  auto owned = TakeOwnership(object);
  owned.reset();
  Compact();
}

void Engine::DestroyComponentNow(Component& component) {
  if (&component == &component.gameObject().transform()) {
    Log::Error("A Transform cannot be destroyed; destroy its game object instead", &component);
    return;
  }
  auto alive = component.HandleCell();
  if (auto* b = dynamic_cast<Behaviour*>(&component); b && !component.gameObject().isAsset())
    CallDestroyHooks(*b);
  if (!alive->object) return;
  Unregister(component);
  component.MarkDead();
  auto owned = component.gameObject().Detach(component);
  owned.reset();
  Compact();
}

// ---- hooks for engine modules ------------------------------------------------------------

namespace {
template <class F> void SendToLive(GameObject& object, const char* hook, F fn) {
  std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>> targets;
  for (auto& c : object.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && HookCaller::Live(*b))
      targets.emplace_back(b, b->HandleCell());
  for (auto& [b, alive] : targets)
    if (alive->object) HookCaller::Call(*b, hook, fn);
}
} // namespace

void Hooks::TriggerEnter(GameObject& object, Collider& other) {
  SendToLive(object, "OnTriggerEnter", [&](Behaviour& b) { b.OnTriggerEnter(other); });
}
void Hooks::TriggerStay(GameObject& object, Collider& other) {
  SendToLive(object, "OnTriggerStay", [&](Behaviour& b) { b.OnTriggerStay(other); });
}
void Hooks::TriggerExit(GameObject& object, Collider& other) {
  SendToLive(object, "OnTriggerExit", [&](Behaviour& b) { b.OnTriggerExit(other); });
}
void Hooks::CollisionEnter(GameObject& object, const Collision& collision) {
  SendToLive(object, "OnCollisionEnter", [&](Behaviour& b) { b.OnCollisionEnter(collision); });
}
void Hooks::CollisionStay(GameObject& object, const Collision& collision) {
  SendToLive(object, "OnCollisionStay", [&](Behaviour& b) { b.OnCollisionStay(collision); });
}
void Hooks::CollisionExit(GameObject& object, const Collision& collision) {
  SendToLive(object, "OnCollisionExit", [&](Behaviour& b) { b.OnCollisionExit(collision); });
}

} // namespace engine
