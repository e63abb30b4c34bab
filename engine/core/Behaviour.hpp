#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

#include <cstdint>
#include <functional>

namespace engine {

class Collider;
struct Collision;

// A component with an enabled switch and the engine's hooks. Game classes derive from it and
// override the hooks they need; the engine calls them in the order its frame contract gives.
class Behaviour : public Component {
public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs the routine's first segment now; later segments resume in the frame's routine phase.
  // Refused (logged, empty handle) when the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls fn once after `seconds` of game time. Survives disabling and deactivation.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();
  bool IsInvoking() const;

protected:
  friend class Engine;
  friend struct HookCaller;
  friend struct Hooks;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() {}

private:
  // Packed into eight bytes so that a small behaviour fits one cache line: the frame loop reads
  // one line per behaviour.
  bool enabled_ : 1 = true;
  // Lifecycle bookkeeping, owned by the engine.
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enabledCalled_ : 1 = false; // OnEnable ran and OnDisable has not yet
  uint8_t frameHooks_ = 0xff;      // the per-frame hooks its type overrides (bits of HookCaller)
  int16_t executionOrder_ = 0;
  uint32_t loopIndex_ = 0; // place in the engine's ordered behaviour list
};

} // namespace engine
