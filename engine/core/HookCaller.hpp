#pragma once
// How the engine calls behaviours' hooks and its systems: shared by its frame loop and its object
// lifetime, and included by nothing outside engine/core.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

inline bool RunsBefore(const Behaviour* a, const Behaviour* b, int orderA, int orderB) {
  if (orderA != orderB) return orderA < orderB;
  return a->CreationIndex() < b->CreationIndex();
}

// A behaviour with its liveness cell, for loops whose hooks may destroy what comes later.
using LiveBehaviour = std::pair<Behaviour*, std::shared_ptr<ObjectHandle>>;

// The hooks the frame loop calls on every behaviour whose type overrides them.
enum FrameHook { FixedUpdateHook, UpdateHook, LateUpdateHook, OnGUIHook, FrameHookCount };

struct HookCaller {
  template <class F> static void Call(Behaviour& b, const char* hook, F&& fn) {
    // Scene loads asked for inside a hook wait for the end of the frame or activation.
    ++Engine::TryCurrent()->hookDepth_;
    Run(b, hook, fn);
    --Engine::TryCurrent()->hookDepth_;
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
    if (!b.started_) Engine::TryCurrent()->unstarted_.emplace_back(&b, b.HandleCell());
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
      if (auto* b = detail::As<Behaviour>(*c); b && !b->IsDead())
        out.emplace_back(b, b->HandleCell());
    for (auto* child : object.transform().children())
      Collect(child->gameObject(), out);
  }
  static bool Started(const Behaviour& b) { return b.started_; }
  static bool Live(const Behaviour& b) { return b.enabledCalled_; }
};

// By index: a system may make another module on first use, which appends to the list.
template <class F> void Engine::ForEachSystem(const char* what, F fn) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* system = systems_[i];
    Guard(nullptr, what, [&] { fn(*system); });
  }
}

} // namespace engine
