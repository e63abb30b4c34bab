#pragma once

namespace MobileControls {

// What the on-screen driving controls give the vehicles in one frame.
struct MobileInputs {
  float throttleInput = 0; // 0..1
  float reverseInput = 0;  // 0..1
  float steerInput = 0;    // -1..1: the right button's value minus the left one's
  float orbitX = 0;        // part of the record, never written
  float orbitY = 0;        // part of the record, never written
  bool tankShoot = false;  // only in the frame after the shoot button went down
};

} // namespace MobileControls
