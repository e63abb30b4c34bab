#pragma once
#include "engine/math/Types.hpp"

#include <span>

// What a driver sees of the vehicle and of the guide line that leads it to its goal.
struct DriveView {
  engine::Vector3 position{0, 0, 0};
  engine::Vector3 forward{0, 0, 1};
  float speed = 0;                        // m/s along `forward`; negative when reversing
  std::span<const engine::Vector3> guide; // from the vehicle to the goal; may be empty
};

// Where the driver wants the pedals and the steering: -1 (reverse, left) to 1 (throttle, right).
struct DriveCommand {
  float pedal = 0;
  float steer = 0;
};

// Turns what the vehicle sees into pedal and steering positions, one frame at a time.
class Driver {
public:
  virtual ~Driver() = default;
  virtual DriveCommand Drive(const DriveView& view) = 0;
};
