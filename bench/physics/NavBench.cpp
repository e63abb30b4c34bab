/*
 * Times the baking of a navigation mesh and a path query from corner to corner of the same yard.
 * Yard also names the source of the geometry, so it comes before Build; the path benchmark bakes
 * once, outside its timed loop.
 */
#include "BenchWorld.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Physics.hpp"

#include <benchmark/benchmark.h>
#include <random>

using namespace engine;

namespace {

// A 500 m square of ground with 100 boxes of 2 to 12 m scattered over it.
void Yard(BenchWorld& world) {
  world.Box("Ground", {0, -0.5f, 0}, {500, 1, 500});
  // A fixed seed gives the same yard in each run. Centres reach 230 m and half sizes 6 m, so
  // obstacles end by 236 m and leave the path's ends at 245 m free.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-230, 230), size(2, 12);
  for (int i = 0; i < 100; ++i)
    world.Box("Obstacle", {across(random), 1.5f, across(random)}, {size(random), 3, size(random)});
  NavMesh::SetGeometrySource(&Physics::CollectStaticGeometry);
}

void NavBake500m(benchmark::State& state) {
  BenchWorld world;
  Yard(world);
  for (auto _ : state)
    benchmark::DoNotOptimize(NavMesh::Build());
}
BENCHMARK(NavBake500m)->Unit(benchmark::kMillisecond)->Iterations(3);

void NavPathAcross500m(benchmark::State& state) {
  BenchWorld world;
  Yard(world);
  NavMesh::Build();
  NavMeshPath path;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        NavMesh::CalculatePath({-245, 0, -245}, {245, 0, 245}, NavMesh::AllAreas, path));
  state.counters["corners"] = static_cast<double>(path.corners().size());
}
BENCHMARK(NavPathAcross500m)->Unit(benchmark::kMicrosecond);

} // namespace
