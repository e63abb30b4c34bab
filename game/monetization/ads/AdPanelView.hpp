#pragma once
#include "engine/core/Behaviour.hpp"

// The full-screen advert as the running game shows it: a panel naming the advert's format, and a
// close button; a rewarded advert counts down before its button appears. It draws what the
// mediation service has on screen and pauses nothing. The player keeps one across scene loads.
class AdPanelView : public engine::Behaviour {
public:
  static AdPanelView& Create();

protected:
  void OnGUI() override;
};
