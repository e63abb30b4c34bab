#pragma once
#include "engine/math/Types.hpp"

#include <array>
#include <vector>

class CarController;
namespace engine {
class ScriptedInput;
}

// A driver for tests that plays a job as a careful player would, through the touch controls
// only: it steers towards the guide line's next corner, taken wide enough that the vehicle's
// length clears the wall the line bends round, slows for each bend and for the goal by its
// distance, and stops at the goal. When a wall holds it, it backs off and tries again.
// Each pedal and steering button has a finger of its own, from `firstFinger` on.
class RouteDriver {
public:
  struct Controls {
    engine::Vector2 throttle, reverse, right, left; // the buttons' screen points
  };

  RouteDriver(engine::ScriptedInput& input, Controls controls, int firstFinger = 5);

  // Decides the buttons for the next frame of `dt` seconds from the vehicle and the guide line
  // (its corners, from the vehicle to the goal).
  void Drive(const CarController& vehicle, const std::vector<engine::Vector3>& route, double dt);
  // The drive that asks nothing of the driver: the throttle alone, held down.
  void HoldThrottle();
  // Lets go of every button (also when the controls were hidden under the fingers).
  void Release();

private:
  enum Button { Throttle, Reverse, Right, Left, kButtons };

  struct Shape {
    float turnRadius = 5; // m, at full steering
    float halfWidth = 1;  // m
  };

  static Shape ShapeOf(const CarController& vehicle);
  // Where to head for now, and the speed (m/s) to hold there.
  engine::Vector3 Aim(const engine::Vector3& at, const std::vector<engine::Vector3>& route,
                      const Shape& shape, float& speed) const;
  void Press(Button button, bool down);

  engine::ScriptedInput& input_;
  std::array<engine::Vector2, kButtons> points_;
  int firstFinger_;
  std::array<bool, kButtons> down_{};
  double stuckFor_ = 0;    // s with the throttle down and the vehicle standing
  double backingFor_ = 0;  // s left of backing off
  float backingSteer_ = 0; // the steering held while backing off
};
