/*
 * Three public rotations share one path and differ only in the unit axis they hand to Rotate,
 * which either interpolates plain numbers or blends quaternions.
 */
#include "game/foundation/Vector3X.hpp"

#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"

#include <fmt/format.h>

engine::Vector3 Vector3X::RotateX(bool nearest, float a, float b, float t) {
  return Rotate(nearest, a, b, t, engine::Vec::Right);
}

engine::Vector3 Vector3X::RotateY(bool nearest, float a, float b, float t) {
  return Rotate(nearest, a, b, t, engine::Vec::Up);
}

engine::Vector3 Vector3X::RotateZ(bool nearest, float a, float b, float t) {
  return Rotate(nearest, a, b, t, engine::Vec::Forward);
}

engine::Vector3 Vector3X::Rotate(bool nearest, float a, float b, float t,
                                 const engine::Vector3& axis) {
  if (!nearest) return axis * engine::Mathf::Lerp(a, b, t);
  using namespace engine::Quat;
  // From 350 to 10 degrees at t 0.5 this crosses the 20-degree gap and lands near 0, where the
  // plain Lerp gives 180.
  return EulerAngles(Lerp(AngleAxis(a, axis), AngleAxis(b, axis), t));
}

int Vector3X::Get360Angle(float axis, int flipCount) {
  int angle = engine::Mathf::RoundToInt(axis);
  engine::Log::Info(fmt::format("Stunt Angle Difference : {}", angle));
  // With two flips, an angle of 90 gives 720, while 200 or -10 gives 1080.
  return angle >= 0 && angle < 180 ? 360 * flipCount : 360 * flipCount + 360;
}
