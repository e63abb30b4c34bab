#pragma once
#include "engine/math/Types.hpp"
#include "engine/math/Vec.hpp"

// Rotations with the platform's conventions: left-handed axes (x right, y up, z forward), a
// positive angle about an axis turns clockwise when looking along the axis (Forward turned +90
// about Up is Right), angles in degrees, Euler angles applied z first, then x, then y.
namespace engine::Quat {

Quaternion Identity();

// Rotation by z about Forward, then x about Right, then y about Up (q = qy * qx * qz).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// The inverse of Euler, each component in 0..360. At x = +-90 (gimbal lock) z reads 0 and y
// carries the whole turn about Up.
Vector3 EulerAngles(const Quaternion& q);

// Identity for a (near) zero axis; the axis need not be unit length.
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Component-wise interpolation of the four components, renormalised, t clamped to 0..1. When
// the two quaternions lie in opposite hemispheres (dot < 0) b's sign is flipped first, so the
// blend follows the shorter arc between the two rotations.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

Quaternion Inverse(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
// The angle in degrees of the rotation that takes a to b, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);

// The rotation whose z axis looks along forward and whose y axis lies in the plane of forward
// and up. Identity for a zero forward; when forward is parallel to up, the shortest turn from
// Forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::Up);
// The shortest rotation that turns direction from onto direction to.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// from turned toward to by at most maxDegrees, never past it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Inline: transforms and the wheel model rotate points many times a step.
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

} // namespace engine::Quat
