/*
 * Checks the look that text and buttons have when drawn, and how held keys act as pointers on a
 * control. Text runs are read straight from the component, while button colours are read from what
 * UiSystem drew in the last frame. Touches and keys are scripted, then frames are run so that the
 * event system can turn them into presses and clicks.
 */
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/KeyPointer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DrawState, RichTextShowsInColourRuns) {
  const Color base{1, 1, 1, 0.5f};
  struct Case {
    std::string text;
    bool rich;
    std::vector<TextRun> runs;
  };
  // C0 is 192, hence 192 / 255 for green. A colour without alpha digits counts as opaque and ends
  // up with the text's 0.5, while 80 is 128, giving 128 / 255 * 0.5, about 0.25. Neighbouring
  // pieces of equal colour join into one run, so x and y come out as a single "xy".
  const Case cases[] = {
      {"Coins: <color=#FFC000>250</color>!",
       true,
       {{"Coins: ", base}, {"250", {1, 192 / 255.0f, 0, 0.5f}}, {"!", base}}},
      // A colour's own alpha is multiplied by the text's; spans nest.
      {"<color=#00FF0080>a<color=#0000FF>b</color>c</color>",
       true,
       {{"a", {0, 1, 0, 128 / 255.0f * 0.5f}},
        {"b", {0, 0, 1, 0.5f}},
        {"c", {0, 1, 0, 128 / 255.0f * 0.5f}}}},
      // An unreadable colour keeps the surrounding one; a stray close tag is dropped.
      {"<color=red>x</color></color>y", true, {{"xy", base}}},
      {"<color=#FF0000>raw</color>", false, {{"<color=#FF0000>raw</color>", base}}},
  };
  UiWorld world;
  auto& text = world.Create("Label").AddComponent<Text>();
  text.color = base;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    text.text = c.text;
    text.supportRichText = c.rich;
    EXPECT_EQ(text.shownRuns(), c.runs);
  }
}

TEST(DrawState, ButtonsTintTheirGraphicsWhilePressedOrDisabled) {
  UiWorld world;
  auto& play = world.Box("Play", {100, 100, 200, 80});
  auto& button = play.AddComponent<Button>();
  play.GetComponent<Image>()->color = {0.5f, 1, 0.5f, 1};
  // Looks the graphic up again on each call, so it reads the latest frame and not an earlier one.
  auto drawn = [&] { return UiSystem::Current().FindDrawn("Play")->color; };
  world.Frame();
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 0.5f, 1}));

  Input::Script().TouchDown(1, {150, 120});
  world.Frames(2);
  // The tint is multiplied into the drawn colour only. The image keeps its own colour, which is
  // why the release below brings back exactly the first value.
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 0.5f, 1} * button.pressedColor));
  Input::Script().TouchUp(1);
  world.Frames(2);
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 0.5f, 1}));

  button.interactable = false;
  world.Frame();
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 0.5f, 1} * button.disabledColor));
}

TEST(DrawState, KeyPointerHoldsItsControlWhileAnyKeyIsHeldAndClicksOnRelease) {
  UiWorld world;
  RegisterUiTypes();
  auto& pause = world.Box("Pause", {10, 900, 100, 100});
  int clicks = 0;
  auto& button = pause.AddComponent<Button>();
  button.onClick.AddListener([&] { ++clicks; });
  pause.AddComponent<KeyPointer>().keys = {KeyCode::Escape, KeyCode::P};
  auto pressing = [&] { return world.eventSystem->IsPressing(pause); };

  Input::Script().KeyDown(KeyCode::Escape);
  world.Frames(3);
  EXPECT_TRUE(pressing());
  // P goes down before Escape comes up, with no frame in between, so at least one of the keys is
  // held throughout. A gap would end the press and click early.
  Input::Script().KeyDown(KeyCode::P);
  Input::Script().KeyUp(KeyCode::Escape);
  world.Frames(3);
  EXPECT_TRUE(pressing()) << "another of its keys still holds it";
  EXPECT_EQ(clicks, 0);
  Input::Script().KeyUp(KeyCode::P);
  world.Frames(3);
  EXPECT_FALSE(pressing());
  // Two keys were pressed and released, but they shared one press, so there is one click, and it
  // comes with the last release.
  EXPECT_EQ(clicks, 1);
  // The mouse (touch 0) and the key pointers are different pointers.
  EXPECT_EQ(world.eventSystem->FindPointer(0), nullptr);
}

TEST(DrawState, DisablingAKeyPointerLiftsItsPointer) {
  UiWorld world;
  auto& gas = world.Box("Gas", {500, 10, 200, 200});
  auto& feed = gas.AddComponent<KeyPointer>();
  feed.keys = {KeyCode::W};
  gas.AddComponent<Button>();
  Input::Script().KeyDown(KeyCode::W);
  world.Frames(3);
  ASSERT_TRUE(world.eventSystem->IsPressing(gas));
  // W is never released in the script, so the press can only end because the component was
  // disabled. Otherwise the control would stay held.
  feed.SetEnabled(false);
  world.Frames(2);
  EXPECT_FALSE(world.eventSystem->IsPressing(gas));
}

} // namespace
