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
#include <array>
#include <atomic>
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

// The hooks the frame loop calls on every behaviour whose type overrides them.
enum FrameHook { FixedUpdateHook, UpdateHook, LateUpdateHook, OnGUIHook, FrameHookCount };
constexpr int AllBehaviours = -1; // for application events: every behaviour hears them

// Each entry's place in its list, after the list changed shape.
template <class T, class Owner, class Place>
void Renumber(std::vector<T*>& list, Place Owner::*place) {
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->*place = static_cast<Place>(i);
}

// Clears `entry` at its place, if it is there; true when it was.
template <class T> bool ClearPlace(std::vector<T*>& list, size_t place, const T* entry) {
  if (place >= list.size() || list[place] != entry) return false;
  list[place] = nullptr;
  return true;
}

} // namespace

struct HookCaller {
  template <class F> static void Call(Behaviour& b, const char* hook, F&& fn) {
    // Scene loads asked for inside a hook wait for the end of the frame or activation.
    ++current->hookDepth_;
    Run(b, hook, fn);
    --current->hookDepth_;
  }
  // Call without counting the hook: for loops that count themselves once.
  template <class F> static void Run(Behaviour& b, const char* hook, F&& fn) {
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
    // Only behaviours that became live wait for a Start, so inactive ones cost nothing a frame.
    if (!b.started_) current->unstarted_.emplace_back(&b, b.HandleCell());
    Call(b, "OnEnable", [](Behaviour& self) { self.OnEnable(); });
  }
  static void Disable(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    Call(b, "OnDisable", [](Behaviour& self) { self.OnDisable(); });
  }
  static int Order(const Behaviour& b) { return b.executionOrder_; }

  // The frame hooks b's type overrides, as bits of FrameHook. Only types that define a hook are
  // called for it, so a behaviour with an Update alone costs one call a frame.
  static uint8_t FrameHooksOf(Behaviour& b) {
    uint8_t hooks = 0;
    const std::pair<FrameHook, void (Behaviour::*)()> all[] = {
        {FixedUpdateHook, &Behaviour::FixedUpdate},
        {UpdateHook, &Behaviour::Update},
        {LateUpdateHook, &Behaviour::LateUpdate},
        {OnGUIHook, &Behaviour::OnGUI}};
    for (auto [bit, hook] : all)
      if (Overrides(b, hook)) hooks = static_cast<uint8_t>(hooks | 1u << bit);
    return hooks;
  }

private:
  struct Plain : Behaviour {};
#if defined(__GNUC__) && !defined(__clang__)
  // GCC resolves a virtual member for one object to the function that runs; comparing it with a
  // plain behaviour's tells whether the type overrides the hook.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  static bool Overrides(Behaviour& b, void (Behaviour::*hook)()) {
    using Body = void (*)(Behaviour*);
    static Plain plain;
    return (Body)(b.*hook) != (Body)(plain.*hook);
  }
#pragma GCC diagnostic pop
#else
  // Without a way to tell, every behaviour is called for every hook.
  static bool Overrides(Behaviour&, void (Behaviour::*)()) { return true; }
#endif

