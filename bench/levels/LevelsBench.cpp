#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Objects.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
