/*
 * Rotations are checked mostly by their effect: a quaternion is applied to a known axis, read back
 * as Euler angles, or compared with another by the angle between them. Comparing components would
 * be too strict, because q and -q are the same rotation. The tests fix the conventions that
 * callers depend on, namely left-handed axes, z before x before y, and degrees, and then the cases
 * where a formula degenerates.
 */
#include "engine/math/Quat.hpp"
#include "engine/math/Mathf.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Equal Euler angles up to whole turns, and each read back in 0..360.
void ExpectSameAngles(const Vector3& readBack, const Vector3& expected) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(readBack[i], 0);
    EXPECT_LT(readBack[i], 360);
    // DeltaAngle ignores whole turns, so 330 read back for an expected -30 passes, and so does a
    // value just below 360 for an expected 0.
    EXPECT_NEAR(Mathf::DeltaAngle(readBack[i], expected[i]), 0, 2e-3f)
        << "component " << i << " read " << readBack[i] << " expected " << expected[i];
  }
}

// The dot product of a quaternion with itself is its squared length; a rotation must have length
// 1.
float Length(const Quaternion& q) { return std::sqrt(Quat::Dot(q, q)); }

} // namespace

TEST(Quat, PositiveAnglesTurnClockwiseOnLeftHandedAxesInZXYOrder) {
  struct Case {
    const char* name;
    Vector3 euler, v, expected;
  };
  const Case cases[] = {
      {"yaw", {0, 90, 0}, Vec::Forward, Vec::Right},
      {"negative yaw", {0, -90, 0}, Vec::Forward, Vec::Left},
      {"pitch", {90, 0, 0}, Vec::Forward, Vec::Down},
      {"roll", {0, 0, 90}, Vec::Right, Vec::Up},
      // z before y: Right rolls to Up, and yaw leaves Up alone.
      {"roll then yaw", {0, 90, 90}, Vec::Right, Vec::Up},
      // x before y: Up pitches to Forward, and yaw turns that to Right.
      {"pitch then yaw", {90, 90, 0}, Vec::Up, Vec::Right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quat::Rotate(Quat::Euler(c.euler), c.v), c.expected);
  }
  // The axis has length 2 on purpose: it must be normalised first, or the quaternion would not be
  // a pure rotation.
  ExpectNear(Quat::Rotate(Quat::AngleAxis(90, {0, 2, 0}), Vec::Forward), Vec::Right);
}

TEST(Quat, EulerAnglesReadsBackEulerInZeroTo360) {
  // Every pitch here lies within 85 degrees of level, counting 350 as -10. Beyond 90 the same
  // rotation is also described by a smaller pitch with y and z turned by 180, and the angles read
  // back need not match those put in.
  const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},   {-30, 45, -60}, {350, 10, 200},
                           {80, 270, 5}, {-85, -170, 1}, {0, 180, 0},    {45, 0, 359.5f}};
  for (const auto& degrees : cases) {
    SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
    ExpectSameAngles(Quat::EulerAngles(Quat::Euler(degrees)), degrees);
  }
}

TEST(Quat, EulerAnglesAtGimbalLockPutTheWholeTurnOnY) {
  ExpectSameAngles(Quat::EulerAngles(Quat::Euler(90, 30, 0)), {90, 30, 0});
  // At this pitch the roll axis points straight up, so roll and yaw turn about the same line and
  // only their sum is known: 30 + 20 = 50 on y. The original angles cannot come back, so the
  // rotations are compared instead.
  const Quaternion locked = Quat::Euler(-90, 30, 20);
  const Vector3 readBack = Quat::EulerAngles(locked);
  EXPECT_EQ(readBack.z, 0);
  EXPECT_LT(Quat::Angle(Quat::Euler(readBack), locked), 0.05f);
}

