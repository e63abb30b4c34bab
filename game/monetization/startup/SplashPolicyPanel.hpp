#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"

#include <functional>

// The privacy-policy panel of the first launch, on its template: an accept button and a button
// that opens the policy.
class SplashPolicyPanel : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SplashPolicyPanel>& t) {
    t.Field("m_AcceptBtn", &SplashPolicyPanel::m_AcceptBtn)
        .Field("m_PolicyBtn", &SplashPolicyPanel::m_PolicyBtn);
  }

  // False, with an error logged, when the template lacks its accept button: the panel can then
  // not let the player through.
  bool SetListeners(std::function<void()> onAccept, std::function<void()> onVisit);

  engine::Ref<engine::Button> m_AcceptBtn; // template data
  engine::Ref<engine::Button> m_PolicyBtn; // template data
};
