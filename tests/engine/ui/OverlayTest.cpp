/*
 * Checks the immediate-mode overlay: what a pass records, and how presses reach its buttons. Panel
 * draws a label and a button from OnGUI on each frame and counts how often the button returns
 * true. Tests queue a press by name, by position or as a touch, run frames, and then read the
 * count or the draws of the last frame.
 */
#include "engine/ui/Overlay.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/GUI.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A debug display: a tinted label, and a button that counts its presses.
class Panel : public Behaviour {
public:
  int presses = 0;
  Rect button{1500, 800, 400, 250};

protected:
  // The colour set between the two calls affects the button but not the label before it. Alpha 0
  // makes the button invisible, yet it still takes presses.
  void OnGUI() override {
    GUIStyle style;
    style.fontSize = 30;
    style.alignment = TextAnchor::LowerRight;
    style.normal.textColor = {1, 1, 0, 1};
    GUI::Label({10, 10, 300, 40}, "60 FPS", style);
    GUI::SetColor({1, 1, 1, 0});
    if (GUI::Button(button, "Use Logs")) ++presses;
  }
};

TEST(Overlay, RecordsWhatEachPassDrewWithStyleAndColour) {
  TestWorld world;
  world.Spawn<Panel>();
  world.Frame();
  const auto& drawn = Overlay::Current().LastFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, OverlayDraw::Kind::Label);
  EXPECT_EQ(drawn[0].rect, (Rect{10, 10, 300, 40}));
  EXPECT_EQ(drawn[0].style.fontSize, 30);
  EXPECT_EQ(drawn[0].style.alignment, TextAnchor::LowerRight);
  EXPECT_EQ(drawn[0].color, Color(1, 1, 1, 1)) << "every pass starts white";
  EXPECT_EQ(drawn[1].kind, OverlayDraw::Kind::Button);
  EXPECT_EQ(drawn[1].color, Color(1, 1, 1, 0));
  world.Frame();
  EXPECT_EQ(Overlay::Current().LastFrame().size(), 2u) << "one pass, not an accumulation";
  // The label is looked up again because another frame has run since drawn was taken.
  EXPECT_EQ(Overlay::Current().FindLast("60 FPS")->style.normal.textColor, Color(1, 1, 0, 1));
}

TEST(Overlay, AScriptedPressMakesTheButtonTrueInTheNextPassOnly) {
  TestWorld world;
  auto& panel = world.Spawn<Panel>();
  auto& overlay = Overlay::Current();
  // Three frames follow a single press, so a press that stayed queued would count up to 3.
  overlay.PressButton("Use Logs");
  world.Frames(3);
  EXPECT_EQ(panel.presses, 1);
  // Overlay positions count from the top: (1600, 900) is inside the button, which spans 1500 to
  // 1900 and 800 to 1050.
  overlay.PressAt({1600, 900});
  overlay.PressAt({100, 100}); // misses: dropped
  world.Frames(2);
  EXPECT_EQ(panel.presses, 2);
  overlay.PressButton("No Such Button");
  world.Frame();
  EXPECT_EQ(panel.presses, 2);
}

TEST(Overlay, ATouchPressesTheButtonUnderIt) {
  TestWorld world;
  auto& panel = world.Spawn<Panel>();
  // The button's bottom-right area, in touch coordinates that count from the bottom edge.
  Input::Script().Tap(Vector2{1700, 100});
  // On a display 1080 high, touch y 100 is overlay y 980, inside the button. The later tap at 1000
  // becomes 80, far above it.
  world.Frames(2);
  EXPECT_EQ(panel.presses, 1);
  Input::Script().Tap(Vector2{1700, 1000});
  world.Frames(2);
  EXPECT_EQ(panel.presses, 1);
}

} // namespace