public:
  static bool RunsFirst(const LiveBehaviour& a, const LiveBehaviour& b) {
    return RunsBefore(a.first, b.first, Order(*a.first), Order(*b.first));
  }
  // The live behaviours of the hierarchies under `roots`, in execution order then creation order.
  static std::vector<LiveBehaviour> InOrder(const std::vector<GameObject*>& roots) {
    std::vector<LiveBehaviour> out;
    for (auto* root : roots)
      Collect(*root, out);
    // Usually already in order (one execution order, made in hierarchy order): no sort then.
    if (!std::is_sorted(out.begin(), out.end(), RunsFirst))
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
  // Modules go before what they serve can: whatever is destroyed after this point (a module, or
  // a template the asset database holds) finds no module instead of a freed one.
  auto modules = std::move(modules_);
  modules_.clear();
  moduleSlots_.clear();
  modules.clear();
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
  // Last first: each root then comes off the end of its scene's list.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it)
    if ((*it)->object) FreeGameObject(static_cast<GameObject&>(*(*it)->object));
  CompactIfSparse();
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
  ForEachActiveBehaviour(UpdateHook, "Update", [](Behaviour& b) { b.Update(); });
  routines_.RunPhase(RoutineScheduler::Phase::Frame);
  routines_.RunDueInvokes();
  ForEachActiveBehaviour(LateUpdateHook, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
  ForEachSystem("presentation", [](EngineSystem& s) { s.Present(); });
  ForEachSystem("overlay", [](EngineSystem& s) { s.BeforeGUI(); });
  ForEachActiveBehaviour(OnGUIHook, "OnGUI", [](Behaviour& b) { b.OnGUI(); });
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
    ForEachActiveBehaviour(FixedUpdateHook, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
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
    // With their handles, because a Start may destroy behaviours later in this batch.
    // One disabled before its turn is queued again when it is enabled.
    std::vector<LiveBehaviour> ready;
    for (auto& entry : unstarted_)
      if (entry.second->object && HookCaller::Live(*entry.first)) ready.push_back(std::move(entry));
    unstarted_.clear();
    if (ready.empty()) return;
    std::sort(ready.begin(), ready.end(), HookCaller::RunsFirst);
    for (auto& [b, alive] : ready) {
      if (!alive->object || b->started_) continue; // enabled twice before its turn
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

template <class Hook>
void Engine::ForEachActiveBehaviour(int frameHook, const char* what, Hook hook) {
  // The lists change shape only between loops: while one runs, destroyed entries read null.
  if (iterating_ == 0) {
    MergePendingBehaviours();
    if (hookListsDirty_) RebuildHookLists();
  }
  ++iterating_;
  ++hookDepth_; // nothing runs between two behaviours' hooks, so the loop counts as one
  // The list does not move while the loop runs (see above), so its start is read once.
  Behaviour* const* const list = behaviours_.data();
  auto call = [&](Behaviour* b) {
    if (b && HookCaller::Live(*b) && HookCaller::Started(*b)) HookCaller::Run(*b, what, hook);
  };
  if (frameHook == AllBehaviours) {
    for (size_t i = 0, count = behaviours_.size(); i < count; ++i)
      call(list[i]);
  } else {
    for (uint32_t place : hookLists_[static_cast<size_t>(frameHook)])
      call(list[place]);
  }
  --hookDepth_;
  --iterating_;
}

void Engine::RebuildHookLists() {
  hookLists_.assign(FrameHookCount, {});
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i])
      for (int hook = 0; hook < FrameHookCount; ++hook)
        if (b->frameHooks_ & (1u << hook))
          hookLists_[static_cast<size_t>(hook)].push_back(static_cast<uint32_t>(i));
  hookListsDirty_ = false;
}

size_t Engine::BehaviourCount() const {
  auto live = [](auto& list, auto isLive) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), isLive));
  };
  return live(behaviours_, [](Behaviour* b) { return b != nullptr; }) +
         live(pendingBehaviours_,
              [](const LiveBehaviour& p) { return p.second->object != nullptr; });
}

size_t Engine::NextModuleSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// One linear merge of the sorted newcomers into the ordered list, dropping destroyed entries.
void Engine::MergePendingBehaviours() {
  if (iterating_ > 0 || pendingBehaviours_.empty()) return;
  std::vector<LiveBehaviour> incoming;
  for (auto& entry : pendingBehaviours_)
    if (entry.second->object) incoming.push_back(std::move(entry));
  pendingBehaviours_.clear();
  std::sort(incoming.begin(), incoming.end(), HookCaller::RunsFirst);
  std::vector<Behaviour*> merged;
  merged.reserve(behaviours_.size() + incoming.size());
  auto next = incoming.begin();
  for (Behaviour* b : behaviours_) {
    if (!b) continue;
    for (; next != incoming.end() && HookCaller::RunsFirst(*next, {b, nullptr}); ++next)
      merged.push_back(next->first);
    merged.push_back(b);
  }
  for (; next != incoming.end(); ++next)
    merged.push_back(next->first);
  behaviours_ = std::move(merged);
  Renumber(behaviours_, &Behaviour::loopIndex_);
  hookListsDirty_ = true;
}

