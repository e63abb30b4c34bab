// Curve evaluation between and beyond its keys, and the easing curves of tweens.
#include "engine/anim/AnimationCurve.hpp"
#include "engine/anim/Ease.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// Outside the keys the nearest end key's value holds, a curve without keys gives 0, and a NaN time
// gives the first key's value. In the linear case the slope is (6 - 2) / (3 - 1) = 2, so time 2
// gives 2 + 2 = 4. Flat tangents give 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEndKeysOutside) {
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time, value;
  };
  float inf = std::numeric_limits<float>::infinity();
  // The infinite tangent leaves the first key, so its value 1 must last right up to the second
  // key, even at 0.99.
  AnimationCurve stepped({{0, 1, 0, inf}, {1, 5, 0, 0}});
  for (auto& c :
       {Case{"before the first key", AnimationCurve::Linear(1, 2, 3, 6), 0, 2},
        Case{"after the last key", AnimationCurve::Linear(1, 2, 3, 6), 4, 6},
        Case{"linear middle", AnimationCurve::Linear(1, 2, 3, 6), 2, 4},
        Case{"flat tangents ease", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        Case{"constant", AnimationCurve::Constant(0, 1, 7), 0.5f, 7},
        Case{"an infinite tangent steps", stepped, 0.99f, 1},
        Case{"no keys", AnimationCurve(), 3, 0},
        Case{"one key", AnimationCurve({{2, 9, 0, 0}}), -5, 9},
        Case{"a time that is not a number", AnimationCurve::Linear(1, 2, 3, 6),
             std::numeric_limits<float>::quiet_NaN(), 2}})
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.value) << c.what;
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
  // Slope 2 leaving 0 and arriving at 1 over one second: a straight line through (0.5, 1)
  // when the values are 0 and 2.
  AnimationCurve curve({{0, 0, 0, 2}, {1, 2, 2, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
  // With slope 4 at both ends the cubic gives about 0.53 at 0.25, well above the 0.25 of a
  // straight line.
  AnimationCurve overshooting({{0, 0, 0, 4}, {1, 1, 4, 0}});
  EXPECT_GT(overshooting.Evaluate(0.25f), 0.25f);
}

// AddKey returns the index where the key landed. Time 1 goes in before time 2 and takes index 0,
// while time 3 lands at 2. A second key at time 2 returns -1 and leaves the old value 1 in place.
TEST(AnimationCurve, KeysStayInTimeOrderAndATakenTimeIsRefused) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(2, 1), 0);
  EXPECT_EQ(curve.AddKey(1, 0), 0);
  EXPECT_EQ(curve.AddKey(3, 0), 2);
  EXPECT_EQ(curve.AddKey(2, 5), -1);
  EXPECT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);
}

TEST(AnimationCurve, DataGivesKeysAsObjectsOrArrays) {
  AnimationCurve curve;
  ReadContext ctx;
  // An array key is time, value, in tangent, out tangent. The keys come in reverse time order and
  // must be sorted on reading, and the tangent the object leaves out reads as 0, as the written
  // text below confirms.
  Codec<AnimationCurve>::Read(
      Json::parse(R"({"keys": [[1, 10, 10, 0], {"time": 0, "value": 0, "outTangent": 10}]})"),
      curve, ctx);
  EXPECT_TRUE(ctx.errors.empty());
  ASSERT_EQ(curve.length(), 2);
  EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 10);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  Json written;
  Codec<AnimationCurve>::Write(curve, written, WriteContext{});
  EXPECT_EQ(written.dump(), R"({"keys":[[0.0,0.0,0.0,10.0],[1.0,10.0,10.0,0.0]]})");
  Codec<AnimationCurve>::Read(Json::parse(R"([[0, 1, 2]])"), curve, ctx);
  EXPECT_EQ(ctx.errors.size(), 1u);
}

TEST(Ease, EveryEaseRunsFromZeroToOne) {
  // The loop relies on the eases being numbered without gaps from 0 to InOutBack; one added after
  // InOutBack would go untested unless this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(Eased(ease, 0), 0, 1e-6) << EaseName(ease);
    EXPECT_NEAR(Eased(ease, 1), 1, 1e-6) << EaseName(ease);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
}

TEST(Ease, TheBackCurvesOvershootAndTheOthersFollowTheirShape) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // InBack and OutBack mirror each other, so their values at 0.5 add up to 1. InOutCubic at 0.25
  // is 4 * 0.25³ = 0.0625.
  for (auto c : {Case{Ease::OutBack, 0.5f, 1.0876975f}, Case{Ease::InBack, 0.5f, -0.0876975f},
                 Case{Ease::InOutBack, 0.5f, 0.5f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InCubic, 0.5f, 0.125f}, Case{Ease::InOutCubic, 0.25f, 0.0625f},
                 Case{Ease::OutSine, 0.5f, std::sqrt(0.5f)}, Case{Ease::Linear, 0.3f, 0.3f}})
    EXPECT_NEAR(Eased(c.ease, c.t), c.value, 1e-6) << EaseName(c.ease);
}

TEST(Ease, DataNamesAnEase) {
  Ease ease = Ease::Linear;
  ReadContext ctx;
  Codec<Ease>::Read(Json("OutBack"), ease, ctx);
  EXPECT_EQ(ease, Ease::OutBack);
  Codec<Ease>::Read(Json(10), ease, ctx);
  EXPECT_EQ(ease, Ease::InBack);
  // An unknown name and a number out of range each add one error and leave the ease read before
  // them untouched.
  Codec<Ease>::Read(Json("Bouncy"), ease, ctx);
  Codec<Ease>::Read(Json(99), ease, ctx);
  EXPECT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(ease, Ease::InBack);
}

} // namespace
