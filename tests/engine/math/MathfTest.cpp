/*
 * Tables of inputs and expected results pin down the scalar helpers of Mathf: interpolation,
 * rounding, sign, angle wrapping and damped motion. The SmoothDamp tests feed value and velocity
 * back into the next call, since the function keeps its state in the caller's velocity variable.
 * The edge cases matter most here: halves, negative zero, equal range ends, half turns and
 * overshoot.
 */
#include "engine/math/Mathf.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// A power of two is exact in a float, so the time step itself adds no rounding error to the
// expected values.
constexpr float Frame = 1.0f / 64.0f;
constexpr float NoLimit = std::numeric_limits<float>::infinity();

} // namespace

TEST(Mathf, LerpClampsItsParameterAndLerpUnclampedDoesNot) {
  struct Case {
    float a, b, t, clamped, unclamped;
  };
  // With t = 2 between 0 and 10, Lerp treats t as 1 and gives 10, while LerpUnclamped goes on to
  // 20.
  const Case cases[] = {
      {0, 10, -1, 0, -10}, {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, 2, 10, 20}, {10, 0, 0.5f, 5, 5}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.clamped) << c.t;
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.t;
  }
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 5), 1);
  // Equal ends leave a range of zero to divide by; the answer has to be 0, not NaN or infinity.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
}

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float value, rounded;
  };
  // Both 1.5 and 2.5 give 2, where rounding halves away from zero would give 3 for the second. For
  // -0.5 a result of -0 passes too, as it compares equal to 0.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4}, {-0.5f, 0},
                        {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
  }
}

TEST(Mathf, SignCountsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1);
  // Negative zero compares equal to zero, so it counts as positive although its sign bit is set.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1);
  EXPECT_EQ(Mathf::Sign(-1e-9f), -1);
}

TEST(Mathf, AnglesWrapToTheShortestDifference) {
  struct Case {
    float current, target, delta;
  };
  // From 10 to 350 is 340, less a whole turn -20. An exact half turn comes out as +180, not -180,
  // also when the target is a turn further on at 540.
  const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {720, 10, 10}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
        << c.current << " -> " << c.target;
  }
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  // Half of the 20 degree difference is added to 350, and the sum stays 360 instead of wrapping to
  // 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(Mathf, SmoothDampFollowsTheSpringStepByStep) {
  // Expected values worked out from the step's formula in double precision.
  struct Case {
    const char* name;
    float start, target, smoothTime, maxSpeed;
    float values[3], velocities[3];
  };
  // In the second case the distance of 10 is cut to maxSpeed * smoothTime = 2 * 0.5 = 1, so its
  // first step is a tenth of the free one: 0.0018154 against 0.0181540. In the third the limit is
  // 100 * 0.25 = 25, above the distance of 8, and does not bind.
  const Case cases[] = {
      {"free",
       0,
       10,
       0.5f,
       NoLimit,
       {0.0181540236f, 0.0707516472f, 0.1535564620f},
       {2.3486696415f, 4.4129992679f, 6.2188064451f}},
      {"max speed limits the change",
       0,
       10,
       0.5f,
       2,
       {0.0018154024f, 0.0070784604f, 0.0153780450f},
       {0.2348669641f, 0.4417263048f, 0.6239178999f}},
      {"downward",
       5,
       -3,
       0.25f,
       100,
       {4.9438003706f, 4.7906128801f, 4.5639756481f},
       {-7.0611558850f, -12.4649806081f, -16.5032195958f}},
  };
  for (const auto& c : cases) {
    float value = c.start;
    float velocity = 0;
    for (int step = 0; step < 3; ++step) {
      // Velocity is read and rewritten by the call. Resetting it between steps would restart the
      // motion from rest and miss the later values.
      value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, Frame);
      EXPECT_NEAR(value, c.values[step], 1e-5f) << c.name << " step " << step;
      EXPECT_NEAR(velocity, c.velocities[step], 1e-4f) << c.name << " step " << step;
    }
  }
}

TEST(Mathf, SmoothDampLandsOnTheTargetInsteadOfPassingIt) {
  struct Case {
    float current, velocity;
  };
  // At speed 50 one frame covers 50 / 64 = 0.78, far more than the 0.01 left, from either side.
  const Case cases[] = {{9.99f, 50}, {10.01f, -50}};
  // Each case is copied because SmoothDamp writes to its velocity and the table is const.
  for (auto c : cases) {
    EXPECT_EQ(Mathf::SmoothDamp(c.current, 10, c.velocity, 0.3f, NoLimit, Frame), 10) << c.current;
    EXPECT_EQ(c.velocity, 0) << c.current;
  }
}

TEST(Mathf, SmoothDampAngleTurnsAcrossZeroTheShortWay) {
  float velocity = 0;
  // The way from 350 to 10 is +20, twice the distance of the free case above with the same smooth
  // time, so the step of 0.0363080 and the velocity are twice that case's first values. The
  // reverse turn mirrors both.
  EXPECT_NEAR(Mathf::SmoothDampAngle(350, 10, velocity, 0.5f, NoLimit, Frame), 350.0363080f, 1e-4f);
  EXPECT_NEAR(velocity, 4.6973393f, 1e-4f);

  velocity = 0;
  EXPECT_NEAR(Mathf::SmoothDampAngle(10, 350, velocity, 0.5f, NoLimit, Frame), 9.9636920f, 1e-4f);
  EXPECT_NEAR(velocity, -4.6973393f, 1e-4f);

  // The result is not wrapped: passing the target lands on its equivalent next to current.
  velocity = 100;
  EXPECT_NEAR(Mathf::SmoothDampAngle(359.9f, 0.1f, velocity, 0.3f, NoLimit, Frame), 360.1f, 1e-3f);
  EXPECT_EQ(velocity, 0);
}
