/*
 * Scripts touches on a small canvas and checks how they become the vehicle's input. A press
 * reaches a pedal or steering axis, which ramps its output by frame time; the controls component
 * writes the outputs into a static record, and GetInputs copies that into a second shared record
 * for readers. Each stage can lag the one before by a frame, so the tests count frames exactly.
 * The fixture clears the static record and loads the scene anew for each test, and a scripted
 * touch takes effect only when the world runs.
 */
#include "game/vehicles/MobileControls.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/vehicles/MobileInputManager.hpp"
#include "game/vehicles/RegisterVehicleTypes.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace engine;
using MobileControls::MobileInputManager;
using MobileControls::MobileInputs;
using MobileControls::TouchAxis;
using MobileControls::TouchButton;
using Controls = MobileControls::MobileControls;

namespace {

// Doubled braces are fmt's escape for literal ones. With anchors and pivot at 0, x and y are the
// lower left corner of a 150 unit square, so Throttle at (1700, 50) has its centre at (1775, 125).
// The type is passed last because it is the last placeholder.
std::string Control(int id, const char* name, const char* type, float x, float y) {
  return fmt::format(R"({{"id": {}, "name": "{}", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [{}, {}], "sizeDelta": [150, 150]}}}},
      {{"type": "Image"}}, {{"type": "MobileControls.{}"}}]}})",
                     id, name, x, y, type);
}

// The gameplay scene's controls canvas as scene data: pedals and steering on a panel, the shoot
// button beside it.
std::string ControlsScene() {
  // The refs of the controls component must match the ids given to Control below. Shoot is a
  // sibling of the panel, so switching the panel off leaves it active.
  return fmt::format(
      R"({{"objects": [
    {{"id": 1, "name": "EventSystem", "components": [{{"type": "EventSystem"}}]}},
    {{"id": 2, "name": "ControlsCanvas", "components": [{{"type": "Canvas"}},
      {{"type": "MobileControls.MobileControls", "fields": {{"throttleInput": {{"ref": 10}},
        "reverseInput": {{"ref": 11}}, "rightAxis": {{"ref": 12}}, "leftAxis": {{"ref": 13}},
        "tankShoot": {{"ref": 14}}}}}}],
     "children": [
      {{"id": 3, "name": "ControlsPanel", "children": [{}, {}, {}, {}]}}, {}]}}]}})",
      Control(10, "Throttle", "TouchAxis", 1700, 50), Control(11, "Reverse", "TouchAxis", 1500, 50),
      Control(12, "Right", "TouchAxis", 250, 50), Control(13, "Left", "TouchAxis", 50, 50),
      Control(14, "Shoot", "TouchButton", 1700, 400));
}

class TouchControls : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterVehicleTypes();
    Controls::mobileInputs = {}; // the record outlives scenes; each test starts from zero
    world.scenes().SetBuildList({"GamePlay"});
    world.scenes().AddSceneText("GamePlay", ControlsScene());
    SceneManager::LoadScene("GamePlay");
    world.Frame();
  }

  ScriptedInput& script() { return Input::Script(); }
  // The centre of a control, where a finger presses it.
  static Vector2 At(const char* name) {
    return GameObject::Find(name)->GetComponent<RectTransform>()->ScreenRect().center();
  }
  static TouchAxis& Axis(const char* name) {
    return *GameObject::Find(name)->GetComponent<TouchAxis>();
  }
  static TouchButton& Shoot() { return *GameObject::Find("Shoot")->GetComponent<TouchButton>(); }
  // Each call copies the current state afresh, so it has to be made after the frame under test.
  static const MobileInputs& Record() { return MobileInputManager::GetInputs(); }

  UiWorld world;
};

// 10/64 is exactly representable in binary, as are its small multiples, which is why the tests can
// compare outputs with EXPECT_EQ.
constexpr float kStep = 10.0f / 64; // one 1/64 s frame of ramp at the default rate

TEST_F(TouchControls, APedalRampsUpWhileHeldAndTheRecordLagsOneFrame) {
  script().Hold("Throttle", 1);
  world.Frame();
  EXPECT_TRUE(Axis("Throttle").Pressing);
  EXPECT_EQ(Axis("Throttle").Output, kStep) << "ramped late in the frame of the press";
  EXPECT_EQ(Record().throttleInput, 0) << "the record was written before that ramp";
  world.Frame();
  EXPECT_EQ(Record().throttleInput, kStep);
  // Seven frames in all: 7 * 0.15625 is 1.09, which is capped at 1.
  world.Frames(5);
  EXPECT_EQ(Axis("Throttle").Output, 1) << "0 to 1 in 0.1 s";
}

TEST_F(TouchControls, ATapRampsUpAndFallsBackAtTheSameRate) {
  script().Hold("Reverse", 3 * TestWorld::kFrame);
  world.Frames(3);
  EXPECT_EQ(Axis("Reverse").Output, 3 * kStep);
  world.Frame(); // released
  EXPECT_FALSE(Axis("Reverse").Pressing);
  EXPECT_EQ(Axis("Reverse").Output, 2 * kStep);
  world.Frames(2);
  EXPECT_EQ(Axis("Reverse").Output, 0);
  world.Frame();
  EXPECT_EQ(Axis("Reverse").Output, 0) << "no lower than 0";
}

