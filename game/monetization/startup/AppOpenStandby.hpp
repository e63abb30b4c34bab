#pragma once
#include "engine/core/Behaviour.hpp"

// An overlay that the player's first touch, after its first second on screen, dismisses for
// the rest of the run; that touch also stops an app-open advert that loads later from showing
// by itself. A copy in a later scene hides itself once the overlay was dismissed.
class AppOpenStandby : public engine::Behaviour {
public:
  // The overlay has not been dismissed in this process.
  static inline bool flag = true;
  static void ResetForTests() { flag = true; }

protected:
  void Start() override;
  void Update() override;

private:
  float timer = 0; // unscaled seconds since this component began to receive frames
};
