#pragma once
#include "engine/math/Types.hpp"

// Rotation helpers about one axis, and the flip count of a stunt.
class Vector3X {
public:
  // With nearest: the Euler angles (each 0..360) of the quaternion blend, by t clamped to 0..1,
  // of a and b degrees about the axis, so the turn takes the shorter way. Without: a vector whose
  // component on the axis is Lerp(a, b, t) and whose other components are 0.
  static engine::Vector3 RotateX(bool nearest, float a, float b, float t);
  static engine::Vector3 RotateY(bool nearest, float a, float b, float t);
  static engine::Vector3 RotateZ(bool nearest, float a, float b, float t);

  // 360 per flip, one more turn unless the rounded angle lies in [0, 180); logs the angle.
  static int Get360Angle(float axis, int flipCount);

private:
  static engine::Vector3 Rotate(bool nearest, float a, float b, float t,
                                const engine::Vector3& axis);
};
