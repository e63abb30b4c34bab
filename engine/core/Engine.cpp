#include "engine/core/Engine.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/HookCaller.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

namespace engine {
namespace {

constexpr int AllBehaviours = -1; // for application events: every behaviour hears them

// Each entry's place in its list, after the list changed shape.
template <class T, class Owner, class Place>
void Renumber(std::vector<T*>& list, Place Owner::*place) {
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->*place = static_cast<Place>(i);
}

} // namespace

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
  if (current_) throw std::logic_error("Only one engine may run at a time");
  current_ = this;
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
  current_ = nullptr;
}

void Engine::NoEngineRunning() { throw std::logic_error("No engine is running"); }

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
    if (auto* b = detail::As<Behaviour>(*c); b && HookCaller::Live(*b))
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
