/*
 * Vector helpers are checked against small cases that can be worked out by hand, and the damped
 * motion against its scalar counterpart in Mathf. The common thread is what happens at the limits:
 * parameters out of range, vectors too short to have a direction, steps longer than the distance
 * left, and normals that are not of unit length.
 */
#include "engine/math/Vec.hpp"
#include "engine/math/Mathf.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// An exact binary fraction, so the vector and scalar runs below step by the same unrounded time.
constexpr float Frame = 1.0f / 64.0f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Vec, LerpClampsItsParameter) {
  const Vector3 a{0, 2, -4};
  const Vector3 b{10, 4, 4};
  ExpectNear(Vec::Lerp(a, b, -1), a);
  // A quarter of the way: y is 2 + 0.25 * 2 = 2.5 and z is -4 + 0.25 * 8 = -2.
  ExpectNear(Vec::Lerp(a, b, 0.25f), {2.5f, 2.5f, -2});
  ExpectNear(Vec::Lerp(a, b, 3), b);
  ExpectNear(Vec::LerpUnclamped(a, b, 2), {20, 6, 12});
  EXPECT_EQ(Vec::Lerp(Color{0, 0, 0, 1}, Color{1, 1, 1, 0}, 2), (Color{1, 1, 1, 0}));
}

TEST(Vec, NormalizedLeavesTinyVectorsAtZero) {
  // Below a small length the result is exactly zero, so callers can normalise a nearly vanished
  // vector without getting a direction made of noise.
  EXPECT_EQ(Vec::Normalized(Vector3{1e-6f, 0, 0}), Vec::Zero);
  ExpectNear(Vec::Normalized(Vector3{3, 4, 0}), {0.6f, 0.8f, 0});
}

TEST(Vec, AxesAreLeftHanded) {
  ExpectNear(Vec::Cross(Vec::Right, Vec::Up), Vec::Forward);
  // The sign follows the third argument: seen from above, the turn from Forward to Right is
  // clockwise and positive, and swapping the two vectors negates it.
  EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Right, Vec::Up), 90, 1e-4f);
  EXPECT_NEAR(Vec::SignedAngle(Vec::Right, Vec::Forward, Vec::Up), -90, 1e-4f);
  EXPECT_NEAR(Vec::Angle(Vec::Forward, Vec::Back), 180, 1e-4f);
  // A zero vector has no direction; the angle is defined as 0 instead of NaN.
  EXPECT_EQ(Vec::Angle(Vec::Zero, Vec::Forward), 0);
}

TEST(Vec, MoveTowardsAndClampMagnitudeNeverOvershoot) {
  ExpectNear(Vec::MoveTowards(Vec::Zero, {0, 0, 10}, 3), {0, 0, 3});
  ExpectNear(Vec::MoveTowards({0, 0, 9}, {0, 0, 10}, 3), {0, 0, 10});
  // The length is 50, so the vector is scaled by 5 / 50 and keeps its direction. A shorter one
  // passes unchanged.
  ExpectNear(Vec::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4});
  ExpectNear(Vec::ClampMagnitude({0, 3, 0}, 5), {0, 3, 0});
  // The normal has length 2, so both projections must divide by its squared length: 4 / 4 = 1
  // times {0, 2, 0}. Without the division the projection would be {0, 8, 0}.
  ExpectNear(Vec::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3});
  ExpectNear(Vec::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0});
}

// On a straight line the vector form must agree with the scalar step on the distance along it;
// in particular maxSpeed limits the length of the change, not each component.
TEST(Vec, SmoothDampAlongALineMatchesTheScalarStep) {
  struct Case {
    Vector3 start, target;
    float smoothTime, maxSpeed;
  };
  // In the second case the change is limited to 2 * 0.5 = 1 along the diagonal. Limiting x and y
  // separately would let it reach √2 and run ahead of the scalar.
  const Case cases[] = {
      {{0, 0, 0}, {10, 10, 0}, 0.5f, std::numeric_limits<float>::infinity()},
      {{0, 0, 0}, {10, 10, 0}, 0.5f, 2},
      {{1, 2, 3}, {-5, 2, 11}, 0.25f, 4},
  };
  for (const auto& c : cases) {
    // A unit direction turns the scalar distance and speed back into vectors for the comparison.
    const Vector3 direction = Vec::Normalized(c.target - c.start);
    const float length = Vec::Distance(c.start, c.target);
    Vector3 position = c.start;
    Vector3 velocity = Vec::Zero;
    float travelled = 0;
    float speed = 0;
    for (int step = 0; step < 20; ++step) {
      position = Vec::SmoothDamp(position, c.target, velocity, c.smoothTime, c.maxSpeed, Frame);
      travelled = Mathf::SmoothDamp(travelled, length, speed, c.smoothTime, c.maxSpeed, Frame);
      ExpectNear(position, c.start + direction * travelled, 1e-4f);
      ExpectNear(velocity, direction * speed, 1e-3f);
    }
  }
}

TEST(Vec, SmoothDampLandsOnTheTargetInsteadOfPassingIt) {
  const Vector3 target{10, 0, 10};
  Vector3 velocity{50, 0, 50};
  // One frame at this velocity covers about 1.1 m and only 0.014 m is left, so the step would pass
  // the target. It must land exactly, with the velocity cleared.
  EXPECT_EQ(Vec::SmoothDamp({9.99f, 0, 9.99f}, target, velocity, 0.3f, 100, Frame), target);
  EXPECT_EQ(velocity, Vec::Zero);
}
