#pragma once
// The driving world both physics benchmarks build, the engine's and the bare-Bullet anchor: a
// 400 m ground, a grid of 1 m static crates north of the start, a ring of 2 m triggers of 10 m
// radius that the car circles, and a 1,500 kg car on four wheels.
#include <cmath>

namespace benchlayout {

struct Point {
  float x, y, z;
};

inline constexpr Point kGroundCentre{0, -0.5f, 0};
inline constexpr Point kGroundSize{400, 1, 400};
inline constexpr Point kCrateSize{1, 1, 1};
inline constexpr Point kTriggerSize{2, 2, 2};
inline constexpr Point kCarStart{0, 0.5f, 0};
inline constexpr Point kCarSize{1.8f, 0.6f, 4.2f};
inline constexpr float kCarMass = 1500;
inline constexpr float kWheelRadius = 0.35f;
inline constexpr float kSuspension = 0.2f;
inline constexpr float kSteerDegrees = 15;
inline constexpr float kStep = 0.02f;
inline constexpr int kSettleSteps = 100;

// Rows of 20, 8 m apart.
inline Point Crate(int i) {
  return {static_cast<float>(i % 20) * 8 - 80, 0.5f, static_cast<float>(i / 20) * 8 + 20};
}

inline Point Trigger(int i, int count) {
  float angle = static_cast<float>(i) / static_cast<float>(count) * 2 * 3.14159265f;
  return {10 * std::cos(angle), 1, 10 + 10 * std::sin(angle)};
}

// Front wheels first, left before right, in the car's frame.
inline Point Wheel(int i) { return {i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.35f : -1.35f}; }

// The torque on each rear wheel that holds about 5 m/s.
inline float HoldSpeed(float speed) {
  float torque = 2000 * (5 - speed);
  return torque < 0 ? 0 : (torque > 1500 ? 1500 : torque);
}

// A ray straight down onto one of the first crates, a different one each call.
inline Point RayOrigin(int call) {
  Point crate = Crate(call % 64);
  return {crate.x, 10, crate.z};
}

} // namespace benchlayout
