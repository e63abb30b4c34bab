// Scale tweens as the menu panels use them: eased, on game time, with completion callbacks, and
// never stopped by a newer tween on the same panel.
#include "engine/anim/Tween.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Tweens : public ::testing::Test {
protected:
  Tweens() { panel.transform().SetLocalScale({0, 0, 0}); }
  float Scale() const { return panel.transform().localScale().x; }
  TestWorld world;
  GameObject& panel = world.Create("Panel");
  std::vector<std::string> calls;
};

TEST_F(Tweens, BackOutOvershootsThenLandsOnTheTargetAndCallsBackOnce) {
  Tween::Scale(panel, 1, 0.5f).SetEase(Ease::OutBack).SetOnComplete([&] {
    calls.push_back("open");
  });
  world.Frames(16); // half way
  EXPECT_NEAR(Scale(), 1.0876975f, 1e-5);
  EXPECT_EQ(panel.transform().localScale(), Vector3(Scale()));
  world.Frames(15);
  EXPECT_TRUE(calls.empty());
  world.Frame();
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_THAT(calls, ElementsAre("open"));
  world.Frames(10);
  EXPECT_THAT(calls, ElementsAre("open"));
  EXPECT_EQ(TweenRunner::Current().RunningCount(), 0u);
}

TEST_F(Tweens, BackInDipsBelowTheStartBeforeClosing) {
  panel.transform().SetLocalScale({1, 1, 1});
  Tween::Scale(panel, 0, 0.4f).SetEase(Ease::InBack);
  world.Frames(8);
  EXPECT_GT(Scale(), 1); // pulls back first
  world.Frames(18);
  EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(Tweens, TweensStandStillWhileTheTimeScaleIsZero) {
  Tween::Scale(panel, 1, 0.5f);
  Time::SetTimeScale(0);
  world.Frames(64);
  Time::SetTimeScale(1);
  EXPECT_EQ(Scale(), 0);
  EXPECT_EQ(TweenRunner::Current().RunningCount(), 1u);
}

TEST_F(Tweens, ANewerTweenDoesNotStopAnOlderOne) {
  // Open over 0.5 s, then close over 0.125 s a quarter second later: the close wins while both
  // run, and the open, still running, takes the panel back up after the close has ended.
  Tween::Scale(panel, 1, 0.5f).SetOnComplete([&] { calls.push_back("open"); });
  world.Frames(16);
  Tween::Scale(panel, 0, 0.125f).SetOnComplete([&] { calls.push_back("close"); });
  world.Frames(4);
  EXPECT_FLOAT_EQ(Scale(), 0.5f * 0.5f);
  world.Frames(4);
  EXPECT_THAT(calls, ElementsAre("close"));
  EXPECT_FLOAT_EQ(Scale(), 0);
  world.Frames(8);
  EXPECT_THAT(calls, ElementsAre("close", "open"));
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(Tweens, ZeroDurationCancelAndADestroyedTargetEndWithoutTrouble) {
  Tween::Scale(panel, 2, 0).SetOnComplete([&] { calls.push_back("instant"); });
  world.Frame();
  EXPECT_FLOAT_EQ(Scale(), 2);
  auto cancelled = Tween::Scale(panel, 5, 1).SetOnComplete([&] { calls.push_back("cancelled"); });
  world.Frame();
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.isRunning());
  auto& doomed = world.Create("Doomed");
  auto orphan = Tween::Scale(doomed, 3, 1).SetOnComplete([&] { calls.push_back("orphan"); });
  DestroyImmediate(doomed);
  world.Frames(80);
  EXPECT_THAT(calls, ElementsAre("instant"));
  EXPECT_FALSE(orphan.isRunning());
  EXPECT_EQ(TweenRunner::Current().RunningCount(), 0u);
}

TEST_F(Tweens, ACompletionCallbackMayStartTheNextTween) {
  Tween::Scale(panel, 1, 0.25f).SetOnComplete([&] {
    Tween::Scale(panel, 0.5f, 0.25f).SetOnComplete([&] { calls.push_back("settled"); });
  });
  world.Frames(32);
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_THAT(calls, ElementsAre("settled"));
}

} // namespace
