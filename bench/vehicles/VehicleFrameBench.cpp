#include "bench/physics/BareWorld.hpp"
#include "engine/math/Vec.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <benchmark/benchmark.h>

namespace {

// One whole 1/64 s frame of the gameplay test scene: the jeep circling on held throttle and
// steering pedals, the chase camera following it, the touch controls feeding the input record and
// the guide line asking for a path round a wall to the parking point.
void GameplayFrame(benchmark::State& state) {
  GameplayWorld world;
  world.Load({.guide = true,
              .groundSize = 120,
              .objects = {R"({"name": "Wall", "position": [20, 1.5, 0], "components": [
                            {"type": "BoxCollider", "fields": {"size": [2, 3, 30]}}]})",
                          R"({"name": "ParkingPt", "position": [40, 0, 0]})"}});
  CarController& car = world.Spawn();
  world.DriveTowardsParking(car);
  for (auto _ : state)
    world.Frame();
  state.counters["km/h"] = car.speed;
  state.counters["line points"] =
      static_cast<double>(GameplayWorld::Find<engine::LineRenderer>("PathDrawer").positionCount());
}
// A fixed number of frames (about 20 laps), so every run averages the same stretch of the drive.
constexpr int kFrames = 16000;
BENCHMARK(GameplayFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Its anchor: one 1/64 s frame of the same world on bare Bullet (the ground, the wall and a
// ray-cast car of the jeep's mass, size and wheels, circling away from the wall), stepped at the
// engine's fixed step of 0.02 s.
void BareGameplayStep(benchmark::State& state) {
  btBoxShape wall(btVector3(1, 1.5f, 15));
  bare::BareWorld world(0, 0);
  world.AddStatic(wall, btVector3(20, 1.5f, 0));
  world.StartCar(-benchlayout::kSteerDegrees);
  for (auto _ : state) {
    world.HoldSpeed();
    world.world.stepSimulation(1.0f / 64, 1, benchlayout::kStep);
  }
  state.counters["km/h"] = world.chassis->getLinearVelocity().length() * 3.6;
}
BENCHMARK(BareGameplayStep)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
