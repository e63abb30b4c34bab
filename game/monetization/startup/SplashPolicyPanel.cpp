/*
 * Wires two callbacks to the template's buttons and reports whether the player can accept: a
 * missing policy button is logged and tolerated, a missing accept button returns false.
 */
#include "game/monetization/startup/SplashPolicyPanel.hpp"

#include "engine/core/Log.hpp"

bool SplashPolicyPanel::SetListeners(std::function<void()> onAccept,
                                     std::function<void()> onVisit) {
  if (m_PolicyBtn)
    m_PolicyBtn->onClick.AddListener(std::move(onVisit));
  else
    engine::Log::Error("SplashPolicyPanel: m_PolicyBtn is not set", this);
  if (!m_AcceptBtn) {
    engine::Log::Error("SplashPolicyPanel: m_AcceptBtn is not set", this);
    return false;
  }
  m_AcceptBtn->onClick.AddListener(std::move(onAccept));
  return true;
}
