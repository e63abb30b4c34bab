/*
 * Checks how scripted touch, mouse and key events become per-frame input state, and how key codes
 * are read from data. Tests queue events on Input::Script and then step the world, since queued
 * events show in Input only after a frame. Events too quick for one frame are spread over several,
 * so a press and its release are each seen.
 */
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/KeyCode.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;

namespace {

using PhaseList = std::vector<TouchPhase>;

// Lists the phases by touch index, so comparing the whole list also checks the number of touches.
PhaseList Phases() {
  PhaseList phases;
  for (int i = 0; i < Input::touchCount(); ++i)
    phases.push_back(Input::GetTouch(i).phase);
  return phases;
}

TEST(Touches, AFingerGoesThroughBeganMovedStationaryEndedAndThenIsGone) {
  TestWorld world;
  auto& script = Input::Script();
  script.TouchDown(3, {10, 20});
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  script.TouchMove(3, {14, 17});
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Moved});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(14, 17));
  // The delta is measured from the previous frame's position: 14 - 10 = 4 and 17 - 20 = -3.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, -3));

  // A frame without events turns the finger Stationary and resets its delta to zero.
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Stationary});
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  script.TouchUp(3);
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
  // An ended touch is reported for one frame and then dropped.
  world.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touches, APressShorterThanAFrameStillShowsBeganThenEnded) {
  TestWorld world;
  auto& script = Input::Script();
  script.TouchDown(0, {5, 5});
  script.TouchMove(0, {6, 5});
  script.TouchUp(0);
  script.TouchDown(0, {50, 50}); // the same finger again, right away
  // The press and the move merge into one Began at (6, 5). The release is held back to the second
  // frame and the new press to the third, so no phase is lost.
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 5));
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
}

TEST(Touches, CancelEndsAFingerAsCanceledAndBadIndexThrows) {
  TestWorld world;
  Input::Script().TouchDown(0, {1, 1});
  world.Frame();
  Input::Script().TouchCancel(0);
  world.Frame();
  EXPECT_EQ(Phases(), PhaseList{TouchPhase::Canceled});
  // The canceled touch still counts in this frame, so index 0 is valid and 1 is the first one out
  // of range.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST(Mouse, WithoutAMouseItFollowsTheFirstTouch) {
  TestWorld world;
  auto& script = Input::Script();
  script.TouchDown(0, {100, 200});
  // The second finger is far away, so a mouse position mixed from both touches would be noticed.
  script.TouchDown(1, {900, 900});
  world.Frame();
  EXPECT_FALSE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));

  script.TouchMove(0, {120, 210});
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 210));

  // Lifting the finger releases button 0: Up holds for this one frame and the held state is
  // already false.
  script.TouchUp(0);
  script.TouchUp(1);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 210)); // kept after the finger lifts
}

TEST(Mouse, ARealMouseIsReadAsItselfAndTouchesNoLongerMoveIt) {
  TestWorld world;
  auto& script = Input::Script();
  script.MouseMove({30, 40});
  script.MouseDown(1);
  script.TouchDown(0, {500, 500});
  world.Frame();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // Without a mouse this touch would have pressed button 0. With a real one present it affects
  // neither the buttons nor the position.
  EXPECT_FALSE(Input::GetMouseButton(0));
  script.MouseUp(1);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST(Keys, DownAndUpAreTrueInOneFrameEachAndHeldBetween) {
  TestWorld world;
  auto& script = Input::Script();
  script.KeyDown(KeyCode::LeftShift);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::R));
  // No event arrives in this frame: Down has expired, but the key still counts as held.
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  script.KeyUp(KeyCode::LeftShift);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
  world.Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));
}

TEST(Keys, AQuickPressWithinOneFrameIsSeenDownThenUp) {
  TestWorld world;
  Input::Script().KeyDown(KeyCode::Home);
  // As with touches, the release queued in the same frame is put off to the next one, so
  // GetKeyDown still sees the press.
  Input::Script().KeyUp(KeyCode::Home);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Home));
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Home));
}

// A key may be given as a name or as its number. An unknown name, a number without a key and a
// boolean each report an error and leave None.
TEST(KeyCodes, DataNamesKeysAndAcceptsTheirNumbers) {
  struct Case {
    Json json;
    KeyCode expected;
    bool error;
  };
  const Case cases[] = {{"R", KeyCode::R, false},
                        {"LeftShift", KeyCode::LeftShift, false},
                        {static_cast<int>(KeyCode::Home), KeyCode::Home, false},
                        {"Hyper", KeyCode::None, true},
                        {9999, KeyCode::None, true},
                        {true, KeyCode::None, true}};
  for (const auto& c : cases) {
    // A fresh context for each case keeps an earlier error from counting against a later one.
    ReadContext ctx;
    KeyCode key = KeyCode::None;
    Codec<KeyCode>::Read(c.json, key, ctx);
    EXPECT_EQ(key, c.expected) << c.json.dump();
    EXPECT_EQ(!ctx.errors.empty(), c.error) << c.json.dump();
  }
  Json out;
  // Writing yields the name, not the number, although both forms can be read.
  Codec<KeyCode>::Write(KeyCode::LeftShift, out, WriteContext{});
  EXPECT_EQ(out, "LeftShift");
}

} // namespace
