#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace {

// A fixed number of frames (a few minutes of driving), so every run averages the same stretch.
constexpr int kFrames = 16000;

// One whole 1/64 s frame of the real "GamePlay" scene with a level of each kind: the job's
// vehicle circling on held throttle and steering pedals among the level's triggers, the chase
// camera, the minimap, the guide line and the touch controls. The first `finished` jobs are
// played to their parking first, as a player reaches the job of that kind (a finished job and
// its vehicle are hidden).
void LevelFrame(benchmark::State& state, GameModes mode, int level, int finished) {
  GamePlaySceneWorld world;
  world.Play(mode, level);
  world.Script().Tap("ObjectiveStart");
  world.Frames(4);
  for (int i = 0; i < finished; ++i) {
    CarController* done = GamePlaySceneWorld::Vehicle();
    if (!world.PlayUntil(
            [&] {
              return GamePlaySceneWorld::Vehicle() != done && GamePlaySceneWorld::ControlsOn();
            },
            120)) {
      state.SkipWithError("the job was not finished");
      return;
    }
  }
  GamePlaySceneWorld::MoveTo({0, 1, -103}); // open ground south of every level's fence
  GamePlaySceneWorld::Script().Hold("Throttle", 1e9);
  GamePlaySceneWorld::Script().Hold("Right", 1e9);
  world.RunSeconds(3);
  for (auto _ : state)
    world.Frame();
  state.counters["km/h"] = GamePlaySceneWorld::Vehicle()->speed;
}
BENCHMARK_CAPTURE(LevelFrame, Parking, GameModes::Career, 1, 0)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Pickup, GameModes::Career, 3, 0)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Carrier, GameModes::Career, 4, 1)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Tank, GameModes::Career, 5, 1)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

// The reference for LevelFrame: the same vehicle (with its cargo) driving the same way in the
// plain gameplay test scene, with the chase camera, the touch controls and the guide line only.
void DrivingOnly(benchmark::State& state, const char* vehicle, bool cargo) {
  GameplayWorld world;
  world.Load({.guide = true,
              .groundSize = 120,
              .objects = {R"({"name": "ParkingPt", "position": [40, 0, 0]})"}});
  CarController& car = world.Spawn({0, 1, 0}, 0, vehicle);
  if (cargo) car.GetComponent<SpawnDummyVehicles>()->Create();
  world.DriveTowardsParking(car);
  for (auto _ : state)
    world.Frame();
  state.counters["km/h"] = car.speed;
}
BENCHMARK_CAPTURE(DrivingOnly, Parking, "Vehicles/Jeep/Green", false)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrivingOnly, Pickup, "Vehicles/Ambulance/Green", false)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrivingOnly, Carrier, "Vehicles/TrailerTruck/Orange", true)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrivingOnly, Tank, "Vehicles/Tank/Green", false)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

// The first Career level loaded and played to its complete panel within two minutes of game
// time; whether it was completed.
bool PlayCareerLevel(GamePlaySceneWorld& world) {
  world.Play(GameModes::Career, 1);
  return world.PlayThrough(120);
}

// The rounds' game seconds per wall second (times real time).
void CountRealTime(benchmark::State& state, double gameSeconds) {
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// A few rounds of whole levels, timed on the wall clock.
void LevelRounds(benchmark::internal::Benchmark* b) {
  b->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The first Career level played headless from the scene load to its complete panel, as fast
// as the machine allows, in a fresh engine each time (its templates read as on the first level
// of a run).
void CareerLevelLoadToCompletePanel(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) {
    GamePlaySceneWorld world;
    if (!PlayCareerLevel(world)) return state.SkipWithError("the level was not completed");
    gameSeconds += engine::Time::UnscaledTime(); // every frame since the engine started
  }
  CountRealTime(state, gameSeconds);
}
BENCHMARK(CareerLevelLoadToCompletePanel)->Apply(LevelRounds);

// The same level played again in the engine of a run that has played it once, as the complete
// panel's Retry plays it (the game's time running again, the scene loaded anew): its templates
// are read already.
void CareerLevelLoadToCompletePanelInARun(benchmark::State& state) {
  GamePlaySceneWorld world;
  if (!PlayCareerLevel(world)) return state.SkipWithError("the first play was not completed");
  // The first completed level of an install offers the star prompt over the results: rated, it
  // goes by itself.
  world.Script().Tap("StarButton5");
  world.Frames(200);
  double gameSeconds = 0;
  for (auto _ : state) {
    const double start = engine::Time::UnscaledTime();
    engine::Time::SetTimeScale(1);
    if (!PlayCareerLevel(world)) return state.SkipWithError("the level was not completed");
    gameSeconds += engine::Time::UnscaledTime() - start;
  }
  CountRealTime(state, gameSeconds);
}
BENCHMARK(CareerLevelLoadToCompletePanelInARun)->Apply(LevelRounds);

// Copying the largest level template, as the controller does when the scene loads.
void InstantiateLevel(benchmark::State& state) {
  GamePlaySceneWorld world;
  world.Play(GameModes::Career, 1);
  size_t largest = 0;
  engine::Ref<engine::GameObject> heaviest;
  for (const char* path : {"Levels/Career/Level2", "Levels/Career/Level4", "Levels/Career/Level5",
                           "Levels/Snow/Level3", "Levels/Snow/Level4"}) {
    engine::Ref<engine::GameObject> level = world.engine().assets().LoadTemplate(path);
    size_t objects = level->GetComponentsInChildren<engine::Transform>(true).size();
    if (objects > largest) largest = objects, heaviest = level;
  }
  for (auto _ : state) {
    engine::GameObject& copy = engine::Instantiate(*heaviest);
    state.PauseTiming();
    engine::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(largest);
}
BENCHMARK(InstantiateLevel)->Unit(benchmark::kMicrosecond);

// The Career or Snow level with the most static colliders: the heaviest navigation bake.
std::pair<GameModes, int> HeaviestLevel() {
  GamePlaySceneWorld world;
  std::pair<GameModes, int> heaviest{GameModes::Career, 1};
  size_t most = 0;
  for (auto [mode, folder] : {std::pair{GameModes::Career, "Career"}, {GameModes::Snow, "Snow"}})
    for (int level = 1; level <= 5; ++level) {
      auto root =
          world.engine().assets().LoadTemplate(fmt::format("Levels/{}/Level{}", folder, level));
      if (!root) continue;
      size_t colliders = root->GetComponentsInChildren<engine::Collider>(true).size();
      if (colliders > most) most = colliders, heaviest = {mode, level};
    }
  return heaviest;
}

// Loading the "GamePlay" scene with the heaviest level, to the end of its first frame. Stored:
// the navigation mesh comes from the file beside the level's template. Baked, its anchor: the
// same template given as text, which has no stored mesh, so the load bakes as it always did.
void GamePlayLoad(benchmark::State& state, bool stored) {
  auto [mode, level] = HeaviestLevel();
  GamePlaySceneWorld world;
  std::string path =
      fmt::format("Levels/{}/Level{}", mode == GameModes::Career ? "Career" : "Snow", level);
  if (!stored) {
    std::ifstream in(std::string(CONVOY_ASSETS_DIR) + "/templates/" + path + ".json");
    world.engine().assets().AddTemplateText(path,
                                            std::string(std::istreambuf_iterator<char>(in), {}));
  }
  engine::Log::SetEnabled(false);
  for (auto _ : state)
    world.Play(mode, level);
  engine::Log::SetEnabled(true);
  state.SetLabel(path);
}
BENCHMARK_CAPTURE(GamePlayLoad, Stored, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GamePlayLoad, Baked, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
