#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/GameData.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "game/frontend/RegisterFrontendTypes.hpp"
#include "game/frontend/ThirdPersonController.hpp"
#include "tests/support/TestWorld.hpp"

#include <benchmark/benchmark.h>

namespace {

struct FrontendWorld : TestWorld {
  FrontendWorld() {
    RegisterFrontendTypes();
    engine::Prefs::Reset();
    GameData::ResetForTests();
    engine::UiSystem::Current().SetSpriteSizeSource(
        [](const std::string&) -> std::optional<engine::Vector2> { return engine::Vector2(200); });
  }
};

// From the load of the "MainMenu" scene to the end of its first frame: building every panel and
// grid, waking them, the menu's start and the first layout.
void OpenMenuScene(benchmark::State& state) {
  FrontendWorld world;
  for (auto _ : state) {
    engine::SceneManager::LoadScene("MainMenu");
    world.Frame();
  }
}
BENCHMARK(OpenMenuScene)->Unit(benchmark::kMicrosecond);

// A menu frame with the Career grid open: the coin carousel cross-fading and a highlight tween
// playing, the canvas laid out and the event system tracking a finger.
void MenuFrame(benchmark::State& state) {
  FrontendWorld world;
  engine::SceneManager::LoadScene("MainMenu");
  world.Frame();
  engine::FindFirstObjectByType<MainMenuHandler>()->CareerLevelSelection_Open();
  world.RunSeconds(3.5); // the display is done and the carousel is in its first cross-fade
  engine::Input::Script().Hold("CareerLevel1", 1e9);
  for (auto _ : state)
    world.Frame();
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

// A yard frame with the character walking on the stick: physics with its trigger against the
// parked vehicles, the follow camera, the stick and the yard's interface.
void YardFrame(benchmark::State& state) {
  FrontendWorld world;
  engine::SceneManager::LoadScene("FreeModeSelction");
  world.Frame();
  auto& script = engine::Input::Script();
  engine::Vector2 stick(260, 260);
  script.TouchDown(0, stick);
  world.Frame();
  script.TouchMove(0, stick + engine::Vector2(60, 120)); // forward and to the right: it circles
  world.RunSeconds(1);
  for (auto _ : state)
    world.Frame();
  state.counters["m/s"] = ThirdPersonController::instance->speed();
}
BENCHMARK(YardFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
