#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/EventSystem.hpp"

// Lets screens that each bring their own interface event system load together: each time it is
// enabled it switches its event system (and the input module beside it) on when no other one is
// current, and off when another one is. Its own event system being the current one counts as
// none, so the scene's only working event system is never switched off.
class EventSystemEnabler : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<EventSystemEnabler>& t) {
    t.Field("m_EventSystem", &EventSystemEnabler::m_EventSystem)
        .Field("m_InputModule", &EventSystemEnabler::m_InputModule);
  }

protected:
  void OnEnable() override;

private:
  engine::Ref<engine::EventSystem> m_EventSystem; // scene data
  // Scene data: the input component that works with the event system, when the screen has one
  // (the engine's event system reads the input itself).
  engine::Ref<engine::Behaviour> m_InputModule;
};