TEST_F(TouchControls, SteeringIsTheRightButtonMinusTheLeftAndPedalsAreIndependent) {
  struct Case {
    std::vector<const char*> held;
    float steer, throttle, reverse;
  };
  const Case cases[] = {{{"Right"}, 1, 0, 0},
                        {{"Left"}, -1, 0, 0},
                        {{"Left", "Right"}, 0, 0, 0},
                        {{"Throttle", "Reverse"}, 0, 1, 1}};
  for (const auto& c : cases) {
    for (const char* name : c.held)
      script().Hold(name, 0.25);
    // 0.2 s is past the 0.1 s ramp and still inside the hold of 0.25 s, so the values are exactly
    // 0, 1 or -1.
    world.RunSeconds(0.2);
    EXPECT_EQ(Record().steerInput, c.steer) << c.held.front();
    EXPECT_EQ(Record().throttleInput, c.throttle) << c.held.front();
    EXPECT_EQ(Record().reverseInput, c.reverse) << c.held.front();
    world.RunSeconds(0.5); // all released and back to rest
  }
}

TEST_F(TouchControls, AShootPressPulsesOnceInTheFollowingFrame) {
  std::vector<bool> pulses;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      pulses.push_back(Record().tankShoot);
    }
  };
  script().Hold("Shoot", 10 * TestWorld::kFrame);
  run(3);
  script().Tap(At("Shoot")); // a second finger on the held button
  run(10);
  script().Tap("Shoot"); // released meanwhile: a new press
  run(3);
  // The runs fill indices 0 to 2, 3 to 12 and 13 to 15. The first press lands in frame 0 and the
  // new one in frame 13; the second finger in frame 3 must add no pulse.
  std::vector<bool> expected(16, false);
  expected[1] = true;  // the frame after the press
  expected[14] = true; // the frame after the new press
  EXPECT_EQ(pulses, expected);
}

TEST_F(TouchControls, ButtonEdgesAreFalseBeforeAnyPressAndDisablingAHeldButtonReleasesIt) {
  auto& shoot = Shoot();
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(shoot.GetButtonDown() || shoot.GetButtonUp() || shoot.GetButton()) << i;
    world.Frame();
  }
  script().Hold("Shoot", 1);
  world.Frame();
  EXPECT_TRUE(shoot.GetButton());
  // GetButton is true in the frame of the press, while the down edge shows one frame later.
  world.Frame();
  EXPECT_TRUE(shoot.GetButtonDown());
  // Disabling clears the held state at once, but the up edge still comes in the next frame and
  // lasts for just that one.
  shoot.SetEnabled(false);
  EXPECT_FALSE(shoot.GetButton());
  world.Frame();
  EXPECT_TRUE(shoot.GetButtonUp());
  world.Frame();
  EXPECT_FALSE(shoot.GetButtonUp());
}

TEST_F(TouchControls, TheReleaseReachesAPedalAfterTheControlsCanvasWasHidden) {
  // A raw touch is used because the finger has to be lifted by hand after the canvas is hidden.
  script().TouchDown(0, At("Throttle"));
  world.Frame();
  GameObject::Find("ControlsCanvas")->GetComponent<Canvas>()->SetEnabled(false);
  world.Frames(7);
  EXPECT_EQ(Record().throttleInput, 1) << "the controls keep running under a hidden canvas";
  script().TouchUp(0);
  world.Frame();
  EXPECT_FALSE(Axis("Throttle").Pressing);
  // Falling from 1 takes seven frames and the record follows one later, so the release frame and
  // these eight are enough.
  world.Frames(8);
  EXPECT_EQ(Record().throttleInput, 0);
}

TEST_F(TouchControls, APausedGameHoldsTheAxesWhilePressesStillArrive) {
  // At time scale 0 the frame time is 0, so the ramp adds nothing however long the pedal is held.
  Time::SetTimeScale(0);
  script().Hold("Throttle", 0.5);
  world.RunSeconds(0.25);
  EXPECT_TRUE(Axis("Throttle").Pressing);
  EXPECT_EQ(Axis("Throttle").Output, 0);
  Time::SetTimeScale(1);
  world.Frame();
  EXPECT_EQ(Axis("Throttle").Output, kStep);
}

TEST_F(TouchControls, ADeactivatedAxisCountsAsReleasedButKeepsItsValueUntilActiveAgain) {
  auto& throttle = Axis("Throttle");
  auto& panel = *GameObject::Find("ControlsPanel");
  script().Hold("Throttle", 1);
  world.Frames(3);
  // The finger is still down here, so the release comes from the deactivation alone.
  panel.SetActive(false); // swapped for the shoot button
  EXPECT_FALSE(throttle.Pressing);
  world.Frames(10);
  EXPECT_EQ(Record().throttleInput, 3 * kStep) << "still published while inactive";
  panel.SetActive(true);
  world.Frame();
  EXPECT_EQ(throttle.Output, 2 * kStep) << "ramps down from where it was";
}

TEST_F(TouchControls, AnInactiveControlsObjectLeavesTheRecordAsItWas) {
  script().Hold("Right", 1);
  world.RunSeconds(0.2);
  GameObject::Find("ControlsCanvas")->SetActive(false);
  // Runs past the end of the 1 s hold: the finger is lifted, yet the record keeps its last value
  // because nothing writes to it any more.
  world.RunSeconds(1.5);
  EXPECT_EQ(Record().steerInput, 1);
}

TEST_F(TouchControls, GetInputsHandsOutOneSharedRecordWithoutTheOrbit) {
  MobileInputs& kept = MobileInputManager::GetInputs();
  Controls::mobileInputs.orbitX = 5; // nothing writes it in the game; it must not be copied
  script().Hold("Throttle", 1);
  world.RunSeconds(0.2);
  // The throttle has long reached 1 in the static record, but the copy is refreshed only by the
  // GetInputs call on the next line, which the kept reference then shows.
  EXPECT_EQ(kept.throttleInput, 0) << "a kept reference sees only the latest GetInputs call";
  EXPECT_EQ(&MobileInputManager::GetInputs(), &kept);
  EXPECT_EQ(kept.throttleInput, 1);
  EXPECT_EQ(kept.orbitX, 0);
}

} // namespace
