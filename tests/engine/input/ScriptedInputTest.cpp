/*
 * These tests queue gestures and key presses on Input::Script() and then step a TestWorld frame by
 * frame, checking what the Input queries report in each frame. Nothing shows until the next
 * world.Frame(), which is why every test queues first, steps next and reads last. Finger and
 * FramesUntilEnded turn the list of touches into answers about a single finger. Durations are
 * given in seconds but counted in frames of TestWorld::kFrame.
 */
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The touch of a finger this frame, or nullptr.
const Touch* Finger(int fingerId) {
  // One static slot holds the copy, so a pointer from an earlier call shows whichever touch was
  // found last. Read what you need before asking for another finger.
  static Touch found;
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Input::GetTouch(i).fingerId == fingerId) return &(found = Input::GetTouch(i));
  return nullptr;
}

// Frames until the finger's touch ends, counting the frame that shows Ended.
int FramesUntilEnded(TestWorld& world, int fingerId) {
  // At least one frame passes before the first look, so an Ended already showing when this is
  // called does not count. The cap makes a gesture that never lifts fail with -1 instead of
  // hanging.
  for (int frames = 1; frames < 1000; ++frames) {
    world.Frame();
    if (Finger(fingerId) && Finger(fingerId)->phase == TouchPhase::Ended) return frames;
  }
  return -1;
}

TEST(ScriptedInput, TapIsDownInOneFrameAndUpInTheNext) {
  TestWorld world;
  Input::Script().Tap(Vector2{300, 400});
  world.Frame();
  ASSERT_NE(Finger(0), nullptr);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Began);
  EXPECT_EQ(Finger(0)->position, Vector2(300, 400));
  EXPECT_TRUE(Input::Script().busy());
  world.Frame();
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Ended);
  EXPECT_FALSE(Input::Script().busy());
}

TEST(ScriptedInput, HoldLastsItsUnscaledSecondsAlsoWhileTheGameIsPaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    // A new world for each time scale keeps the first hold's finger out of the second count.
    TestWorld world;
    Time::SetTimeScale(timeScale);
    Input::Script().Hold(Vector2{1, 1}, 0.25);
    // Began in frame 1, 0.25 s (16 frames) later it lifts.
    EXPECT_EQ(FramesUntilEnded(world, 0), 17) << "time scale " << timeScale;
  }
}

TEST(ScriptedInput, DragMovesInAStraightLineAndLiftsOneFrameAfterArriving) {
  TestWorld world;
  // The line is covered in 4 frames, so each one moves by (64 / 4, -32 / 4) = (16, -8). Began
  // shows in frame 1 still at the start, the moves fill frames 2 to 5 and the lift comes in frame
  // 6 without moving further.
  Input::Script().Drag(Vector2{0, 0}, Vector2{64, -32}, 4 * TestWorld::kFrame);
  world.Frame();
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Began);
  std::vector<Vector2> path;
  for (int i = 0; i < 4; ++i) {
    world.Frame();
    EXPECT_EQ(Finger(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(Finger(0)->deltaPosition, Vector2(16, -8));
    path.push_back(Finger(0)->position);
  }
  EXPECT_EQ(path.back(), Vector2(64, -32));
  world.Frame();
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Finger(0)->position, Vector2(64, -32));
}

TEST(ScriptedInput, SideBySideGesturesTakeTheLowestFreeFingers) {
  TestWorld world;
  auto& script = Input::Script();
  // One second outlasts the three frames stepped here, so finger 0 stays taken and both taps have
  // to use finger 1.
  script.Hold(Vector2{10, 10}, 1);
  script.Tap(Vector2{20, 20});
  world.Frame();
  EXPECT_EQ(Finger(0)->position, Vector2(10, 10));
  EXPECT_EQ(Finger(1)->position, Vector2(20, 20));
  world.Frame(); // finger 1 lifts
  script.Tap(Vector2{30, 30});
  world.Frame(); // finger 1 is free again
  ASSERT_NE(Finger(1), nullptr);
  EXPECT_EQ(Finger(1)->position, Vector2(30, 30));
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST(ScriptedInput, NamedTargetsAreLookedUpWhenTheGestureStarts) {
  TestWorld world;
  ScopedLogCapture log;
  auto& script = Input::Script();
  // No locator has been set yet, so the name cannot be resolved: the gesture is dropped with an
  // error and no touch appears.
  script.Tap("Missing");
  world.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Missing"));

  std::string asked;
  script.SetObjectLocator([&](const std::string& name) -> std::optional<Vector2> {
    asked = name;
    return Vector2{7, 8};
  });
  script.Tap("PlayButton");
  EXPECT_EQ(asked, ""); // not yet: the object may appear before the next frame
  world.Frame();
  EXPECT_EQ(asked, "PlayButton");
  EXPECT_EQ(Finger(0)->position, Vector2(7, 8));
}

TEST(ScriptedInput, PressKeyHoldsForItsSeconds) {
  TestWorld world;
  // Without a duration the key is down in one frame and up in the next, like a tap.
  Input::Script().PressKey(KeyCode::R);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));

  // Two frames long: down in the first, still held in the second, up in the third.
  Input::Script().PressKey(KeyCode::LeftShift, 2 * TestWorld::kFrame);
  world.Frames(2);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
}

} // namespace
