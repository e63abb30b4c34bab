/*
 * Times the engine's own physics step and ray cast on the shared layout, so the results can be set
 * beside the bare Bullet ones. StaticWorld places the boxes through BenchWorld, and the car is put
 * together from components with one child object per wheel. PhysicsStep is called directly, which
 * keeps the rest of the frame out of the timing.
 */
#include "BenchLayout.hpp"
#include "BenchWorld.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

#include <benchmark/benchmark.h>

using namespace engine;
namespace layout = benchlayout;

namespace {

Vector3 V(layout::Point p) { return {p.x, p.y, p.z}; }

void StaticWorld(BenchWorld& world, int crates, int triggers) {
  world.Box("Ground", V(layout::kGroundCentre), V(layout::kGroundSize));
  for (int i = 0; i < crates; ++i)
    world.Box("Crate", V(layout::Crate(i)), V(layout::kCrateSize));
  for (int i = 0; i < triggers; ++i)
    world.Box("Checkpoint", V(layout::Trigger(i, triggers)), V(layout::kTriggerSize), true);
}

// One fixed step of a car on the project's wheel model circling through the ring of triggers,
// among static crates. Arguments: crates, triggers. BareBullet.cpp has the same world on Bullet
// alone.
void FixedStepWithVehicle(benchmark::State& state) {
  BenchWorld world;
  StaticWorld(world, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GameObject& car = GameObject::Create("Car");
  car.transform().SetPosition(V(layout::kCarStart));
  auto& body = car.AddComponent<Rigidbody>();
  body.SetMass(layout::kCarMass);
  // The same 0.1 m drop of the centre of mass that the bare world gets by shifting its chassis
  // box.
  body.SetCenterOfMass({0, -0.1f, 0});
  car.AddComponent<BoxCollider>().size = V(layout::kCarSize);
  WheelCollider* wheels[4];
  for (int i = 0; i < 4; ++i) {
    GameObject& wheel = GameObject::Create("Wheel");
    wheel.transform().SetParent(&car.transform());
    wheel.transform().SetLocalPosition(V(layout::Wheel(i)));
    wheels[i] = &wheel.AddComponent<WheelCollider>();
    wheels[i]->radius = layout::kWheelRadius;
    wheels[i]->suspensionDistance = layout::kSuspension;
  }
  PhysicsWorld& physics = PhysicsWorld::Current();
  // The car drops onto its springs before timing starts, with the wheels still straight.
  for (int i = 0; i < layout::kSettleSteps; ++i)
    physics.PhysicsStep(layout::kStep);
  wheels[0]->steerAngle = wheels[1]->steerAngle = layout::kSteerDegrees;
  for (auto _ : state) {
    // Wheels 2 and 3 are the rear pair. The torque is set anew before each step from the current
    // speed: 800 at 4.6 m/s, at most 1500, and 0 from 5 m/s up.
    wheels[2]->motorTorque = wheels[3]->motorTorque =
        layout::HoldSpeed(glm::length(body.velocity()));
    physics.PhysicsStep(layout::kStep);
  }
  state.counters["speed_m_s"] = glm::length(body.velocity());
}
BENCHMARK(FixedStepWithVehicle)
    ->Args({200, 50})
    ->Args({200, 200})
    ->Args({2000, 50})
    ->Unit(benchmark::kMicrosecond);

// One ray cast down onto a crate among 2,000 crates and 50 triggers, nothing moving between
// casts.
void RaycastAmongColliders(benchmark::State& state) {
  BenchWorld world;
  StaticWorld(world, 2000, 50);
  // One step ahead of the loop, so that work done on a first step is not counted as ray time.
  PhysicsWorld::Current().PhysicsStep(layout::kStep);
  int call = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // The origin cycles through the first 64 crates: call 25 starts at (-40, 10, 28). Crate tops
    // are at 1 m, so the reported distance should be about 9.
    bool found = Physics::Raycast(V(layout::RayOrigin(call++)), {0, -1, 0}, hit, 100);
    benchmark::DoNotOptimize(found);
  }
  state.counters["distance"] = hit.distance;
}
BENCHMARK(RaycastAmongColliders);

} // namespace
// Benchmarks register themselves during static initialization, so this main runs those of all
// files linked with it.
BENCHMARK_MAIN();
