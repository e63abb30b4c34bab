/*
 * Start queues one delayed call, and that call switches the object off.
 */
#include "game/foundation/DeactivateWithDelay.hpp"

void DeactivateWithDelay::Start() {
  Invoke([this] { DelayOnDeactivation(); }, delayDuration);
}

void DeactivateWithDelay::DelayOnDeactivation() { gameObject().SetActive(false); }
