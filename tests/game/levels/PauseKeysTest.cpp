// The real "GamePlay" scene as a desktop player meets it: Escape pauses and resumes, and a
// minimised or hidden window sends the game to the background and brings it back.
#include "engine/core/Time.hpp"
#include "engine/window/Foreground.hpp"
#include "engine/window/FramePacer.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A behaviour of the scene that hears the application's pause notices.
class PauseNotices : public engine::Behaviour {
public:
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  std::vector<bool> heard;
};

class PauseKeys : public ::testing::Test {
protected:
  PauseKeys() {
    world->Play(GameModes::Career, 1);
    world->Script().Tap("ObjectiveStart");
    EXPECT_TRUE(world->RunUntil(GamePlaySceneWorld::ControlsOn, 1));
    world->adverts.clear();
  }

  // Escape pressed and let go, with a frame for the click to land.
  void Escape() {
    world->Script().KeyDown(engine::KeyCode::Escape);
    world->Frames(2);
    world->Script().KeyUp(engine::KeyCode::Escape);
    world->Frames(2);
  }

  std::unique_ptr<GamePlaySceneWorld> world = std::make_unique<GamePlaySceneWorld>();
};

TEST_F(PauseKeys, EscapePausesAndOnThePausePanelResumesAsItsResumeButtonDoes) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Escape();
    EXPECT_TRUE(world->Shown("PausePanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(world->adverts,
              (std::vector<std::string>{"ShowMREC", "Interstitial GamePlay_Pause"}));
    world->adverts.clear();

    // The panel's Resume takes the key from the pause button behind it: one resume, no second
    // pause.
    Escape();
    EXPECT_FALSE(world->Shown("PausePanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(world->adverts, (std::vector<std::string>{"HideMREC"}));
    world->adverts.clear();
  }
}

SDL_WindowEvent WindowEvent(Uint8 what) {
  SDL_WindowEvent event{};
  event.type = SDL_WINDOWEVENT;
  event.event = what;
  return event;
}

TEST_F(PauseKeys, MinimisedOrHiddenWindowSendsTheGameToTheBackgroundUntilItIsBack) {
  auto& notices = world->Create("Notices").AddComponent<PauseNotices>();
  world->Frame();
  engine::Foreground foreground;
  struct Step {
    Uint8 event;
    bool inBackground;
    std::vector<bool> heard; // the notices so far
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, false, {}},
      {SDL_WINDOWEVENT_MINIMIZED, true, {true}},
      {SDL_WINDOWEVENT_MINIMIZED, true, {true}}, // a repeat is no second notice
      {SDL_WINDOWEVENT_HIDDEN, true, {true}},
      {SDL_WINDOWEVENT_RESTORED, true, {true}}, // still hidden
      {SDL_WINDOWEVENT_SHOWN, false, {true, false}},
      {SDL_WINDOWEVENT_HIDDEN, true, {true, false, true}},
      {SDL_WINDOWEVENT_SHOWN, false, {true, false, true, false}},
      {SDL_WINDOWEVENT_MINIMIZED, true, {true, false, true, false, true}},
      {SDL_WINDOWEVENT_MAXIMIZED, false, {true, false, true, false, true, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.event));
    foreground.Handle(WindowEvent(step.event));
    EXPECT_EQ(foreground.inBackground(), step.inBackground);
    EXPECT_EQ(notices.heard, step.heard);
  }
}

TEST_F(PauseKeys, TimeAwayInTheBackgroundIsNoGameTimeWhenTheGameComesBack) {
  engine::Foreground foreground;
  engine::FramePacer pacer;
  // The player's loop: a paced frame while in the foreground, none in the background.
  double now = 0;
  auto turn = [&] {
    if (foreground.inBackground()) {
      pacer.Restart();
    } else {
      double delta = pacer.Start(now);
      world->Frame(delta > 0 ? delta : TestWorld::kFrame);
    }
    now += TestWorld::kFrame;
  };
  for (int i = 0; i < 4; ++i)
    turn();
  const double gameTime = engine::Time::GameTime();
  const int frames = engine::Time::FrameCount();
  const engine::Vector3 at = world->Vehicle()->transform().position();

  foreground.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  for (int i = 0; i < 640; ++i) // ten seconds away
    turn();
  EXPECT_EQ(engine::Time::FrameCount(), frames);
  EXPECT_EQ(engine::Time::GameTime(), gameTime);

  foreground.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  turn();
  EXPECT_EQ(engine::Time::FrameCount(), frames + 1);
  EXPECT_NEAR(engine::Time::GameTime(), gameTime + TestWorld::kFrame, 1e-9);
  EXPECT_LT(glm::distance(world->Vehicle()->transform().position(), at), 0.5f);
}

} // namespace
