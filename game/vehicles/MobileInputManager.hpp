#pragma once
#include "game/vehicles/MobileInputs.hpp"

namespace MobileControls {

// Where the vehicles poll the touch controls. GetInputs refreshes and returns one shared
// record, so a caller that keeps the reference later sees whatever the latest call of any
// caller copied.
class MobileInputManager {
public:
  MobileInputManager() = delete;

  // Copies the pedals, steering and shoot pulse (not the orbit) from the controls' record.
  static MobileInputs& GetInputs();

private:
  inline static MobileInputs inputs;
};

} // namespace MobileControls
