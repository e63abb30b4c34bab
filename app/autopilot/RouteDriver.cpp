#include "app/autopilot/RouteDriver.hpp"

#include "engine/core/Transform.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/CarWheels.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBraking = 2.0f;        // m/s² planned for slowing down, well within every kind's
constexpr float kCornering = 2.0f;      // m/s² sideways planned in a bend
constexpr float kCruiseShare = 0.7f;    // of the vehicle's top speed on a straight
constexpr float kCruiseLimit = 12;      // m/s
constexpr float kStopShort = 2;         // m before the goal where the driver lets it roll to a stop
constexpr float kWideMargin = 2;        // m beyond the vehicle's half width taken round a corner
constexpr float kSteerDeadZone = 0.05f; // rad
constexpr double kStuckAfter = 1.5;     // s standing with the throttle down
constexpr double kBackOff = 1.5;        // s backing away from what holds it

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
float Length(engine::Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
engine::Vector3 Unit(engine::Vector3 v) {
  float length = Length(v);
  return length > 1e-4f ? Flat(v) / length : engine::Vector3{0, 0, 0};
}

// The angle from `forward` to `to` in the ground plane, positive to the right.
float SignedAngle(engine::Vector3 forward, engine::Vector3 to) {
  return std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z);
}

} // namespace

RouteDriver::RouteDriver(engine::ScriptedInput& input, Controls controls, int firstFinger)
    : input_(input), points_{controls.throttle, controls.reverse, controls.right, controls.left},
      firstFinger_(firstFinger) {}

RouteDriver::Shape RouteDriver::ShapeOf(const CarController& vehicle) {
  float front = -1e9f, back = 1e9f, side = 0;
  for (const auto& wheel : vehicle.CarWheels) {
    if (!wheel) continue;
    const engine::Vector3& at = wheel->transform().localPosition();
    front = std::max(front, at.z);
    back = std::min(back, at.z);
    side = std::max(side, std::abs(at.x));
  }
  const float base = front > back ? front - back : 3;
  const float steer = std::max(5.0f, vehicle.maxSteerAngle) * 3.14159265f / 180;
  return {base / std::tan(steer), side + 0.4f};
}

engine::Vector3 RouteDriver::Aim(const engine::Vector3& at,
                                 const std::vector<engine::Vector3>& route, const Shape& shape,
                                 float& speed) const {
  size_t i = 1;
  while (i + 1 < route.size() && Length(route[i] - at) < 1.5f)
    ++i;
  const engine::Vector3 corner = route[i];
  const float distance = Length(corner - at);
  if (i + 1 == route.size()) {
    speed = std::sqrt(2 * kBraking * std::max(0.0f, distance - kStopShort));
    return corner;
  }
  const engine::Vector3 next = route[i + 1];
  const engine::Vector3 in = Unit(corner - at), out = Unit(next - corner);
  const float turn = std::acos(std::clamp(in.x * out.x + in.z * out.z, -1.0f, 1.0f));
  const float turnIn = std::min(shape.turnRadius * std::tan(turn / 2), 2.5f * shape.turnRadius);
  const float bendSpeed = turn < 0.35f ? 1e9f : std::sqrt(kCornering * shape.turnRadius);
  if (distance < turnIn + 1) {
    speed = bendSpeed;
    return next;
  }
  speed = std::sqrt(bendSpeed * bendSpeed + 2 * kBraking * (distance - turnIn));
  // Taken wide: the inside of the bend is where the line hugs the wall.
  return corner - Unit(out - in) * (shape.halfWidth + kWideMargin);
}

void RouteDriver::Drive(const CarController& vehicle, const std::vector<engine::Vector3>& route,
                        double dt) {
  if (route.size() < 2) return Release();
  const engine::Transform& body = vehicle.transform();
  const engine::Vector3 at = Flat(body.position()), forward = Unit(body.forward());
  const float velocity = vehicle.localVelocity().z;
  const Shape shape = ShapeOf(vehicle);
  float speed = 0;
  const engine::Vector3 aim = Flat(Aim(at, route, shape, speed));
  const float angle = SignedAngle(forward, aim - at);
  const float cruise = std::min(vehicle.maxSpeed / 3.6f * kCruiseShare, kCruiseLimit);
  speed = std::min(speed, cruise);
  if (std::abs(angle) > 0.5f) speed = std::min(speed, std::sqrt(kCornering * shape.turnRadius));

  if (backingFor_ > 0) {
    backingFor_ -= dt;
    Press(Throttle, false);
    Press(Reverse, true);
    Press(Right, backingSteer_ > 0);
    Press(Left, backingSteer_ < 0);
    return;
  }
  const float toGoal = Length(Flat(route.back()) - at);
  stuckFor_ =
      down_[Throttle] && std::abs(velocity) < 0.3f && toGoal > kStopShort + 1 ? stuckFor_ + dt : 0;
  if (stuckFor_ > kStuckAfter) {
    stuckFor_ = 0;
    backingFor_ = kBackOff;
    backingSteer_ =
        angle > 0 ? -1.0f : 1.0f; // backing with the wheels turned away swings the nose round
    return;
  }
  Press(Right, angle > kSteerDeadZone);
  Press(Left, angle < -kSteerDeadZone);
  const bool faster = velocity < speed - 0.3f;
  const bool brake = !faster && velocity > speed + 0.8f && velocity > 1.5f;
  Press(Throttle, faster);
  Press(Reverse, brake);
}

void RouteDriver::HoldThrottle() {
  for (Button other : {Reverse, Right, Left})
    Press(other, false);
  Press(Throttle, true);
}

void RouteDriver::Release() {
  for (int b = 0; b < kButtons; ++b)
    Press(static_cast<Button>(b), false);
  stuckFor_ = 0;
  backingFor_ = 0;
}

void RouteDriver::Press(Button button, bool down) {
  if (down_[button] == down) return;
  down_[button] = down;
  if (down)
    input_.TouchDown(firstFinger_ + button, points_[button]);
  else
    input_.TouchUp(firstFinger_ + button);
}
