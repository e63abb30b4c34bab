/*
 * Implements the vector helpers on top of GLM, keeping no state between calls. The clamped Lerp
 * forms limit t and pass on to the unclamped ones, while lengths and dot products feed the angle,
 * projection and movement functions. SmoothDamp also writes to an argument: the caller hands the
 * same currentVelocity back at each step.
 */
#include "engine/math/Vec.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/SmoothDamp.hpp"

#include <cmath>

namespace engine {

namespace {

// Compared with a plain length, whereas TinySqrLength below is in squared units.
constexpr float NormalizeThreshold = 1e-5f;

// Below this squared length a direction is treated as no direction at all.
constexpr float TinySqrLength = 1e-15f;

template <typename V> V NormalizedOrZero(const V& v) {
  const float length = glm::length(v);
  return length > NormalizeThreshold ? v / length : V(0.0f);
}

} // namespace

Vector2 Vec::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vec::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector4 Vec::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 Vec::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 Vec::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector4 Vec::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

float Vec::Magnitude(const Vector2& v) { return glm::length(v); }
float Vec::Magnitude(const Vector3& v) { return glm::length(v); }
float Vec::SqrMagnitude(const Vector2& v) { return glm::dot(v, v); }
float Vec::SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Vec::Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
float Vec::Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector2 Vec::Normalized(const Vector2& v) { return NormalizedOrZero(v); }
Vector3 Vec::Normalized(const Vector3& v) { return NormalizedOrZero(v); }

float Vec::Dot(const Vector2& a, const Vector2& b) { return glm::dot(a, b); }
float Vec::Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
// The component formula is the same for either handedness; with z forward it gives
// Cross(Right, Up) == Forward.
Vector3 Vec::Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Vec::Angle(const Vector3& from, const Vector3& to) {
  // One root gives the product of both lengths. For (0,0,2) and (3,0,3) that is sqrt(4 * 18) =
  // 8.49; the dot product 6 over it is 0.707, so 45 degrees.
  const float lengths = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (lengths < TinySqrLength) return 0.0f;
  // Rounding can push the ratio of parallel vectors just past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vec::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = SqrMagnitude(toTarget);
  // The zero test guards the division below. A negative maxDelta must skip the arrival test, since
  // its square is positive, and so moves current away from target.
  if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDelta;
}

Vector3 Vec::ClampMagnitude(const Vector3& v, float maxLength) {
  // A zero vector returns here, so normalize never divides by zero.
  if (SqrMagnitude(v) <= maxLength * maxLength) return v;
  return glm::normalize(v) * maxLength;
}

Vector3 Vec::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Vec::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqrLength = SqrMagnitude(onNormal);
  if (sqrLength < TinySqrLength) return Zero;
  // Dividing by the squared length spares onNormal from being unit length: (3,4,0) on (0,2,0)
  // gives 8 / 4 = 2, hence (0,4,0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vec::Scale(const Vector3& a, const Vector3& b) { return a * b; }

Vector3 Vec::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
  const auto spring = detail::MakeSmoothDampSpring(smoothTime, deltaTime);
  // With current 10 from the target, maxSpeed 2 and smoothTime 1, change is cut to length 2 and
  // the spring aims at a point 2 away instead.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * spring.smoothTime);
  const Vector3 reachable = current - change;
  const Vector3 temp = (currentVelocity + spring.omega * change) * deltaTime;
  currentVelocity = (currentVelocity - spring.omega * temp) * spring.decay;
  const Vector3 result = reachable + (change + temp) * spring.decay;
  // Tested against the real target, not the reachable point.
  if (Dot(target - current, result - target) > 0.0f) {
    currentVelocity = Zero;
    return target;
  }
  return result;
}

} // namespace engine
