#include "engine/window/FramePacer.hpp"

#include <gtest/gtest.h>

using engine::FramePacer;

TEST(FramePacer, WaitsOutTheTargetFrameTimeAndStartsAgainAfterALateFrame) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Wait(10, 30), 0) << "the first frame starts at once";
  EXPECT_EQ(pacer.Start(10), 0);
  EXPECT_NEAR(pacer.Wait(10.01, 30), 1.0 / 30 - 0.01, 1e-12);
  EXPECT_NEAR(pacer.Start(10 + 1.0 / 30), 1.0 / 30, 1e-12);
  // A frame that took 0.1 s: no wait, and the next frame is timed from it, not rushed.
  EXPECT_EQ(pacer.Wait(10.2, 30), 0);
  EXPECT_NEAR(pacer.Start(10.2), 0.2 - 1.0 / 30, 1e-12);
  EXPECT_NEAR(pacer.Wait(10.2, 30), 1.0 / 30, 1e-12);
}

TEST(FramePacer, UnsetOrInvalidTargetRateIsSixtyFramesPerSecond) {
  for (int fps : {-1, 0})
    EXPECT_DOUBLE_EQ(FramePacer::FrameTime(fps), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer::FrameTime(30), 1.0 / 30);
}
