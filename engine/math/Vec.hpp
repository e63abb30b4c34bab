#pragma once
#include "engine/math/Types.hpp"

// Vector helpers with the platform's conventions: x right, y up, z forward (left-handed), angles
// in degrees, Lerp clamps its parameter.
namespace engine::Vec {

inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};

// a + (b - a) * Clamp01(t); Vector4 also serves Color.
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);

float Magnitude(const Vector2& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);
// Unit length, or the zero vector when the magnitude is below 1e-5.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);

float Dot(const Vector2& a, const Vector2& b);
float Dot(const Vector3& a, const Vector3& b);
// Cross(Right, Up) == Forward.
Vector3 Cross(const Vector3& a, const Vector3& b);
// Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle(from, to), negative when turning from -> to is a negative rotation about axis
// (SignedAngle(Forward, Right, Up) == 90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// current moved toward target by at most maxDelta, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// v shortened to maxLength when longer.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);

// Mathf::SmoothDamp on the whole vector: maxSpeed limits the length of the change vector, and a
// step that would pass the target (the step's result lies beyond it along the approach) lands on
// it with velocity zero.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);

} // namespace engine::Vec
