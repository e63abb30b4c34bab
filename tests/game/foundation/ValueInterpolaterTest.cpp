// Following a value in steps of a margin.
#include "game/foundation/ValueInterpolater.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ValueInterpolater, MovesOneMarginWhenTheValueDriftedAtLeastThatFar) {
  struct Case {
    float value;
    bool reached;
    float after;
  };
  // From 10 with margin 2, a value of 12 has drifted just far enough. A value of 20 still moves
  // the follower only one margin, to 12.
  const Case cases[] = {
      {12, true, 12}, {20, true, 12}, {11.9f, false, 10}, {8, true, 8}, {8.1f, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ValueInterpolater follower(10, 2);
    // Starts as the opposite of the expected result, so Execute must write the flag in both
    // outcomes.
    bool reached = !c.reached;
    follower.Execute(c.value, reached);
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(follower.m_value, c.after);
  }
}

TEST(ValueInterpolater, UpdateMarginChangesTheStep) {
  ValueInterpolater follower(10, 2);
  follower.UpdateMargin(5);
  bool reached = true;
  // A drift of 4 would have been enough for the old margin of 2 but is short of 5.
  follower.Execute(14, reached);
  EXPECT_FALSE(reached);
  follower.Execute(15, reached);
  EXPECT_TRUE(reached);
  EXPECT_EQ(follower.m_value, 15);
}

} // namespace
