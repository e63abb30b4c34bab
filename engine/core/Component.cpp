/*
 * Forwards a component's name and tag to its game object, and a behaviour's switch, routines and
 * delayed calls to the current engine. Those behaviour calls need a running engine:
 * Engine::Current() throws std::logic_error without one.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

Component::Component() : creationIndex_(0) {}

// gameObject_ is still null while a component's constructor runs, so derived constructors must not
// call this or the accessors below.
const std::string& Component::name() const { return gameObject_->name(); }
// Renames the whole object, so its other components report the new name too.
void Component::SetName(const std::string& name) { gameObject_->SetName(name); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

std::string Component::TypeName() const {
  const TypeDescriptor* type = TypeRegistry::Global().FindFor(*this);
  return type ? type->name : "?";
}

void Behaviour::SetEnabled(bool enabled) { Engine::Current().SetBehaviourEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Tests the object alone, not enabled_: a disabled behaviour in an active object still starts
  // its routine.
  if (!gameObject().activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + name() + "' is inactive",
               this);
    return {};
  }
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  Engine::Current().routines().Stop(handle);
}
void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

// Unlike StartRoutine, makes no activity check before queueing the call.
void Behaviour::Invoke(std::function<void()> fn, float seconds) {
  Engine::Current().routines().Invoke(*this, std::move(fn), seconds);
}
void Behaviour::CancelInvoke() { Engine::Current().routines().CancelInvoke(*this); }
bool Behaviour::IsInvoking() const { return Engine::Current().routines().IsInvoking(*this); }

} // namespace engine
