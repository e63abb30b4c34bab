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
BENCHMARK(GameplayFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
