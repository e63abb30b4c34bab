#include "game/monetization/ads/EventSystemEnabler.hpp"

// The input module first, then the event system, both ways.
void EventSystemEnabler::OnEnable() {
  engine::EventSystem* current = engine::EventSystem::current();
  const bool enable = current == nullptr || current == m_EventSystem.Get();
  if (engine::Behaviour* module = m_InputModule.Get()) module->SetEnabled(enable);
  if (engine::EventSystem* system = m_EventSystem.Get()) system->SetEnabled(enable);
}
