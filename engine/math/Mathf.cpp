/*
 * Implements the scalar helpers for clamping, blending, wrapping, rounding and smoothing. The
 * angle functions reduce to the linear ones by way of DeltaAngle, which builds on Repeat.
 * SmoothDamp keeps no state of its own: the caller must pass the same velocity variable back on
 * the next step.
 */
#include "engine/math/Mathf.hpp"
#include "engine/math/SmoothDamp.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

detail::SmoothDampSpring detail::MakeSmoothDampSpring(float smoothTime, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  const float time = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / time;
  const float x = omega * deltaTime;
  // The polynomial approximates exp(x), so decay is close to exp(-x): for x = 1 it is 1 / 2.715,
  // about 0.368.
  return {time, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Clamp(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

int Mathf::Clamp(int value, int lo, int hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

float Mathf::Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly here prevents overshoot. A negative maxDelta never passes this test and moves
  // away from the target.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
  // Floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp catches rounding
  // at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target) {
  const float delta = Repeat(target - current, 360.0f);
  // From 350 to 10, -340 wraps to 20; the other way, 340 becomes -20.
  return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Mathf::Approximately(float a, float b) {
  // The absolute term lets two zeros compare equal, since the comparison below is strict.
  const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
  return std::abs(b - a) < tolerance;
}

float Mathf::Round(float value) {
  // Not std::rint: that would follow whatever rounding mode the thread happens to have.
  const float lower = std::floor(value);
  const float fraction = value - lower;
  if (fraction < 0.5f) return lower;
  if (fraction > 0.5f) return lower + 1.0f;
  // For -2.5, lower is -3, which is odd, so the result is -2.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::RoundToInt(float value) { return static_cast<int>(Round(value)); }

float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  const auto spring = detail::MakeSmoothDampSpring(smoothTime, deltaTime);
  const float maxChange = maxSpeed * spring.smoothTime;
  // Limits the gap the spring sees: maxSpeed 10 and smoothTime 0.5 cap it at 5.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;
  const float temp = (currentVelocity + spring.omega * change) * deltaTime;
  currentVelocity = (currentVelocity - spring.omega * temp) * spring.decay;
  const float result = reachable + (change + temp) * spring.decay;
  // Landing beyond the target (or on it, when approaching from above) snaps and stops.
  if ((target - current > 0.0f) == (result > target)) {
    currentVelocity = 0.0f;
    return target;
  }
  return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  // From 350 to 10 this aims at 370, so the result can leave 0..360.
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime,
                    maxSpeed, deltaTime);
}

} // namespace engine