TEST(Quat, LerpIsNormalisedClampedAndTakesTheShorterArc) {
  const Quaternion a = Quat::AngleAxis(0, Vec::Up);
  const Quaternion b = Quat::AngleAxis(90, Vec::Up);
  const Quaternion half = Quat::Lerp(a, b, 0.5f);
  EXPECT_NEAR(Length(half), 1, 1e-6f);
  // Halfway both ends have equal weight, so even a normalised straight blend gives exactly 45
  // degrees.
  EXPECT_NEAR(Quat::Angle(half, Quat::AngleAxis(45, Vec::Up)), 0, 1e-2f);
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, -1), a), 0, 1e-2f);
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, 2), b), 0, 1e-2f);
  EXPECT_GT(Quat::Angle(Quat::LerpUnclamped(a, b, 2), b), 10);

  // 350 and 10 degrees are 20 apart across zero; their quaternions have opposite signs.
  ExpectSameAngles(
      Quat::EulerAngles(Quat::Lerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f)),
      {0, 0, 0});
  // The same rotation with both signs blends to itself, not to a zero quaternion.
  const Quaternion q = Quat::Euler(10, 20, 30);
  // The dot product of q and -q is -1. Unless one sign is flipped first, 0.5 * q + 0.5 * -q is
  // zero and cannot be normalised.
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(q, -q, 0.5f), q), 0, 1e-2f);
}

TEST(Quat, LerpAboutOneAxisReadsBackAngleOnThatAxis) {
  struct Case {
    float a, b, t;
    Vector3 axis, expected;
  };
  // The blends that are not clamped sit at t = 0.5, where Lerp and the true arc agree. From 300 to
  // 40 is 100 degrees across zero, so the middle is 300 + 50 = 350. In the last case t = 1.5 is
  // clamped to 1, giving b.
  const Case cases[] = {
      {0, 270, 0.5f, Vec::Right, {315, 0, 0}}, // the short way is -90
      {20, 60, 0.5f, Vec::Right, {40, 0, 0}},
      {300, 40, 0.5f, Vec::Up, {0, 350, 0}},
      {0, 90, 1.5f, Vec::Forward, {0, 0, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
    const Quaternion q =
        Quat::Lerp(Quat::AngleAxis(c.a, c.axis), Quat::AngleAxis(c.b, c.axis), c.t);
    ExpectSameAngles(Quat::EulerAngles(q), c.expected);
  }
}

TEST(Quat, SlerpAndRotateTowardsKeepToTheArc) {
  const Quaternion from = Quat::Identity();
  const Quaternion to = Quat::AngleAxis(120, Vec::Up);
  // Slerp moves evenly in angle: a quarter of 120 is 30. A normalised straight blend would reach
  // only about 27.8 degrees here, well outside the tolerance.
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(from, to, 0.25f), Quat::AngleAxis(30, Vec::Up)), 0, 1e-2f);
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(from, to, 5), to), 0, 1e-2f);
  // The third argument is the largest turn in degrees. A step of 50 stops on the way, while 500
  // exceeds the 120 to go and lands on the target.
  EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 50)), 50, 1e-2f);
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, 500), to), 0, 1e-2f);
}

TEST(Quat, LookAndFromToRotationsPointForwardAlongTheDirection) {
  ExpectNear(Quat::Rotate(Quat::LookRotation(Vec::Right), Vec::Forward), Vec::Right);
  ExpectNear(Quat::Rotate(Quat::LookRotation(Vec::Right), Vec::Up), Vec::Up);
  // This direction leans only up from forward, so looking along it is a pure pitch and must leave
  // Right where it was.
  const Vector3 slope = Vec::Normalized(Vector3{0, 1, 1});
  const Quaternion look = Quat::LookRotation(slope);
  ExpectNear(Quat::Rotate(look, Vec::Forward), slope);
  ExpectNear(Quat::Rotate(look, Vec::Right), Vec::Right);
  // Looking straight up leaves no sideways axis to derive from the up direction, so only where
  // Forward ends up is checked, not the roll.
  ExpectNear(Quat::Rotate(Quat::LookRotation(Vec::Up), Vec::Forward), Vec::Up);

  ExpectNear(Quat::Rotate(Quat::FromToRotation(Vec::Forward, {3, 0, 0}), Vec::Forward), Vec::Right);
  // Opposite directions have a zero cross product, and any axis at right angles will do for the
  // half turn. The test therefore asks only where Forward lands.
  ExpectNear(Quat::Rotate(Quat::FromToRotation(Vec::Forward, Vec::Back), Vec::Forward), Vec::Back);
}

TEST(Quat, InverseUndoesARotation) {
  const Quaternion q = Quat::Euler(25, -70, 130);
  const Vector3 v{1, -2, 3};
  // The looser tolerance allows for the rounding of two rotations on a vector longer than 1.
  ExpectNear(Quat::Rotate(Quat::Inverse(q), Quat::Rotate(q, v)), v, 1e-4f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(30, {1, 1, 0})), 30, 1e-2f);
}
