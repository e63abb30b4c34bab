#pragma once
#include <limits>
#include <numbers>

// Scalar helpers with the platform's conventions: angles in degrees, Lerp clamps its parameter,
// rounding sends halves to the even neighbour.
namespace engine::Mathf {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;
// The smallest positive float, as the platform defines it; not a comparison tolerance (see
// Approximately).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

float Clamp01(float value);
float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);

// a + (b - a) * Clamp01(t).
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into 0..length.
float Repeat(float t, float length);
// The shortest difference target - current, in -180..180 degrees.
float DeltaAngle(float current, float target);
// Lerp along the shortest arc; the result is not wrapped.
float LerpAngle(float a, float b, float t);

// Equal within a relative tolerance of 1e-6 (and a tiny absolute one near zero).
bool Approximately(float a, float b);
// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float value);
int RoundToInt(float value);
// 1 for value >= 0, otherwise -1.
float Sign(float value);

// One step of a critically damped spring toward target. currentVelocity carries the rate between
// calls; the change per call is limited by maxSpeed * smoothTime, and a step that would pass the
// target lands on it with velocity 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// SmoothDamp toward the nearest equivalent of target (degrees), so it turns across 0/360.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

} // namespace engine::Mathf
