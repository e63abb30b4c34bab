/*
 * Copies the controls' record into a second static record and returns that one by mutable
 * reference, so a caller's writes never reach the controls' own record.
 */
#include "game/vehicles/MobileInputManager.hpp"

#include "game/vehicles/MobileControls.hpp"

namespace MobileControls {

MobileInputs& MobileInputManager::GetInputs() {
  const MobileInputs& controls = MobileControls::mobileInputs;
  inputs.throttleInput = controls.throttleInput;
  inputs.reverseInput = controls.reverseInput;
  inputs.steerInput = controls.steerInput;
  inputs.tankShoot = controls.tankShoot;
  return inputs;
}

} // namespace MobileControls
