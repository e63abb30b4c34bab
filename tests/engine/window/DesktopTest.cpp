/*
 * Runs whole scenes in a small real window and judges them by screenshots and by the engine state
 * that window events lead to. Pushed SDL events wait in the queue until the next Frames or Shot
 * polls them, so each test pushes first, steps, and then checks. Positions are fractions of the
 * frame from the top-left corner, which lets a test click and sample the same spot with the same
 * numbers. Colours are matched by loose predicates, since lighting and tints shift the exact
 * values.
 */
#include "tests/engine/window/DesktopSupport.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/KeyPointer.hpp"
#include "engine/window/KeyMap.hpp"

#include <set>

namespace {

// The ratios accept a shaded red as well as a bright one: (0.5, 0.15, 0.15) passes because 0.5 is
// more than 2.5 * 0.15 = 0.375.
bool Red(Pixel p) { return p.r > 0.4f && p.r > 2.5f * p.g && p.r > 2.5f * p.b; }
bool Green(Pixel p) { return p.g > p.r + 0.2f && p.g > p.b + 0.2f; }
bool Blue(Pixel p) { return p.b > 0.5f && p.b > p.r + 0.3f && p.b > p.g + 0.2f; }
bool Yellow(Pixel p) { return p.r > 0.7f && p.g > 0.6f && p.b < 0.3f; }
// This overlaps with Yellow: (0.9, 0.7, 0.1) satisfies both. Counting both in one frame would not
// tell the two colours apart.
bool Orange(Pixel p) { return p.r > 0.8f && p.g > 0.45f && p.g < 0.9f && p.b < 0.3f; }
bool Purple(Pixel p) { return p.b > 0.2f && p.b > p.g + 0.1f && p.r > p.g; }
bool White(Pixel p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }

} // namespace

TEST_F(DesktopTest, DrivingFrameShowsVehicleGuideLineMinimapAndControls) {
  Load("Drive");
  auto frame = Shot();

  // Red, green and blue are packed into one integer and alpha is left out, so the set counts
  // distinct visible colours. A frame of one flat colour would give 1.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < frame.rgba.size(); i += 4)
    colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "a blank or flat frame";

  EXPECT_TRUE(Red(At(frame, 0.5f, 0.62f))) << "the vehicle where the camera looks";
  // Thin shapes and text are counted over the whole frame instead of sampled, as a single point
  // could fall just beside them. The frame has 320 * 180 = 57600 pixels, so 150 is a small share.
  EXPECT_GT(Count(frame, Yellow), 150) << "the guide line";
  EXPECT_TRUE(Purple(At(frame, 0.28f, 0.48f))) << "the ramp, a mesh of scene data";
  EXPECT_TRUE(Red(At(frame, 0.86f, 0.19f))) << "the vehicle in the minimap's corner";
  EXPECT_TRUE(Blue(At(frame, 0.86f, 0.9f))) << "the throttle button";
  EXPECT_GT(Count(frame, White), 10) << "the throttle's label";
  // The parking bar fills from the left up to its amount.
  EXPECT_TRUE(Green(At(frame, 0.35f, 0.075f)));
  // Together with the check at 0.35 this places the end of the fill between the two points, so a
  // bar that is completely full would fail.
  EXPECT_FALSE(Green(At(frame, 0.65f, 0.075f)));
}

TEST_F(DesktopTest, MenuFrameShowsButtonsTitleColoursAndDisabledLook) {
  Load("Menu");
  auto frame = Shot();

  EXPECT_TRUE(Green(At(frame, 0.39f, 0.537f))) << "the play button";
  // The title's second word is in its colour span.
  EXPECT_GT(Count(frame, Orange), 30);
  EXPECT_GT(Count(frame, White), 30);
  // Not interactable: faded towards the background, darker than its own colour.
  Pixel shop = At(frame, 0.39f, 0.741f);
  EXPECT_LT(shop.r, 0.26f);
  // The lower bound rules out a button that is missing over something darker or drawn as black.
  EXPECT_GT(shop.r, 0.12f);
}

TEST_F(DesktopTest, MouseClickOnMenuButtonLoadsTheNextScene) {
  Load("Menu");
  // The press and the release are pushed in separate steps so that a frame can be captured in
  // between. After the release the menu is replaced and its pressed look is gone.
  PushMouse(SDL_MOUSEBUTTONDOWN, 0.39f, 0.537f);
  Frames(2);
  auto pressed = Shot();
  PushMouse(SDL_MOUSEBUTTONUP, 0.39f, 0.537f);
  Frames(3);

  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Drive");
  // While held the button showed its pressed tint.
  Pixel held = At(pressed, 0.39f, 0.537f);
  EXPECT_TRUE(Green(held));
  // The upper limit on green shows the tint, while the Green check above shows that the button is
  // still there.
  EXPECT_LT(held.g, 0.65f);
}

