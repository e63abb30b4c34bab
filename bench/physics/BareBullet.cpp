// The anchor of the physics benchmarks: the same worlds on Bullet alone. The engine's step is
// measured against this one.
#include "BareWorld.hpp"

#include <benchmark/benchmark.h>

namespace {

namespace layout = benchlayout;
using bare::BareWorld;
using bare::Bt;

// Arguments: crates, triggers, as FixedStepWithVehicle.
void BareFixedStepWithVehicle(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bare.StartCar(layout::kSteerDegrees);
  int overlaps = 0;
  for (auto _ : state) {
    bare.HoldSpeed();
    bare.world.stepSimulation(layout::kStep, 0, layout::kStep);
    overlaps += bare.CountOverlaps();
  }
  state.counters["speed_m_s"] = bare.chassis->getLinearVelocity().length();
  state.counters["overlaps"] = benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BareFixedStepWithVehicle)
    ->Args({200, 50})
    ->Args({200, 200})
    ->Args({2000, 50})
    ->Unit(benchmark::kMicrosecond);

// The nearest hit of one ray, as RaycastAmongColliders.
void BareRayTest(benchmark::State& state) {
  BareWorld bare(2000, 50);
  bare.world.stepSimulation(layout::kStep, 0, layout::kStep);
  int call = 0;
  float fraction = 0;
  for (auto _ : state) {
    btVector3 from = Bt(layout::RayOrigin(call++)), to = from - btVector3(0, 100, 0);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    bare.world.rayTest(from, to, result);
    fraction = result.m_closestHitFraction;
    benchmark::DoNotOptimize(result.m_collisionObject);
  }
  state.counters["distance"] = fraction * 100;
}
BENCHMARK(BareRayTest);

} // namespace