void Engine::Compact() {
  if (!needsCompaction_ || iterating_ > 0) return;
  std::erase(components_, nullptr);
  Renumber(components_, &Component::registryIndex_);
  std::erase(behaviours_, nullptr);
  Renumber(behaviours_, &Behaviour::loopIndex_);
  auto dead = [](const LiveBehaviour& entry) { return !entry.second->object; };
  std::erase_if(unstarted_, dead);
  std::erase_if(pendingBehaviours_, dead);
  hookListsDirty_ = true;
  needsCompaction_ = false;
  deadEntries_ = 0;
}

// Destroys outside a frame compact once half the list is dead, so each costs O(1) on average.
void Engine::CompactIfSparse() {
  if (deadEntries_ * 2 > components_.size()) Compact();
}

// ---- application events -----------------------------------------------------------------

void Engine::ApplicationPause(bool paused) {
  ForEachActiveBehaviour(AllBehaviours, "OnApplicationPause",
                         [paused](Behaviour& b) { b.OnApplicationPause(paused); });
  applicationPaused.Emit(paused);
}

void Engine::ApplicationFocus(bool focused) {
  ForEachActiveBehaviour(AllBehaviours, "OnApplicationFocus",
                         [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
  applicationFocused.Emit(focused);
}

void Engine::ApplicationQuit() {
  ForEachActiveBehaviour(AllBehaviours, "OnApplicationQuit",
                         [](Behaviour& b) { b.OnApplicationQuit(); });
  applicationQuitting.Emit();
}

// ---- objects ------------------------------------------------------------------------------

GameObject& Engine::CreateGameObject(const std::string& name, Scene* scene) {
  if (!scene) scene = &scenes_->ActiveSceneOrCreate();
  auto object = std::unique_ptr<GameObject>(new GameObject(name, scene, false));
  GameObject& ref = *object;
  scene->AddRoot(std::move(object));
  return ref;
}

void Engine::OnComponentAttached(Component& component) {
  component.creationIndex_ = nextCreationIndex_++;
  if (component.gameObject().isAsset()) return;
  component.registryIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&component);
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  const TypeDescriptor* type = TypeRegistry::Global().FindFor(component);
  behaviour->executionOrder_ = type ? type->executionOrder : 0;
  behaviour->frameHooks_ = HookCaller::FrameHooksOf(*behaviour);
  // It joins the ordered list at the next loop, in one merge with the others made meanwhile.
  pendingBehaviours_.emplace_back(behaviour, behaviour->HandleCell());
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
  if (Transform* parent = object.transform().parent()) {
    // From the end: unloads and teardowns destroy the last child first.
    auto& list = parent->gameObject().ownedChildren_;
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned;
    if (it != list.rend()) {
      owned = std::move(*it);
      list.erase(std::next(it).base());
    }
    object.transform().DetachFromParentList();
    return owned;
  }
  if (object.scene_) return object.scene_->TakeRoot(object);
  return assets_->TakeOwnership(object);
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
    scene->AddRoot(std::move(owned));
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
  keep.AddRoot(std::move(owned));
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
  if (ClearPlace(components_, component.registryIndex_, &component)) ++deadEntries_;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    ClearPlace(behaviours_, b->loopIndex_, b);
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
  FreeGameObject(object);
  CompactIfSparse();
}

// After its hooks: nothing of it runs again.
void Engine::FreeGameObject(GameObject& object) {
  MarkDead(object);
  auto owned = TakeOwnership(object);
  owned.reset();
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
  CompactIfSparse();
}

// ---- hooks for engine modules ------------------------------------------------------------

namespace {
// The live behaviours are listed before the first call, as a hook may add or destroy some. An
// object carries a few: the first of them are listed on the stack, so a report that lasts from
// step to step allocates nothing.
template <class F> void SendToLive(GameObject& object, const char* hook, F fn) {
  std::array<LiveBehaviour, 8> first;
  size_t count = 0;
  std::vector<LiveBehaviour> more;
  for (auto& c : object.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && HookCaller::Live(*b))
      (count < first.size() ? first[count++] : more.emplace_back()) =
          LiveBehaviour(b, b->HandleCell());
  auto call = [&](const LiveBehaviour& target) {
    if (target.second->object) HookCaller::Call(*target.first, hook, fn);
  };
  std::for_each(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(count), call);
  std::ranges::for_each(more, call);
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
