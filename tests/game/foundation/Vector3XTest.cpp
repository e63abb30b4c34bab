// Rotation helpers about one axis and the stunt flip angle.
#include "game/foundation/Vector3X.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using RotateFn = Vector3 (*)(bool, float, float, float);

// Angles compared as directions: 359.9999 and 0 are the same turn.
void ExpectSameAngles(const Vector3& actual, const Vector3& expected) {
  // DeltaAngle gives the shortest signed difference, so values on either side of the 0/360 seam
  // compare as close.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(engine::Mathf::DeltaAngle(actual[i], expected[i]), 0, 1e-3) << "component " << i;
}

TEST(Vector3X, RotateGivesTheAxisComponentOnlyLinearOrAlongTheShorterTurn) {
  struct Case {
    const char* what;
    RotateFn fn;
    bool nearest;
    float a, b, t;
    Vector3 expected;
  };
  // From 350 to 10, linear blending at one half gives 180, while the shorter turn of 20 degrees
  // passes through 360, which is 0. Both kinds clamp t: 2 ends at 30 and -1 stays at 10.
  const Case cases[] = {
      {"X linear", &Vector3X::RotateX, false, 10, 30, 0.5f, {20, 0, 0}},
      {"Y linear, t above 1", &Vector3X::RotateY, false, 10, 30, 2, {0, 30, 0}},
      {"Z linear, t below 0", &Vector3X::RotateZ, false, 10, 30, -1, {0, 0, 10}},
      {"Y linear goes the long way", &Vector3X::RotateY, false, 350, 10, 0.5f, {0, 180, 0}},
      {"Y nearest goes the short way", &Vector3X::RotateY, true, 350, 10, 0.5f, {0, 0, 0}},
      {"Z nearest", &Vector3X::RotateZ, true, 0, 90, 0.5f, {0, 0, 45}},
      {"X nearest, t clamped", &Vector3X::RotateX, true, 0, 60, 3, {60, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vector3 result = c.fn(c.nearest, c.a, c.b, c.t);
    if (c.nearest) {
      ExpectSameAngles(result, c.expected);
      // Comparing directions would accept -1 for 359, so the range from 0 up to but excluding 360
      // is checked separately.
      for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(result[i] >= 0 && result[i] < 360);
    } else {
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST(Vector3X, Get360AngleAddsATurnUnlessTheRoundedAngleIsBelowHalfATurn) {
  struct Case {
    float axis;
    int flips;
    int expected;
    const char* logged;
  };
  // The result is flips * 360, plus 360 when the rounded angle is 180 or more, or negative: -1
  // with one flip gives 720. Halves round to the even number, so 178.5 becomes 178 and adds
  // nothing, while 179.5 becomes 180 and adds a turn.
  const Case cases[] = {
      {90.4f, 2, 720, "90"}, {0.5f, 0, 0, "0"},  {-0.4f, 1, 360, "0"}, {179.5f, 0, 360, "180"},
      {178.5f, 0, 0, "178"}, {-1, 1, 720, "-1"}, {270, 1, 720, "270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    engine::ScopedLogCapture log;
    EXPECT_EQ(Vector3X::Get360Angle(c.axis, c.flips), c.expected);
    EXPECT_TRUE(log->Contains(std::string("Stunt Angle Difference : ") + c.logged));
  }
}

} // namespace
