#pragma once
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "engine/window/Desktop.hpp"
#include "tests/engine/window/XDisplay.hpp"
#include "tests/support/TestWorld.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A menu button's target in the test scenes: loads a scene by name.
class SceneSwitch : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SceneSwitch>& t) { t.Method("Load", &SceneSwitch::Load); }
  void Load(const std::string& scene) { engine::SceneManager::LoadScene(scene); }
};

// A colour as the screenshot has it, 0..1.
struct Pixel {
  float r, g, b;
};

// The engine on the desktop at a small window, over the scenes of tests/data/window, stepped
// with exact frames. Tests skip when no X display or no GL 3.3 context can be had.
class DesktopTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    if (auto why = EnsureXDisplay(); !why.empty()) GTEST_SKIP() << "no X display: " << why;
    world = std::make_unique<TestWorld>(CONVOY_TEST_DATA_DIR "/window");
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterType<SceneSwitch>("SceneSwitch");
    engine::Window::Options options;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    desktop = engine::Desktop::Open(options, error);
    if (!desktop) GTEST_SKIP() << "no GL window: " << error;
  }
  void TearDown() override {
    desktop.reset();
    world.reset();
  }

  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    Frames(1);
  }
  // Whole frames: events in, a step, the picture out.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      desktop->PollEvents();
      world->Frame();
      desktop->Show();
    }
  }
  // One more frame, and what it drew.
  engine::FramePixels Shot() {
    desktop->PollEvents();
    world->Frame();
    auto frame = desktop->ReadFrame();
    desktop->Show();
    return frame;
  }

  // The pixel at fractions of the frame, from its top-left corner.
  static Pixel At(const engine::FramePixels& frame, float x, float y) {
    int px = std::clamp(static_cast<int>(x * static_cast<float>(frame.width)), 0, frame.width - 1);
    int py =
        std::clamp(static_cast<int>(y * static_cast<float>(frame.height)), 0, frame.height - 1);
    const uint8_t* p = &frame.rgba[(static_cast<size_t>(py) * frame.width + px) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  template <class Pred> static int Count(const engine::FramePixels& frame, Pred pred) {
    int n = 0;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
      n += pred(
          Pixel{frame.rgba[i] / 255.0f, frame.rgba[i + 1] / 255.0f, frame.rgba[i + 2] / 255.0f});
    return n;
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void PushMouse(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(x * kWidth);
    event.button.y = static_cast<int>(y * kHeight);
    Push(event);
  }
  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    Push(event);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    Push(event);
  }

  std::unique_ptr<TestWorld> world;
  std::unique_ptr<engine::Desktop> desktop;
};
