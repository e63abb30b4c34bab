#include "engine/math/Quat.hpp"
#include "engine/math/Mathf.hpp"

#include <cmath>

namespace engine {

// glm's quaternion algebra is the plain Hamilton product and its rotation formula has no
// handedness of its own: read on left-handed axes (z forward), a positive angle about Up turns
// Forward onto Right, which is the platform's convention. So glm is used as it is.

namespace {

// Unit quaternions whose dot product is above this are the same rotation.
constexpr float SameRotationDot = 1.0f - 1e-6f;

// Below this cosine of the x angle, y and z turn about the same axis (gimbal lock).
constexpr float GimbalCosine = 1e-6f;

float WrapDegrees(float radians) {
  const float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
  return degrees >= 360.0f ? 0.0f : degrees;
}

} // namespace

Quaternion Quat::Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion Quat::Euler(float x, float y, float z) {
  return AngleAxis(y, Vec::Up) * AngleAxis(x, Vec::Right) * AngleAxis(z, Vec::Forward);
}

Quaternion Quat::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quat::EulerAngles(const Quaternion& q) {
  // With R = Ry(y) Rx(x) Rz(z): R12 = -sin x; (R02, R22) = cos x (sin y, cos y);
  // (R10, R11) = cos x (sin z, cos z). glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float cosX = std::hypot(m[0][1], m[1][1]);
  const float x = std::atan2(-m[2][1], cosX);
  if (cosX < GimbalCosine) {
    // z is taken as 0; then R00 = cos y and R20 = -sin y.
    return {WrapDegrees(x), WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0.0f};
  }
  return {WrapDegrees(x), WrapDegrees(std::atan2(m[2][0], m[2][2])),
          WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = Vec::Normalized(axis);
  if (unit == Vec::Zero) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion near = Dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + near * t);
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosAngle = Dot(a, b);
  const Quaternion near = cosAngle < 0.0f ? -b : b;
  cosAngle = std::abs(cosAngle);
  // Too close for sin(angle) to divide by; the straight blend is exact enough there.
  if (cosAngle > SameRotationDot) return LerpUnclamped(a, near, t);
  const float angle = std::acos(cosAngle);
  const float wa = std::sin((1.0f - t) * angle) / std::sin(angle);
  const float wb = std::sin(t * angle) / std::sin(angle);
  return glm::normalize(a * wa + near * wb);
}

Quaternion Quat::Inverse(const Quaternion& q) { return glm::inverse(q); }

float Quat::Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
  const float cosHalf = std::min(std::abs(Dot(a, b)), 1.0f);
  if (cosHalf > SameRotationDot) return 0.0f;
  return 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Vec::Normalized(forward);
  if (f == Vec::Zero) return Identity();
  const Vector3 r = Vec::Normalized(Vec::Cross(up, f));
  if (r == Vec::Zero) return FromToRotation(Vec::Forward, f);
  return glm::quat_cast(glm::mat3(r, Vec::Cross(f, r), f));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Vec::Normalized(from);
  const Vector3 b = Vec::Normalized(to);
  if (a == Vec::Zero || b == Vec::Zero) return Identity();
  const float cosAngle = Vec::Dot(a, b);
  if (cosAngle < -SameRotationDot) {
    // Opposite directions: any axis at right angles to them serves for the half turn.
    const Vector3 axis = Vec::Cross(Vec::Right, a);
    return AngleAxis(180.0f, Vec::SqrMagnitude(axis) > 1e-6f ? axis : Vec::Cross(Vec::Up, a));
  }
  const Vector3 c = Vec::Cross(a, b);
  return glm::normalize(Quaternion(1.0f + cosAngle, c.x, c.y, c.z));
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace engine
