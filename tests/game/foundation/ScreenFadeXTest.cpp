/*
 * Drives a screen fader frame by frame and checks the overlay's alpha, its on/off state and the
 * callbacks after each stretch. Every frame is 1/64 s unless a test passes its own times, so
 * expected alphas follow from counting steps. The first step of a fade runs inside the call that
 * starts it, and the end is noticed one frame after the last step, which is why many frame counts
 * are one off from the plain duration.
 */
#include "game/foundation/ScreenFadeX.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A fader with a linear curve and its overlay image switched off, after one 1/64 s frame.
class Fades : public ::testing::Test {
protected:
  Fades() {
    auto& overlay = world.Create("Fade");
    image = &overlay.AddComponent<Image>();
    overlay.SetActive(false);
    fade = &world.Spawn<ScreenFadeX>("Fader");
    fade->fadeAnim = AnimationCurve::Linear(0, 0, 1, 1);
    fade->fadeImage = image;
    // The first step of a fade runs inside In or Out, before another frame passes, so a frame must
    // already have run to give it a length of 1/64 s.
    world.Frame();
  }

  bool overlayOn() const { return image->gameObject().activeSelf(); }
  float alpha() const { return image->color.a; }

  TestWorld world;
  Image* image = nullptr;
  ScreenFadeX* fade = nullptr;
};

TEST_F(Fades, InCoversAlongTheCurveThenSwitchesOffAndCallsBackAFrameLater) {
  int done = 0;
  fade->In(2, true, [&] { ++done; });
  EXPECT_TRUE(overlayOn()) << "the first step runs within the call";
  EXPECT_FLOAT_EQ(alpha(), 1.0f / 128);
  // One step in the call and 63 here make 64 steps, or 1 s of 2, hence 0.5. The next 64 bring the
  // total to 128 steps and full cover.
  world.Frames(63);
  EXPECT_FLOAT_EQ(alpha(), 0.5f) << "half covered after 1 s of 2";
  world.Frames(64);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(overlayOn());
  EXPECT_EQ(done, 0);
  world.Frame(); // the step that finds the fade at its end
  EXPECT_FALSE(overlayOn());
  EXPECT_EQ(done, 1);
  world.Frames(10);
  EXPECT_EQ(done, 1);
}

TEST_F(Fades, AFadeRunsAsFastWhileTheGameIsPaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    Time::SetTimeScale(timeScale);
    bool done = false;
    fade->In(1, true, [&] { done = true; });
    // With the step inside the call this is 64 steps, exactly 1 s, so the fade is complete but its
    // end is noticed only in the next frame. The counts are the same at time scale 0.
    world.Frames(63);
    EXPECT_FALSE(done) << timeScale;
    world.Frame();
    EXPECT_TRUE(done) << timeScale;
  }
}

TEST_F(Fades, OutUncoversAndCanLeaveAClearImageOn) {
  fade->SetColor({0.2f, 0.4f, 0.6f, 0.1f});
  fade->Out(0.5f, false);
  // The first step covers 1/64 s of 0.5 s, which is 1/32 of the way from opaque to clear.
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1 - 1.0f / 32))
      << "the cover colour's alpha is not used";
  fade->SetColor({1, 1, 1, 1}); // taken at the start: this fade keeps its colour
  world.Frames(40);
  EXPECT_TRUE(overlayOn());
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(Fades, ACurveEndingBelowOneLeavesAFadeInPartlyTransparent) {
  fade->fadeAnim = AnimationCurve::Linear(0, 0, 1, 0.6f);
  fade->In(0.25f, false);
  world.Frames(20);
  EXPECT_FLOAT_EQ(alpha(), 0.6f);
}

TEST_F(Fades, InOutCallsItsIntervalAtFullCoverAndSwitchesOffAtTheEnd) {
  int mid = 0, done = 0;
  // The 2 s are split evenly: one second to cover, one to uncover. With no hold, the interval
  // callback comes at frame 64 and the fade out follows.
  fade->InOut(
      2, true, 0, [&] { ++mid; }, [&] { ++done; });
  world.Frames(63);
  EXPECT_EQ(mid, 0);
  EXPECT_FLOAT_EQ(alpha(), 1);
  world.Frame(); // the first second of fading is over
  EXPECT_EQ(mid, 1);
  world.Frames(32);
  EXPECT_TRUE(overlayOn());
  EXPECT_LT(alpha(), 1);
  EXPECT_GT(alpha(), 0);
  world.Frames(33);
  EXPECT_FALSE(overlayOn());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(mid, 1);
}

TEST_F(Fades, InOutHoldsAndDelaysInRealTime) {
  bool mid = false, done = false;
  Time::SetTimeScale(0);
  // Arguments after the flag are the hold of 1.5 s and the leading delay of 0.5 s. The frames
  // below pass real time as their second argument: 0.25 + 0.25 ends the delay, 1.0 + 0.5 ends the
  // hold, while game time stands still.
  fade->InOut(
      0, false, 1.5f, 0.5f, [&] { mid = true; }, [&] { done = true; });
  world.Frame(TestWorld::kFrame, 0.25);
  EXPECT_FALSE(mid) << "still in the leading delay";
  world.Frame(TestWorld::kFrame, 0.25); // the delay is over; an instant fade covers at once
  EXPECT_TRUE(mid);
  world.Frame(TestWorld::kFrame, 1.0);
  EXPECT_FALSE(done) << "still holding";
  world.Frame(TestWorld::kFrame, 0.5);
  EXPECT_TRUE(done);
  EXPECT_TRUE(overlayOn());
  EXPECT_FLOAT_EQ(alpha(), 0);
}

TEST_F(Fades, ANewCallStopsTheRunningFadeAndItsCallbacks) {
  int mid = 0, done = 0, inDone = 0;
  fade->InOut(
      2, true, 0, [&] { ++mid; }, [&] { ++done; });
  world.Frames(40);
  fade->In(1, false, [&] { ++inDone; });
  EXPECT_FLOAT_EQ(fade->timer, 1.0f / 64) << "the new fade starts from 0";
  // About three seconds, well past the point where the stopped fade would have made both its
  // calls.
  world.Frames(200);
  EXPECT_EQ(mid, 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(inDone, 1);
  EXPECT_TRUE(overlayOn());
}

TEST_F(Fades, AFadeOfNoLengthCompletesAtOnce) {
  struct Case {
    float duration;
    bool fadeIn;
    float alpha;
  };
  // Zero and negative durations behave alike: the end alpha, the switch-off and the callback all
  // happen within the call, and later frames do not repeat the callback.
  for (auto c : {Case{0, true, 1}, Case{-1, true, 1}, Case{0, false, 0}, Case{-3, false, 0}}) {
    int done = 0;
    c.fadeIn ? fade->In(c.duration, true, [&] { ++done; })
             : fade->Out(c.duration, true, [&] { ++done; });
    EXPECT_EQ(done, 1) << c.duration;
    EXPECT_FALSE(overlayOn()) << c.duration;
    EXPECT_EQ(alpha(), c.alpha) << c.duration;
    world.Frames(3);
    EXPECT_EQ(done, 1) << c.duration;
  }
}

} // namespace