TEST_F(DesktopTest, HeldKeyPressesTheControlItFeedsUntilReleased) {
  Load("Drive");
  auto* throttle = engine::GameObject::Find("Throttle");
  ASSERT_NE(throttle, nullptr);
  // Taken before the key goes down, as the reference for the tint. Comparing two shots avoids
  // relying on the exact blue of the button.
  Pixel before = At(Shot(), 0.86f, 0.9f);

  PushKey(SDL_KEYDOWN, SDLK_w);
  Frames(2);
  EXPECT_TRUE(engine::EventSystem::current()->IsPressing(*throttle));
  Pixel held = At(Shot(), 0.86f, 0.9f);
  EXPECT_LT(held.b, before.b - 0.1f) << "pressed tint";

  PushKey(SDL_KEYUP, SDLK_w);
  Frames(2);
  EXPECT_FALSE(engine::EventSystem::current()->IsPressing(*throttle));
}

TEST_F(DesktopTest, WindowEventsBecomeFocusPauseAndQuitNotices) {
  Load("Drive");
  std::vector<std::string> notices;
  // The handlers are connected after the scene has loaded, so notices from opening the window or
  // loading are not recorded.
  world->engine().applicationFocused.Connect(
      [&](bool focused) { notices.push_back(focused ? "focus" : "blur"); });
  world->engine().applicationPaused.Connect(
      [&](bool paused) { notices.push_back(paused ? "pause" : "resume"); });

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // a repeat is no second pause
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // One frame takes all five queued events and keeps their order. They yield four notices because
  // the repeated minimise adds none.
  Frames(1);
  EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

  // Checked first so that the later true can only come from the quit event, and not from the focus
  // or minimise events.
  EXPECT_FALSE(world->engine().quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frames(1);
  EXPECT_TRUE(world->engine().quitRequested());
}

TEST_F(DesktopTest, TouchScreenFingersAreTouchesOfTheirOwnBesideTheMouse) {
  Load("Drive");
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  };
  finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 7002, 0.75f, 0.5f);
  PushMouse(SDL_MOUSEBUTTONDOWN, 0.5f, 0.5f);
  Frames(1);
  // Stops the test unless there are three touches, because the loop below reads indices 0 to 2.
  ASSERT_EQ(engine::Input::touchCount(), 3);
  std::vector<engine::Vector2> at;
  for (int i = 0; i < 3; ++i)
    at.push_back(engine::Input::GetTouch(i).position);
  // Display pixels from the bottom-left corner.
  EXPECT_NE(std::ranges::find(at, engine::Vector2{80, 135}), at.end());
  // SDL's fractions count from the top, so y is flipped: 0.25 of 180 is 45, which gives 180 - 45 =
  // 135 for the first finger, while 0.5 gives 90. The positions are searched for because the order
  // of the touches is not part of the check.
  EXPECT_NE(std::ranges::find(at, engine::Vector2{240, 90}), at.end());
  EXPECT_NE(std::ranges::find(at, engine::Vector2{160, 90}), at.end());

  finger(SDL_FINGERUP, 7001, 0.25f, 0.25f);
  finger(SDL_FINGERUP, 7002, 0.75f, 0.5f);
  PushMouse(SDL_MOUSEBUTTONUP, 0.5f, 0.5f);
  // The fingers and the mouse button must be gone before the next finger lands, or their numbers
  // would still be taken.
  Frames(2);
  EXPECT_EQ(engine::Input::touchCount(), 0);

  // Finger numbers are given out again once lifted.
  finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f);
  Frames(1);
  ASSERT_EQ(engine::Input::touchCount(), 1);
  // SDL's own number, 7003, is not passed on. The finger gets the number 1, free again after the
  // lifts above.
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
}

// Needs no window, so it is a plain test that also runs where the fixture's tests are skipped.
TEST(KeyMap, DesktopKeysMapToTheEngineKeys) {
  struct Case {
    SDL_Keycode sdl;
    engine::KeyCode key;
  };
  // The rows take the ends of the letter and digit ranges and the last mapped function key, where
  // an off-by-one would show. F13 and the keypad's 5 must give None; the keypad digit is not
  // treated as Alpha5.
  const Case cases[] = {
      {SDLK_w, engine::KeyCode::W},           {SDLK_a, engine::KeyCode::A},
      {SDLK_z, engine::KeyCode::Z},           {SDLK_0, engine::KeyCode::Alpha0},
      {SDLK_9, engine::KeyCode::Alpha9},      {SDLK_F12, engine::KeyCode::F12},
      {SDLK_UP, engine::KeyCode::UpArrow},    {SDLK_LEFT, engine::KeyCode::LeftArrow},
      {SDLK_SPACE, engine::KeyCode::Space},   {SDLK_ESCAPE, engine::KeyCode::Escape},
      {SDLK_RALT, engine::KeyCode::RightAlt}, {SDLK_F13, engine::KeyCode::None},
      {SDLK_KP_5, engine::KeyCode::None}};
  for (const auto& c : cases)
    EXPECT_EQ(engine::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}
